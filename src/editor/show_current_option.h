// The display of the current option: twelve lines in colour 11.
#ifndef SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_

// Writes CurrentOption at the cursor, headed by "Command #" and MenuFile's
// record position. Writes on the screen as it is, leaves colour 11 in force,
// and leaves CurrentOption and the file's position as they were.
void ShowCurrentOption();

#endif  // SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_
