// The five command lines under the current option, in colour 1.
#ifndef SWLEDIT_EDITOR_SHOW_COMMAND_LIST_H_
#define SWLEDIT_EDITOR_SHOW_COMMAND_LIST_H_

// Writes the lines "(I)nsert an option" to "(Q)uit", each on a line of its
// own; colour 1 stays in force for what follows (the closing line, the
// refusal of a delete).
void ShowCommandList();

#endif  // SWLEDIT_EDITOR_SHOW_COMMAND_LIST_H_
