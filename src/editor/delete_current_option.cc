#include "editor/delete_current_option.h"

#include <cstdint>
#include <string_view>

#include "editor/checked_line.h"
#include "editor/editor_state.h"
#include "editor/read_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console.h"
#include "services/io_error.h"
#include "services/record_copy.h"
#include "services/record_file.h"

namespace {

inline constexpr uint16_t kRefusalPauseMilliseconds = 700;

std::string_view FileNameText() {
  const auto name = FileName.Value();
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}

}  // namespace

void DeleteCurrentOption() {
  // Positions are 32-bit: the deleted record is exact in files of any size.
  const int32_t deleted = RecordPosition(MenuFile);
  CheckIoError();
  // No check of its own: a failed reopen leaves the file closed, and the
  // count below then stops with "not open".
  OpenRecordFile(MenuFile, kMenuOptionSize);
  const int32_t count = RecordCount(MenuFile);
  CheckIoError();
  if (count == 1) {
    WriteCheckedLine("Last Option! Go Delete The File!!");
    Pause(kRefusalPauseMilliseconds);
    return;
  }

  RecordFile temporary;
  AssignFileName(temporary, "temp.");
  // Never the menu file itself under another name: emptying "temp." must not
  // empty the menu.
  CreateScratchRecordFile(temporary, kMenuOptionSize, MenuFile);
  CheckIoError();
  // The records move as raw bytes, so a record written by another program
  // keeps even the bytes this editor gives no meaning. A trailing fragment
  // counts as a record cut short and stops the copy with a short read.
  CopyRecordRange(MenuFile, temporary, 0, deleted);
  CheckIoError();
  CopyRecordsToEnd(MenuFile, temporary, deleted + 1);
  CheckIoError();
  // The copy is on the disk before it takes the name, so a power cut after
  // the rename cannot leave the name on a file still being written.
  FlushRecordFile(temporary);
  CheckIoError();
  CloseRecordFile(MenuFile);
  CheckIoError();
  CloseRecordFile(temporary);
  CheckIoError();
  // The menu file is never erased: the new set replaces the old in one step.
  RenameFile(temporary, FileNameText());
  CheckIoError();

  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoError();
  ReadCurrentOption(0);
}
