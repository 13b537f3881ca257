#include "editor/delete_current_option.h"

#include <cstdint>

#include "editor/checked_change.h"
#include "editor/checked_line.h"
#include "editor/editor_state.h"
#include "editor/read_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_copy.h"
#include "services/record_files/record_file.h"

namespace {

inline constexpr uint16_t kRefusalPauseMilliseconds = 700;

}  // namespace

void DeleteCurrentOption() {
  // Positions are 32-bit: the deleted record is exact in files of any size.
  const int32_t deleted = RecordPosition(MenuFile);
  CheckIoError(CheckSite::kDeletePosition);
  // The count below checks the reopen too: a failed reopen leaves the file
  // closed, and the count then stops with "not open".
  OpenRecordFile(MenuFile, kMenuOptionSize);
  const int32_t count = RecordCount(MenuFile);
  CheckIoError(CheckSite::kDeleteReopenAndCount);
  // The reopen finds the file under the name in the menu's directory; only
  // the file the operator saw is acted on, its last option included.
  RequireFileUnderName(MenuFile);
  CheckIoError(CheckSite::kDeleteUnderName);
  if (count == 1) {
    WriteCheckedLine("Last Option! Go Delete The File!!", CheckSite::kDeleteLastOptionLine);
    Pause(kRefusalPauseMilliseconds);
    return;
  }

  // A trailing fragment is found before anything is written: the delete
  // begins only on a file of whole records.
  RequireWholeRecords(MenuFile);
  CheckIoError(CheckSite::kDeleteWholeRecords);

  // The new set is made in a file of the delete's own beside the menu file,
  // which other programs meet only once it is complete, under the menu's name.
  RecordFileReplacement replacement;
  CreateReplacementRecordFile(replacement, MenuFile);
  CheckIoError(CheckSite::kDeleteNewFileMade);
  // The records move as raw bytes, so each one kept stays byte for byte as
  // it was, the bytes this editor gives no meaning included.
  CopyRecordRange(MenuFile, replacement.file, 0, deleted);
  CheckIoError(CheckSite::kDeleteCopyBefore);
  CopyRecordsToEnd(MenuFile, replacement.file, deleted + 1);
  CheckIoError(CheckSite::kDeleteCopyAfter);
  CloseRecordFile(MenuFile);
  CheckIoError(CheckSite::kDeleteClose);
  // The new set replaces the old in one step, so the menu file always holds
  // one whole set; the claim on the menu goes with it.
  ReplaceRecordFile(replacement, MenuFile);
  CheckIoError(CheckSite::kDeleteReplace);

  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoErrorAfterChange("the option is deleted; the file could not be opened again",
                          CheckSite::kDeleteReopen);
  ReadCurrentOption(0, CheckSite::kDeleteRecordZeroRead,
                    "the option is deleted; record 0 could not be read again");
}
