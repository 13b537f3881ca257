#include "editor/delete_current_option.h"

#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"
#include "menu_data/menu_file.h"
#include "menu_data/menu_option.h"
#include "services/console.h"
#include "services/io_error.h"
#include "services/record_file.h"

namespace {

inline constexpr uint16_t kRefusalPauseMilliseconds = 700;

std::string_view FileNameText() {
  const auto name = FileName.Value();
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}

}  // namespace

void DeleteCurrentOption() {
  const int32_t skipped_position = RecordPosition(MenuFile) + 1;
  CheckIoError();
  // No check of its own: a failed reopen leaves the file closed, and the
  // count below then stops with "not open".
  OpenRecordFile(MenuFile, kMenuOptionSize);
  const int32_t count = RecordCount(MenuFile);
  CheckIoError();
  if (count == 1) {
    WriteText("Last Option! Go Delete The File!!");
    CheckIoError();
    EndLine();
    CheckIoError();
    Pause(kRefusalPauseMilliseconds);
    return;
  }

  RecordFile temporary;
  AssignFileName(temporary, "temp.");
  CreateRecordFile(temporary, kMenuOptionSize);
  CheckIoError();
  while (true) {
    const bool at_end = AtEndOfFile(MenuFile);
    CheckIoError();
    if (at_end) break;
    ReadMenuOption(MenuFile, CurrentOption);
    CheckIoError();
    const int32_t position = RecordPosition(MenuFile);
    CheckIoError();
    if (position != skipped_position) {
      WriteMenuOption(temporary, CurrentOption);
      CheckIoError();
    }
  }
  CloseRecordFile(MenuFile);
  CheckIoError();
  CloseRecordFile(temporary);
  CheckIoError();
  // The new set replaces the old in one step: the menu file's name never
  // stands for a missing or partial menu.
  RenameFile(temporary, FileNameText());
  CheckIoError();

  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoError();
  SeekRecord(MenuFile, 0);
  CheckIoError();
  ReadMenuOption(MenuFile, CurrentOption);
  CheckIoError();
  SeekRecord(MenuFile, 0);
  CheckIoError();
}
