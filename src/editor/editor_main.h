// The program's entry and the whole of its control flow: banner, file name,
// open or create the menu file, the command loop, and closing.
#ifndef SWLEDIT_EDITOR_EDITOR_MAIN_H_
#define SWLEDIT_EDITOR_EDITOR_MAIN_H_

// Runs the editor on the controlling terminal; ends the process (status 0
// after "Q").
[[noreturn]] void EditorMain();

// The editor's whole dialogue on the console already open, from the banner
// to the closing line after "Q"; returns with the console still open. A
// run-time error stop ends the process as always.
void RunEditor();

#endif  // SWLEDIT_EDITOR_EDITOR_MAIN_H_
