// "I": asks for a new option field by field, shows it, and on confirmation
// appends it as the new last record. Ends with record 0 as the current option.
#ifndef SWLEDIT_EDITOR_APPEND_OPTION_H_
#define SWLEDIT_EDITOR_APPEND_OPTION_H_

void AppendOption();

#endif  // SWLEDIT_EDITOR_APPEND_OPTION_H_
