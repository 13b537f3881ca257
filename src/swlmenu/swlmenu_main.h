// swlmenu's entry: the command line, read and run.
#ifndef SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
#define SWLEDIT_SWLMENU_SWLMENU_MAIN_H_

#include <span>
#include <string>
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
  // Why the words are outside the command's usage, naming the help that
  // tells it; empty for a command line that holds.
  std::string usage_error;
};

// Reads `arguments`, the words after the program's name, a command's name
// first, with getopt_long: the command's options in any order among its
// files, a value after "=" or as the next word. A word outside the command's
// usage is refused in `usage_error`, which names the help that tells the
// usage; the pending error code is left alone.
CommandLine ReadCommandLine(std::span<const char* const> arguments);

// Runs the command that `arguments` (after the program's name) give, and
// returns 0 once it is done. A command line outside its usage, and a failure
// of the command, end the process (swlmenu/failure.h), with kExitUsage or
// the failure's own status.
int SwlmenuMain(std::span<const char* const> arguments);

#endif  // SWLEDIT_SWLMENU_SWLMENU_MAIN_H_
