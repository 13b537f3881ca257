// The run-time error stop: the one way the program ends on a failure. It
// takes the failure as its arguments: the pending error code's check
// (services/failure/io_error.h) calls it with the site of the check.
#ifndef SWLEDIT_SERVICES_FAILURE_RUN_TIME_ERROR_STOP_H_
#define SWLEDIT_SERVICES_FAILURE_RUN_TIME_ERROR_STOP_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/failure/check_sites.h"

// The longest reason the stop writes; a longer one is cut.
inline constexpr size_t kMaxStopReasonLength = 200;

// Hands the terminal back (the console's pending output is written first
// and the terminal's settings are restored) and removes the file RemoveAtStop
// names; then, where the failure has a reason, writes "swledit: " and the
// reason as one line on standard error; then writes "Runtime error NNN at
// XXXX:XXXX." (XXXX:XXXX the address of `site`) and CR LF straight to
// standard output, and ends the process with `code` as its exit status. Where standard output takes
// nothing and SIGTERM, SIGHUP, SIGINT or SIGQUIT comes meanwhile, the line is given up and the
// process ends with that signal's status (143, 129, 255). Runs none of the editor's code; ends
// through EndProgram (services/failure/program_end.h).
[[noreturn]] void RunTimeErrorStop(uint16_t code, CheckSite site, std::string_view reason = {});

// Removes the file RemoveAtStop names, if any: the stop does, and so does
// any other program's way of ending on a failure.
void RemoveFileNamedForStop();

// Names a file of the program's own that a stop removes (a scratch copy that
// must not outlive a failure): `name` in the open directory `directory`,
// which must stay open while it is named. The name is copied; nullptr, or a
// name longer than NAME_MAX, clears it.
void RemoveAtStop(int directory, const char* name);

// The length of that line: "Runtime error NNN at XXXX:XXXX." and CR LF.
inline constexpr int kRunTimeErrorLineLength = 33;

// The line RunTimeErrorStop writes for a check at `address`, CR LF
// included, unterminated; kept apart for tests. `buffer` must hold kRunTimeErrorLineLength bytes;
// returns the length. Every code of this program has three digits at most.
int FormatRunTimeError(uint16_t code, CheckSiteAddress address, char* buffer);

#endif  // SWLEDIT_SERVICES_FAILURE_RUN_TIME_ERROR_STOP_H_
