// The display of the current option: twelve lines in colour 11.
#ifndef SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_

// Writes CurrentOption at the cursor, headed by "Command #" and MenuFile's
// record position. Does not clear the screen, leaves colour 11 in force, and
// changes neither CurrentOption nor the file's position.
void ShowCurrentOption();

#endif  // SWLEDIT_EDITOR_SHOW_CURRENT_OPTION_H_
