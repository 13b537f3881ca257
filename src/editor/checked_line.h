// Writing one whole line, each write followed by its check.
#ifndef SWLEDIT_EDITOR_CHECKED_LINE_H_
#define SWLEDIT_EDITOR_CHECKED_LINE_H_

#include <string_view>

#include "services/console/console.h"
#include "services/failure/io_error.h"

// Writes `text` and ends the line. The checks report the place of the
// caller, so every line written this way is a check site of its own.
inline void WriteCheckedLine(std::string_view text, CheckPlace place = CheckHere()) {
  WriteText(text);
  CheckIoError(place);
  EndLine();
  CheckIoError(place);
}

#endif  // SWLEDIT_EDITOR_CHECKED_LINE_H_
