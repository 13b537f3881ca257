/*
 * Turns the words after the program's name into a CommandLine and runs the command they name. The
 * table kCommands drives it: a row holds a command's file count, options, help and the function to
 * run. SwlmenuMain answers a lone --help or --version itself and passes other words to
 * ReadCommandLine, which refuses by filling usage_error and returning. The result is then looked
 * at in a fixed order: usage error, help, run. getopt_long keeps its state in globals (optind,
 * optopt, optarg) that RefusedOption reads as well, so two readings must not run at the same time.
 */
#include "swlmenu/swlmenu_main.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "services/failure/program_answer.h"
#include "services/failure/program_end.h"
#include "services/failure/version_notice.h"
#include "services/text/locale_codeset.h"
#include "swlmenu/failure.h"
#include "swlmenu/standard_output.h"

namespace {

// Kept by hand beside kCommands: a command added to the table is missing here until it gets its
// own lines.
constexpr std::string_view kHelp =
    "Usage: swlmenu COMMAND [OPTION]... FILE...\n"
    "Menu files (NAME.SWL) as text, and text as menu files, exactly.\n"
    "\n"
    "  swlmenu show FILE.SWL               the records as the editor shows them\n"
    "  swlmenu export FILE.SWL             the records as JSON, on standard output\n"
    "  swlmenu import FILE.json FILE.SWL   the menu file made from JSON (- for standard input)\n"
    "  swlmenu check FILE.SWL              what another program wrote that the editor would\n"
    "                                      not, and faults of the menu's layout\n"
    "  swlmenu preview FILE.SWL            the menu as the host draws it, on the terminal or as\n"
    "                                      SVG (--svg, --html, --active N, --origin 1)\n"
    "  swlmenu edit FILE.SWL               the menu as JSON in $VISUAL, $EDITOR or vi, checked,\n"
    "                                      then put in its place in one step\n"
    "  swlmenu new FILE.SWL                a new menu file of the default option\n"
    "  swlmenu set FILE.SWL N FIELD=VALUE...\n"
    "                                      fields of option N changed (x, y, text, active_color,\n"
    "                                      inactive_color, cmd_key, mstring)\n"
    "  swlmenu -h, --help                  this help; swlmenu COMMAND --help, a command's\n"
    "  swlmenu --version                   the version, copyright and licence\n"
    "\n"
    "For readable menu files in git diff:\n"
    "  echo '*.SWL diff=swl' >> .gitattributes\n"
    "  git config diff.swl.textconv \"swlmenu show --diff\"\n"
    "  git config diff.swl.xfuncname '^option .*$'\n"
    "\n"
    "See swlmenu(1) for the format and the exit statuses.\n";

// SWLMENU_VERSION must expand to a string literal, since it is joined to its neighbours at compile
// time.
constexpr std::string_view kVersion = "swlmenu " SWLMENU_VERSION "\n";

// Options of the commands beside --help, by the value getopt_long returns.
enum OptionValue : int {
  kQuiet = 'q',
  // Values from 0x100 up lie above every letter, so an option without a short form is never
  // mistaken for a letter, ':' or '?'. kQuiet is its own letter instead, so -q and --quiet arrive
  // as one value.
  kOrigin = 0x100,
  kCaseSensitive,
  kDiff,
  kSvg,
  kHtml,
  kActive,
};

// The empty entry, with its null name, ends a list; ReadCommandLine copies entries until it meets
// one, so a list without it would be read past its end.
constexpr option kNoOptions[] = {{}};
constexpr option kShowOptions[] = {{"diff", no_argument, nullptr, kDiff}, {}};
// clang-format off
constexpr option kCheckOptions[] = {
    {"quiet", no_argument, nullptr, kQuiet},
    {"origin", required_argument, nullptr, kOrigin},
    {"case-sensitive", no_argument, nullptr, kCaseSensitive},
    {},
};
// clang-format on
// clang-format off
constexpr option kPreviewOptions[] = {
    {"svg", no_argument, nullptr, kSvg},
    {"html", no_argument, nullptr, kHtml},
    {"active", required_argument, nullptr, kActive},
    {"origin", required_argument, nullptr, kOrigin},
    {},
};
// clang-format on

constexpr std::string_view kHelpOption = "  -h, --help             this help\n";

}  // namespace

// A command's `files` is the fewest it takes, more allowed.
constexpr bool kAndMoreFiles = true;

// Stands outside the unnamed namespace because the header declares it and CommandLine points to
// one. `run` is a plain function pointer, so the lambdas in the table can capture nothing and take
// all they need from the CommandLine.
struct SwlmenuCommand {
  std::string_view name;
  std::string_view usage;  // The files, as the usage line names them.
  // At least 1 in every row: ReadCommandLine reads files[0] once the count holds, and the `run`
  // functions index `files` without a check of their own.
  size_t files;
  std::string_view short_options;  // Beside -h.
  const option* long_options;      // Beside --help.
  std::string_view help;           // After the usage line.
  void (*run)(const CommandLine& line);
  bool more_files = false;  // kAndMoreFiles: `files` is the fewest.
};

namespace {

// clang-format off
constexpr SwlmenuCommand kCommands[] = {
    {"show", "FILE.SWL", 1, "", kShowOptions,
     "Each record as the editor's screen shows it, on standard output, in the\n"
     "locale's codeset (code page 437 glyphs in UTF-8, ASCII stand-ins otherwise).\n"
     "\n"
     "      --diff             for git diff: no record numbers, every option headed\n"
     "                         by an \"option\" line, glyphs in UTF-8 in every locale\n",
     [](const CommandLine& line) { ShowMenu(line.files[0], line.diff); }},
    {"export", "FILE.SWL", 1, "", kNoOptions,
     "The records as JSON (UTF-8), on standard output; import reads it back.\n"
     "\n",
     [](const CommandLine& line) { ExportMenu(line.files[0]); }},
    {"import", "FILE.json FILE.SWL", 2, "", kNoOptions,
     "Makes FILE.SWL hold exactly the options of the JSON text FILE.json (- for\n"
     "standard input), in one step; a menu the editor has open is refused.\n"
     "\n",
     [](const CommandLine& line) { ImportMenu(line.files[0], line.files[1]); }},
    {"check", "FILE.SWL", 1, "q", kCheckOptions,
     "A line for each thing another program wrote that the editor would not, and\n"
     "for each fault of the layout on the host's 80 x 25 screen: a text off the\n"
     "screen or in a row's last column, a text over another, two options of one\n"
     "command key, a colour drawn on itself, an empty text. Exit status 1 where\n"
     "there is any, 0 for none.\n"
     "\n"
     "  -q, --quiet            print nothing; the exit status alone tells\n"
     "      --origin N         the host's first cell is x N, y N: 0 (the default) or 1\n"
     "      --case-sensitive   command keys that differ in case differ (\"q\" is not\n"
     "                         \"Q\"); otherwise a to z count as A to Z\n",
     [](const CommandLine& line) { CheckMenu(line.files[0], line.check); }},
    {"preview", "FILE.SWL", 1, "", kPreviewOptions,
     "The menu as the host draws it on its 80 x 25 screen: on the terminal where\n"
     "standard output is one (] and [ move the active option, Q leaves), else as\n"
     "an SVG image on standard output.\n"
     "\n"
     "      --svg              the picture as SVG, even on a terminal\n"
     "      --html             the picture as a self-contained HTML page\n"
     "      --active N         option N (from 0) is the active one; 0 unless given\n"
     "      --origin N         the host's first cell is x N, y N: 0 (the default) or 1\n",
     [](const CommandLine& line) { PreviewMenu(line.preview); }},
    {"edit", "FILE.SWL", 1, "", kNoOptions,
     "The menu as JSON in the user's editor ($VISUAL, else $EDITOR, else vi), in a\n"
     "private file; on the editor's end the text is checked as import checks it\n"
     "and put in place in one step, or a fault is told and (e)dit again or\n"
     "(d)iscard asked. The menu is claimed throughout.\n"
     "\n",
     [](const CommandLine& line) { EditMenu(line.files[0]); }},
    {"new", "FILE.SWL", 1, "", kNoOptions,
     "Makes FILE.SWL, which must not exist, holding the default option alone.\n"
     "\n",
     [](const CommandLine& line) { NewMenu(line.files[0]); }},
    {"set", "FILE.SWL N FIELD=VALUE...", 3, "", kNoOptions,
     "Gives fields of option N (from 0) new values in one step, each checked as\n"
     "import checks it: x, y, active_color, inactive_color a whole number; text,\n"
     "cmd_key, mstring the characters of VALUE.\n"
     "\n",
     [](const CommandLine& line) { SetMenu(line.files); }, kAndMoreFiles},
};
// clang-format on

const SwlmenuCommand* FindCommand(std::string_view name) {
  // The name must match whole and in case: "sho" finds nothing, although getopt_long does take a
  // long option cut short, such as --di for --diff.
  for (const SwlmenuCommand& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Refuses `line` with `why`, and where to read more: the command's help, or
// without a command swlmenu's.
void RefuseUsage(CommandLine& line, const std::string& why, std::string_view command = {}) {
  // With the command "show" and the reason "no option -z" the text becomes "no option -z; swlmenu
  // show --help tells the options".
  const std::string help =
      command.empty() ? "swlmenu --help" : "swlmenu " + std::string(command) + " --help";
  line.usage_error = why + "; " + help + " tells the " + (command.empty() ? "commands" : "options");
}

// Serves both the refusal of a wrong file count and the head of a command's help; for show it
// gives "swlmenu show [OPTION]... FILE.SWL".
std::string UsageLine(const SwlmenuCommand& command) {
  return "swlmenu " + std::string(command.name) + " [OPTION]... " + std::string(command.usage);
}

// The decimal number that is all of `text`, 0 to `most`.
std::optional<int32_t> WholeNumber(std::string_view text, int32_t most) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit and still reports success, so `end`
  // is compared too: "1x" reads as 1 but is refused. It takes a minus sign, hence the test below
  // 0, and a number too large for int32_t comes back as an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > most) {
    return std::nullopt;
  }
  return value;
}

// Why getopt_long refused the last word it read (`value` ':' for a value
// missing, '?' otherwise). Where its letter or value is of a known option,
// the refused one is a long option that wants a value or takes none (the
// letters take no value); otherwise an unknown letter, or (the letter 0) an
// unknown or ambiguous long option.
std::string RefusedOption(int value, const std::vector<option>& long_options,
                          const std::vector<char*>& words) {
  for (const option& known : long_options) {
    // optopt holds the option's value here: "check --origin" with nothing after it gives ':' and
    // kOrigin, so "--origin needs a value"; "show --diff=x" gives '?' and kDiff, so "--diff takes
    // no value".
    if (known.name == nullptr || known.val != optopt) continue;
    return "--" + std::string(known.name) + (value == ':' ? " needs a value" : " takes no value");
  }
  if (optopt != 0) return "no option -" + std::string(1, static_cast<char>(optopt));
  // optind has already moved past the refused word, so that word stands one before it. `words`
  // must be the very array getopt_long was given, as it may have been reordered. The cut at '='
  // names "--foo=1" as "--foo".
  const std::string_view word = words[static_cast<size_t>(optind) - 1];
  return "no option " + std::string(word.substr(0, word.find('=')));
}

// Takes the option `value` with its argument `text` into `line`; false, with
// `line` refused, for an argument outside the option's.
bool TakeOption(int value, std::string_view text, CommandLine& line) {
  // `text` is empty for an option that takes no value, since optarg is null then and the caller
  // passes "" in its place.
  const std::string_view command = line.command->name;
  switch (value) {
    case kQuiet: line.check.quiet = true; return true;
    case kCaseSensitive: line.check.rules.keys_case_sensitive = true; return true;
    case kDiff: line.diff = true; return true;
    case kOrigin: {
      const std::optional<int32_t> origin = WholeNumber(text, 1);
      if (!origin) {
        RefuseUsage(line, "--origin takes 0 or 1, not \"" + std::string(text) + "\"", command);
      }
      // check and preview share this option, so the origin goes to both and whichever command runs
      // finds it. The 0 after a refusal is never used, as usage_error stops the run.
      line.check.rules.origin = line.preview.origin = origin.value_or(0);
      return origin.has_value();
    }
    case kActive: {
      // The menu has not been read yet, so a number past its last option still passes here.
      const std::optional<int32_t> active = WholeNumber(text, std::numeric_limits<int32_t>::max());
      if (!active) {
        RefuseUsage(
            line, "--active takes an option's number, 0 or more, not \"" + std::string(text) + "\"",
            command);
      }
      line.preview.active = active.value_or(0);
      return active.has_value();
    }
    case kSvg:
    case kHtml:
      // The first of the two moves `output` away from kByStandardOutput, so a second is refused
      // even if it is the same one: "--svg --svg" fails as "--svg --html" does.
      if (line.preview.output != PreviewOutput::kByStandardOutput) {
        RefuseUsage(line, "one of --svg and --html, once", command);
        return false;
      }
      line.preview.output = value == kSvg ? PreviewOutput::kSvg : PreviewOutput::kHtml;
      return true;
    default: return true;
  }
}

}  // namespace

// Callers must look at usage_error before the rest: after a refusal `command` may be null and
// `files` empty.
CommandLine ReadCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  if (arguments.empty()) {
    RefuseUsage(line, "no command");
    return line;
  }
  // The command has to come first: "--diff show" is refused because no command is named "--diff".
  line.command = FindCommand(arguments[0]);
  if (line.command == nullptr) {
    RefuseUsage(line, "no command is named \"" + std::string(arguments[0]) + "\"");
    return line;
  }
  const SwlmenuCommand& command = *line.command;
  // Every command gets --help here rather than in its own list; its value is the letter h, so -h
  // and --help take the same branch below.
  std::vector<option> long_options = {{"help", no_argument, nullptr, 'h'}};
  for (const option* entry = command.long_options; entry->name != nullptr; ++entry) {
    long_options.push_back(*entry);
  }
  // The loop stops before the list's closing entry, and getopt_long needs one to know where the
  // options end.
  long_options.push_back({});
  // ':' first: a missing value is told apart from an unknown option, and
  // getopt_long writes no message of its own.
  const std::string short_options = ":h" + std::string(command.short_options);
  line.check.rules.codeset = OperatorCodeset();
  // getopt_long takes words it may reorder, the command's name first.
  std::vector<char*> words;
  // getopt_long swaps the pointers but leaves the characters alone, so the cast is harmless and
  // the caller's array keeps its order.
  for (const char* argument : arguments) words.push_back(const_cast<char*>(argument));
  words.push_back(nullptr);
  const int count = static_cast<int>(arguments.size());
  // After this 0 the scan begins at index 1, so the command's name at index 0 is passed over as a
  // program's name would be.
  optind = 0;  // Read from the start, whatever was read before.
  opterr = 0;
  for (int value; (value = getopt_long(count, words.data(), short_options.c_str(),
                                       long_options.data(), nullptr)) != -1;) {
    if (value == 'h') {
      line.help = true;
    } else if (value == ':' || value == '?') {
      // The first refused option ends the reading, and it outweighs help already asked for: "show
      // -h --bad" is an error.
      RefuseUsage(line, RefusedOption(value, long_options, words), command.name);
      return line;
    } else if (!TakeOption(value, optarg == nullptr ? "" : optarg, line)) {
      return line;
    }
  }
  // Comes before the files are counted, so "swlmenu set --help" works without any.
  if (line.help) return line;
  // getopt_long has moved the options to the front: "check A.SWL -q" is now "check -q A.SWL" with
  // optind 2. A lone "-" counts as a file, which import relies on for standard input.
  for (int index = optind; index < count; ++index) {
    // The views point at the caller's characters, not into `words`, so the arguments must outlive
    // the CommandLine.
    line.files.emplace_back(words[static_cast<size_t>(index)]);
  }
  // The count must be exact unless the row allows more: show refuses two files, while set refuses
  // two words but takes three or more.
  if (line.files.size() < command.files ||
      (!command.more_files && line.files.size() != command.files)) {
    RefuseUsage(line, "usage: " + UsageLine(command), command.name);
    return line;
  }
  // Filled in whatever the command, though only preview's row passes it on.
  line.preview.menu_name = line.files[0];
  return line;
}

int SwlmenuMain(std::span<const char* const> arguments) {
  // These two count only when alone; with further words they would be looked up as a command's
  // name and refused.
  if (arguments.size() == 1) {
    const std::string_view word = arguments[0];
    if (word == "--help" || word == "-h") {
      WriteAnswer("swlmenu", kHelp);
      return 0;
    }
    if (word == "--version") {
      WriteAnswer("swlmenu", std::string(kVersion) + std::string(kVersionNotice));
      return 0;
    }
  }
  const CommandLine line = ReadCommandLine(arguments);
  // Must stay ahead of the lines below, which follow `command`: it is null when no command was
  // found, and EndRefused does not return.
  if (!line.usage_error.empty()) EndRefused(kExitUsage, line.usage_error);
  if (line.help) {
    WriteAnswer("swlmenu", "Usage: " + UsageLine(*line.command) + "\n" +
                               std::string(line.command->help) + std::string(kHelpOption));
    return 0;
  }
  line.command->run(line);
  // `run` returns nothing, so a status other than 0 has to come from a command that ends the
  // process itself.
  return 0;
}
