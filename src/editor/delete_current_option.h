// "D": removes the current option. Every other record, in order and byte for
// byte, is copied to a file of the delete's own beside the menu file, which
// is flushed to the disk and then takes the menu file's name in one step: at
// every instant the menu file holds either all its old records or the
// complete new set.
// Refuses to remove the only remaining option. Ends with MenuFile open at
// position 0 and record 0 as the current option.
#ifndef SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_

void DeleteCurrentOption();

#endif  // SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_
