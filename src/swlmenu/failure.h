// How swlmenu ends on a failure: one line on standard error, and an exit
// status that tells the kind of failure. Failures of files and of the
// operating system travel as the pending error code (services/failure/io_error.h)
// until the check after the operation finds them; swlmenu's own refusals (a
// command line outside its usage, what check found, a text that is no menu)
// end it directly.
#ifndef SWLEDIT_SWLMENU_FAILURE_H_
#define SWLEDIT_SWLMENU_FAILURE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "services/failure/program_end.h"

// Statuses of swlmenu's own, beside kExitUsage (services/failure/program_end.h). A
// failed file operation ends with its record-file code as the status (2 file
// not found, 5 access denied, 101 disk full, ...), the same codes as the
// editor's run-time errors.
inline constexpr uint16_t kExitFindings = 1;   // check found something to tell.
inline constexpr uint16_t kExitNotAMenu = 65;  // A text to import that fails to read as a menu.
inline constexpr uint16_t kExitNoEdit = 69;    // The editor of `edit` failed or could not start.

// Ends swlmenu when a failure is pending: writes "swlmenu: " and the
// failure's reason as one line on standard error (for a failure without one,
// `name`, ": " and what its code means), removes a scratch copy the
// record-file services have in the making, and exits with the code as status.
void CheckFailure(std::string_view name);

// Ends swlmenu on a refusal of its own, which no file operation left: writes
// "swlmenu: " and `reason` (kept printable, as a failure's reason is) as one
// line on standard error, removes a scratch copy in the making, and exits
// with `status` (kExitUsage, kExitFindings, ...). The pending error code is
// neither read nor changed.
[[noreturn]] void EndRefused(int status, std::string_view reason);

// `reason` as EndRefused tells it: kept printable and as long as a failure's
// reason is; for the same line told elsewhere too (on the terminal).
std::string PrintableReason(std::string_view reason);

#endif  // SWLEDIT_SWLMENU_FAILURE_H_
