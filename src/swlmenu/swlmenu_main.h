// swlmenu's entry: the command line, read and run.
#ifndef SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
#define SWLEDIT_SWLMENU_SWLMENU_MAIN_H_

#include <span>

// Runs the command that `arguments` (after the program's name) give, and
// returns 0 once it is done. A command line outside its usage, and a failure
// of the command, end the process through CheckFailure (swlmenu/failure.h),
// with kExitUsage or the failure's own status.
int SwlmenuMain(std::span<const char* const> arguments);

#endif  // SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
