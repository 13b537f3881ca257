// The program-wide state, owned by EditorMain for the whole run.
//
// Between two commands MenuFile is open, holds at least one record, and its
// current record position is the number of the record CurrentOption holds;
// every command leaves it so.
#ifndef SWLEDIT_EDITOR_EDITOR_STATE_H_
#define SWLEDIT_EDITOR_EDITOR_STATE_H_

#include <cstdint>

#include "menu_data/menu_file_name.h"
#include "menu_data/menu_option.h"
#include "services/record_files/record_file.h"

// The menu file; open from the end of start-up to the end of the run.
extern RecordFile MenuFile;
// The in-memory copy of the record at MenuFile's position; commands read
// records into it and write records from it: the one record held in memory.
extern MenuOption CurrentOption;
// The typed name with ".SWL" appended, cut to 12 characters: code page 437
// bytes as typed, shown as they are. MenuFile is bound to its file-system
// name (editor/file_system_name.h).
extern MenuFileName FileName;
// The last command key, upper-cased.
extern uint8_t LastKey;

#endif  // SWLEDIT_EDITOR_EDITOR_STATE_H_
