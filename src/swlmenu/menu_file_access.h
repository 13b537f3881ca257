// The menu file that a command works on, through the record-file services:
// bound by its name, opened, and read record by record. Each step stops
// swlmenu on a failure (CheckFailure).
#ifndef SWLEDIT_SWLMENU_MENU_FILE_ACCESS_H_
#define SWLEDIT_SWLMENU_MENU_FILE_ACCESS_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "menu_data/menu_option.h"
#include "services/record_files/record_file.h"
#include "swlmenu/failure.h"

// Binds `file` to `name`, a path of any length the system opens. A longer
// one is refused (kExitUsage), so a command works on the file named or none.
void BindMenuFile(RecordFile& file, std::string_view name);

// Binds `file` to `name` and opens it at record 0 for reading alone: a file
// the user may only read reads as well, and nothing can be written to it. It
// is left unclaimed, so a file that an editor has open reads as well.
void OpenMenuToRead(RecordFile& file, std::string_view name);

// Calls `visit(number, option)` for each whole record of the open `file`
// named `name`, in file order; the position ends after the last one.
template <typename Visit>
void ForEachMenuOption(RecordFile& file, std::string_view name, Visit&& visit) {
  const int32_t count = RecordCount(file);
  CheckFailure(name);
  SeekRecord(file, 0);
  CheckFailure(name);
  std::array<uint8_t, kMenuOptionSize> bytes;
  for (int32_t number = 0; number < count; ++number) {
    ReadRecord(file, bytes);
    CheckFailure(name);
    visit(number, DecodeMenuOption(bytes));
  }
}

#endif  // SWLEDIT_SWLMENU_MENU_FILE_ACCESS_H_
