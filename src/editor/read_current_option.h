// Making a record of the menu file the current option.
#ifndef SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_
#define SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_

#include <cstdint>

#include "services/failure/io_error.h"

// Seeks MenuFile to `position`, reads the record there into CurrentOption
// and seeks back, so the file's position is on the record CurrentOption
// holds. The record is read from the file every time, the same position
// included. Its checks report the place of the caller, so each command that
// moves has check sites of its own. After a change of the file, `state` says
// what the file holds, for the reason of a failure (CheckIoErrorAfterChange).
void ReadCurrentOption(int32_t position, const char* state = nullptr,
                       CheckPlace place = CheckHere());

#endif  // SWLEDIT_EDITOR_READ_CURRENT_OPTION_H_
