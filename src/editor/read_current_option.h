// Making a record of the menu file the current option.
#ifndef SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_

#include <cstdint>

#include "services/failure/io_error.h"

// Seeks MenuFile to `position`, reads the record there into CurrentOption
// and seeks back, so the file's position is on the record CurrentOption
// holds. The record is read from the file every time, the same position
// included. Its checks are at the caller's `site`, so each command that
// reads an option has a step of its own for it. After a change of the file,
// `state` says what the file holds, for the reason of a failure
// (CheckIoErrorAfterChange).
void ReadCurrentOption(int32_t position, CheckSite site, const char* state = nullptr);

#endif  // SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_
