#include "swlmenu/swlmenu_main.h"

#include <string>
#include <string_view>

#include "services/io_error.h"
#include "services/version_notice.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/preview_arguments.h"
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
    "  swlmenu preview FILE.SWL            the menu as the host draws it, on the terminal or as\n"
    "                                      SVG (--svg, --html, --active N, --origin 1)\n"
    "  swlmenu edit FILE.SWL               the menu as JSON in $VISUAL, $EDITOR or vi, checked,\n"
    "                                      then put in its place in one step\n"
    "  swlmenu new FILE.SWL                a new menu file of the default option\n"
    "  swlmenu set FILE.SWL N FIELD=VALUE...\n"
    "                                      fields of option N changed (x, y, text, active_color,\n"
    "                                      inactive_color, cmd_key, mstring)\n"
    "  swlmenu --help                      this help\n"
    "  swlmenu --version                   the version, copyright and licence\n"
    "\n"
    "For readable menu files in git diff:\n"
    "  echo '*.SWL diff=swl' >> .gitattributes\n"
    "  git config diff.swl.textconv \"swlmenu show\"\n"
    "\n"
    "See swlmenu(1) for the format and the exit statuses.\n";

constexpr std::string_view kVersion = "swlmenu " SWLMENU_VERSION "\n";

// The status of --help and --version whose text could not be written.
constexpr int kAnswerLostStatus = 1;

// The files a command is given, after its name.
using Files = std::span<const char* const>;

// A command that reads its own arguments, options among them.
constexpr size_t kOwnArguments = static_cast<size_t>(-1);

struct Command {
  std::string_view name;
  std::string_view usage;  // The files, as the usage line names them.
  size_t files;  // How many, or kOwnArguments.
  void (*run)(Files files);
};

constexpr Command kCommands[] = {
    {"show", "FILE.SWL", 1, [](Files files) { ShowMenu(files[0]); }},
    {"export", "FILE.SWL", 1, [](Files files) { ExportMenu(files[0]); }},
    {"import", "FILE.json FILE.SWL", 2, [](Files files) { ImportMenu(files[0], files[1]); }},
    {"check", "FILE.SWL", 1, [](Files files) { CheckMenu(files[0]); }},
    {"preview", kPreviewUsage, kOwnArguments, [](Files arguments) { PreviewMenu(arguments); }},
    {"edit", "FILE.SWL", 1, [](Files files) { EditMenu(files[0]); }},
    {"new", "FILE.SWL", 1, [](Files files) { NewMenu(files[0]); }},
    {"set", kSetUsage, kOwnArguments, [](Files arguments) { SetMenu(arguments); }},
};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Writes the answer to --help or --version on standard output; where it
// cannot go there (closed at start, full, failing), the reason goes to
// standard error and swlmenu ends with kAnswerLostStatus.
void Answer(std::string_view text) {
  RequireStandardOutput();
  CheckFailure(kStandardOutputName, kAnswerLostStatus);
  WriteStandardOutput(text);
  CheckFailure(kStandardOutputName, kAnswerLostStatus);
  FlushStandardOutput();
  CheckFailure(kStandardOutputName, kAnswerLostStatus);
}

// Leaves kExitUsage pending, with `why`.
void RefuseUsage(const std::string& why) {
  SetIoError(kExitUsage, why + "; swlmenu --help tells the commands");
}

}  // namespace

int SwlmenuMain(std::span<const char* const> arguments) {
  if (arguments.empty()) RefuseUsage("no command");
  CheckFailure("");
  const std::string_view word = arguments[0];
  if (arguments.size() == 1 && word == "--help") {
    Answer(kHelp);
    return 0;
  }
  if (arguments.size() == 1 && word == "--version") {
    Answer(std::string(kVersion) + std::string(kVersionNotice));
    return 0;
  }
  const Command* command = FindCommand(word);
  if (command == nullptr) RefuseUsage("no command is named \"" + std::string(word) + "\"");
  CheckFailure("");
  const Files files = arguments.subspan(1);
  if (command->files != kOwnArguments && files.size() != command->files) {
    RefuseUsage("usage: swlmenu " + std::string(command->name) + " " + std::string(command->usage));
  }
  CheckFailure("");
  command->run(files);
  return 0;
}
