#include "editor/move_options.h"

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/read_current_option.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"

// Counts and positions are 32-bit: the same steps as 16-bit ones within
// 32,767 records, and still exact beyond them.
void NextOption() {
  const int32_t count = RecordCount(MenuFile);
  CheckIoError(CheckSite::kForwardCount);
  int32_t position = RecordPosition(MenuFile);
  CheckIoError(CheckSite::kForwardPosition);
  position = (count - 1 == position) ? 0 : position + 1;
  ReadCurrentOption(position, CheckSite::kForwardRead);
}

void PreviousOption() {
  int32_t position = RecordPosition(MenuFile);
  CheckIoError(CheckSite::kBackwardPosition);
  const int32_t count = RecordCount(MenuFile);
  CheckIoError(CheckSite::kBackwardCount);
  position = (position == 0) ? count - 1 : position - 1;
  ReadCurrentOption(position, CheckSite::kBackwardRead);
}
