// swlmenu's entry: the command line, read and run.
#ifndef SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
#define SWLEDIT_SWLMENU_SWLMENU_MAIN_H_

#include <span>

// Runs the command that `arguments` (after the program's name) give, and
// returns the exit status: 0 once it is done, kExitUsage's line on standard
// error for a command line it does not take. A failure of the command ends
// the process with its own status (swlmenu/failure.h).
int SwlmenuMain(std::span<const char* const> arguments);

#endif  // SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
