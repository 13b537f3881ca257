// The run-time error stop: the one way the program ends on a failure.
#ifndef SWLEDIT_SERVICES_RUN_TIME_ERROR_STOP_H_
#define SWLEDIT_SERVICES_RUN_TIME_ERROR_STOP_H_

#include <cstdint>

#include "services/io_error.h"

// Closes the console (pending output is written first and the terminal's
// settings are restored), then writes "Runtime error NNN at XXXX:XXXX." and
// CR LF to standard output, not through the console, and ends the process with
// `code` as its exit status. Where standard output takes nothing and SIGTERM,
// SIGHUP, SIGINT or SIGQUIT comes meanwhile, the line is given up and the
// process ends with that signal's status instead (143, 129, 255). Runs none
// of the editor's code.
[[noreturn]] void RunTimeErrorStop(uint16_t code, CheckSite site);

// The length of that line: "Runtime error NNN at XXXX:XXXX." and CR LF.
inline constexpr int kRunTimeErrorLineLength = 33;

// The line RunTimeErrorStop writes, CR LF included and no terminating NUL;
// kept apart for tests. `buffer` must hold kRunTimeErrorLineLength bytes;
// returns the length. Every code of this program has three digits at most.
int FormatRunTimeError(uint16_t code, CheckSite site, char* buffer);

#endif  // SWLEDIT_SERVICES_RUN_TIME_ERROR_STOP_H_
