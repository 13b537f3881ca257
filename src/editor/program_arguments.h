// What the program does with its command-line arguments. With none it runs
// the editor's dialogue; "--help" and "--version" answer on standard output
// with status 0; anything else is refused with one line on standard error
// and status 64 (kExitUsage). Each answer uses the standard streams alone.
#ifndef SWLEDIT_EDITOR_PROGRAM_ARGUMENTS_H_
#define SWLEDIT_EDITOR_PROGRAM_ARGUMENTS_H_

#include <span>
#include <string>

struct ArgumentsAnswer {
  bool run_editor = false;      // No arguments: the editor runs; the rest is unused.
  int exit_status = 0;          // The status the program ends with at once.
  std::string standard_output;  // Written there whole; may be empty.
  std::string standard_error;
};

// The answer to `arguments`, the words after the program's name.
ArgumentsAnswer AnswerArguments(std::span<const char* const> arguments);

// Answers the command line `argv` (argc words, the program's name first
// where there is one): returns where the editor is to run; otherwise writes
// the answer and ends the process with its status.
void ActOnArguments(int argc, const char* const* argv);

#endif  // SWLEDIT_EDITOR_PROGRAM_ARGUMENTS_H_
