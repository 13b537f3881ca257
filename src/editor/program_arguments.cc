/*
 * Settles what a command line leads to as a plain value, then acts on it in one place.
 * AnswerArguments fills an ArgumentsAnswer without writing anything or ending the process.
 * ActOnArguments carries that answer out: it returns where the editor is to run, and otherwise
 * writes the texts and ends the process.
 */
#include "editor/program_arguments.h"

#include <cstdio>
#include <string_view>

#include "services/failure/program_answer.h"
#include "services/failure/program_end.h"
#include "services/failure/version_notice.h"

namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

constexpr std::string_view kUsage =
    R"(Usage: swledit
  or:  swledit --help | --version
Edit a menu definition file, NAME.SWL: 326-byte records, each one option of
a menu that a host program draws, shown one at a time on the terminal.

Started without arguments, it asks for the file's name, adds ".SWL" to the
name typed and keeps the first 12 characters of the whole; it opens that file,
or creates it with one default option. Every change is written at once.

Keys:
  I or Page Up     insert: append a new option, asked for field by field
  D or F10         delete the current option
  ]                forward one option, from the last to the first
  [                backward one option, from the first to the last
  Q or Page Down   quit: the file is closed and its name shown
  Ctrl-\           Ctrl-Break: end at once, exit status 255

  --help           show this help and exit
  --version        show the version, copyright and licence and exit

The manual: man swledit
)";

ArgumentsAnswer Refuse(std::string_view argument) {
  ArgumentsAnswer answer;
  answer.exit_status = kExitUsage;
  answer.standard_error =
      "swledit: unrecognised argument '" + std::string(argument) + "'; try 'swledit --help'\n";
  return answer;
}

}  // namespace

ArgumentsAnswer AnswerArguments(std::span<const char* const> arguments) {
  ArgumentsAnswer answer;
  if (arguments.empty()) {
    answer.run_editor = true;
    return answer;
  }
  // As a string_view the word is compared by its characters; comparing the bare pointers would
  // compare addresses.
  const std::string_view first = arguments.front();
  // The first word is judged before the count, so "x --help" is refused for "x" and "--help x"
  // also for "x".
  if (first != kHelp && first != kVersion) return Refuse(first);
  // Either of them stands alone: whatever follows is one argument too many.
  if (arguments.size() > 1) return Refuse(arguments[1]);
  // The exit status keeps its default of 0.
  answer.standard_output = first == kHelp
                               ? std::string(kUsage)
                               : "swledit " SWLEDIT_VERSION "\n" + std::string(kVersionNotice);
  return answer;
}

void ActOnArguments(int argc, const char* const* argv) {
  const std::span<const char* const> words(argv, static_cast<size_t>(argc));
  // With argc 0 there is no program name to drop, and subspan(1) of an empty span would be
  // undefined. With argc 3, two arguments are passed on.
  const ArgumentsAnswer answer = AnswerArguments(words.empty() ? words : words.subspan(1));
  if (answer.run_editor) return;
  if (!answer.standard_output.empty()) WriteAnswer("swledit", answer.standard_output);
  // Empty after --help and --version, where this writes nothing.
  std::fputs(answer.standard_error.c_str(), stderr);
  EndProgram(answer.exit_status);
}
