/*
 * Loads one record into the shared state, stopping at the first failed step.
 */
#include "editor/read_current_option.h"

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "services/record_file.h"

void ReadCurrentOption(int32_t position, CheckPlace place) {
  SeekRecord(MenuFile, position);
  CheckIoError(place);
  ReadMenuOption(MenuFile, CurrentOption);
  CheckIoError(place);
  // Reading record 3 leaves the position at 4; without this seek, "]" would go on to 5.
  SeekRecord(MenuFile, position);
  CheckIoError(place);
}
