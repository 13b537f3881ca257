// The check after a step that follows a change of the menu file: its failure
// tells the operator what the file holds, so that a change already in the
// file is not typed again.
#ifndef SWLEDIT_EDITOR_CHECKED_CHANGE_H_
#define SWLEDIT_EDITOR_CHECKED_CHANGE_H_

#include "services/failure/io_error.h"

// Where a failure is pending, gives it the reason "NAME.SWL: " and `state`
// (what the menu file holds now), then checks at the caller's `site`.
void CheckIoErrorAfterChange(const char* state, CheckSite site);

#endif  // SWLEDIT_EDITOR_CHECKED_CHANGE_H_
