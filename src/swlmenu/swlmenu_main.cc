#include "swlmenu/swlmenu_main.h"

#include <string>
#include <string_view>

#include "services/io_error.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/standard_output.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: swlmenu COMMAND FILE...\n"
    "Menu files (NAME.SWL) as text, and text as menu files, exactly.\n"
    "\n"
    "  swlmenu show FILE.SWL               the records as the editor shows them\n"
    "  swlmenu export FILE.SWL             the records as JSON, on standard output\n"
    "  swlmenu import FILE.json FILE.SWL   the menu file made from JSON (- for standard input)\n"
    "  swlmenu check FILE.SWL              what another program wrote that the editor would not\n"
    "  swlmenu --help                      this help\n"
    "  swlmenu --version                   the version\n"
    "\n"
    "For readable menu files in git diff:\n"
    "  echo '*.SWL diff=swl' >> .gitattributes\n"
    "  git config diff.swl.textconv \"swlmenu show\"\n"
    "\n"
    "See swlmenu(1) for the format and the exit statuses.\n";

constexpr std::string_view kVersion = "swlmenu " SWLMENU_VERSION "\n";

struct Command {
  std::string_view name;
  std::string_view arguments;  // As the usage line names them.
  void (*run_one)(std::string_view file);
  void (*run_two)(std::string_view first, std::string_view second);
};

constexpr Command kCommands[] = {
    {"show", "FILE.SWL", ShowMenu, nullptr},
    {"export", "FILE.SWL", ExportMenu, nullptr},
    {"import", "FILE.json FILE.SWL", nullptr, ImportMenu},
    {"check", "FILE.SWL", CheckMenu, nullptr},
};

// Writes `text` on standard output; its failure is checked.
void Print(std::string_view text) {
  WriteStandardOutput(text);
  CheckFailure(kStandardOutputName);
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
}

void RefuseUsage(const std::string& why) {
  SetIoError(kExitUsage, why + "; swlmenu --help tells the commands");
  CheckFailure("");
}

}  // namespace

int SwlmenuMain(std::span<const char* const> arguments) {
  if (arguments.empty()) RefuseUsage("no command");
  const std::string_view word = arguments[0];
  if (word == "--help" && arguments.size() == 1) {
    Print(kHelp);
    return 0;
  }
  if (word == "--version" && arguments.size() == 1) {
    Print(kVersion);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.name != word) continue;
    const size_t wanted = command.run_one != nullptr ? 1 : 2;
    if (arguments.size() - 1 != wanted) {
      RefuseUsage("usage: swlmenu " + std::string(command.name) + " " +
                  std::string(command.arguments));
    }
    if (command.run_one != nullptr) {
      command.run_one(arguments[1]);
    } else {
      command.run_two(arguments[1], arguments[2]);
    }
    return 0;
  }
  RefuseUsage("no command is named \"" + std::string(word) + "\"");
  return kExitUsage;
}
