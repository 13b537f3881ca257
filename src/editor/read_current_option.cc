/*
 * Loads one record into CurrentOption by seek, read and seek back, checking after each step.
 */
#include "editor/read_current_option.h"

#include "editor/checked_change.h"
#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "services/record_files/record_file.h"

void ReadCurrentOption(int32_t position, CheckSite site, const char* state) {
  const auto check = [&] {
    if (state != nullptr) CheckIoErrorAfterChange(state, site);
    CheckIoError(site);
  };
  SeekRecord(MenuFile, position);
  check();
  ReadMenuOption(MenuFile, CurrentOption);
  check();
  // The read moved on one record: after reading record 4 the position is 5.
  SeekRecord(MenuFile, position);
  check();
}
