// How swlmenu ends on a failure: one line on standard error, and an exit
// status that tells the kind of failure. Failures travel as the pending error
// code (services/io_error.h) until the check after the operation finds them.
#ifndef SWLEDIT_SWLMENU_FAILURE_H_
#define SWLEDIT_SWLMENU_FAILURE_H_

#include <cstdint>
#include <string_view>

#include "services/program_end.h"

// Statuses of swlmenu's own, beside kExitUsage (services/program_end.h). A
// failed file operation ends with its record-file code as the status (2 file
// not found, 5 access denied, 101 disk full, ...), the same codes as the
// editor's run-time errors.
inline constexpr uint16_t kExitFindings = 1;   // check found something to tell.
inline constexpr uint16_t kExitNotAMenu = 65;  // A text to import that fails to read as a menu.

// Ends swlmenu when a failure is pending: writes "swlmenu: " and the
// failure's reason as one line on standard error (for a failure without one,
// `name`, ": " and what its code means), removes a scratch copy the
// record-file services have in the making, and exits with the code as status,
// or with `status` where that is not 0.
void CheckFailure(std::string_view name, int status = 0);

#endif  // SWLEDIT_SWLMENU_FAILURE_H_
