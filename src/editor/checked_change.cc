/*
 * Gives a pending failure its new reason before CheckIoError sees it; with none pending, does
 * nothing.
 */
#include "editor/checked_change.h"

#include "editor/editor_state.h"

void CheckIoErrorAfterChange(const char* state, CheckSite site) {
  const uint16_t code = PendingIoError();
  if (code == 0) return;
  SetFileIoError(code, MenuFile.name, state);
  CheckIoError(site);
}
