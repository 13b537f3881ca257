// The program's entry and the whole of its control flow: banner, file name,
// open or create the menu file, the command loop, and closing.
#ifndef SWLEDIT_EDITOR_EDITOR_MAIN_H_
#define SWLEDIT_EDITOR_EDITOR_MAIN_H_

// Runs the editor; ends the process (status 0 after "Q").
[[noreturn]] void EditorMain();

#endif  // SWLEDIT_EDITOR_EDITOR_MAIN_H_
