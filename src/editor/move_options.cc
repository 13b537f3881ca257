#include "editor/move_options.h"

#include <cstdint>

#include "editor/editor_state.h"
#include "menu_data/menu_file.h"
#include "services/io_error.h"
#include "services/record_file.h"

namespace {

// Reads the record at `position` into CurrentOption and leaves the file's
// position on it. The record is read again even when the position did not
// change, so CurrentOption always equals the stored record.
// Its checks report the place of its caller, so a failure tells forward
// from backward.
void MoveTo(int32_t position, CheckPlace place = CheckHere()) {
  SeekRecord(MenuFile, position);
  CheckIoError(place);
  ReadMenuOption(MenuFile, CurrentOption);
  CheckIoError(place);
  SeekRecord(MenuFile, position);
  CheckIoError(place);
}

}  // namespace

// Counts and positions are 32-bit: the same steps as 16-bit ones within
// 32,767 records, and still exact beyond them.
void NextOption() {
  const int32_t count = RecordCount(MenuFile);
  CheckIoError();
  int32_t position = RecordPosition(MenuFile);
  CheckIoError();
  position = (count - 1 == position) ? 0 : position + 1;
  MoveTo(position);
}

void PreviousOption() {
  int32_t position = RecordPosition(MenuFile);
  CheckIoError();
  const int32_t count = RecordCount(MenuFile);
  CheckIoError();
  position = (position == 0) ? count - 1 : position - 1;
  MoveTo(position);
}
