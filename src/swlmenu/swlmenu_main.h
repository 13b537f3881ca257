// swlmenu's entry: the command line, read and run.
#ifndef SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
#define SWLEDIT_SWLMENU_SWLMENU_MAIN_H_

#include <span>
#include <string_view>
#include <vector>

#include "swlmenu/menu_commands.h"
#include "swlmenu/preview_arguments.h"

struct SwlmenuCommand;

// What the words after the program's name ask for, once read.
struct CommandLine {
  const SwlmenuCommand* command = nullptr;
  bool help = false;  // -h or --help among the command's words.
  std::vector<std::string_view> files;
  CheckOptions check;
  bool diff = false;  // show --diff
  PreviewRequest preview;
};

// Reads `arguments`, the words after the program's name, a command's name
// first, with getopt_long: the command's options in any order among its
// files, a value after "=" or as the next word. A word outside the command's
// usage leaves kExitUsage pending with the reason, which names the help that
// tells the usage.
CommandLine ReadCommandLine(std::span<const char* const> arguments);

// Runs the command that `arguments` (after the program's name) give, and
// returns 0 once it is done. A command line outside its usage, and a failure
// of the command, end the process through CheckFailure (swlmenu/failure.h),
// with kExitUsage or the failure's own status.
int SwlmenuMain(std::span<const char* const> arguments);

#endif  // SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
