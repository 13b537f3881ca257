// "D": removes the current option by copying every other record, in order,
// to "temp." and giving that file the menu file's name. Refuses to remove the
// only remaining option. Ends with record 0 as the current option.
#ifndef SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_

void DeleteCurrentOption();

#endif  // SWLEDIT_EDITOR_DELETE_CURRENT_OPTION_H_
