// Writing one whole line, each write followed by its check.
#ifndef SWLEDIT_EDITOR_CHECKED_LINE_H_
#define SWLEDIT_EDITOR_CHECKED_LINE_H_

#include <string_view>

#include "services/console/console.h"
#include "services/failure/io_error.h"

// Writes `text` and ends the line, both checked at the caller's `site`: the
// line is one step of its own.
inline void WriteCheckedLine(std::string_view text, CheckSite site) {
  WriteText(text);
  CheckIoError(site);
  EndLine();
  CheckIoError(site);
}

#endif  // SWLEDIT_EDITOR_CHECKED_LINE_H_
