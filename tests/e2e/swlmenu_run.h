// swlmenu end to end: the real binary run as a script runs it, to its end,
// in the test's working directory; what it wrote on each stream and its exit
// status are what a test checks.
#ifndef SWLEDIT_TESTS_E2E_SWLMENU_RUN_H_
#define SWLEDIT_TESTS_E2E_SWLMENU_RUN_H_

#include <ostream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "pty_session.h"

struct ProgramRun {
  ExitStatus status;
  std::string out;    // Standard output.
  std::string error;  // Standard error.
  friend bool operator==(const ProgramRun&, const ProgramRun&) = default;
};
void PrintTo(const ProgramRun& run, std::ostream* out);

// Options that run a program in the locale `locale` (LC_ALL).
PtyOptions InLocale(const std::string& locale);
// Options that give a program the file `path` as its standard input.
PtyOptions WithInput(const std::string& path);

class SwlmenuTest : public EndToEndTest {
 protected:
  // Runs `argv` (argv[0] the program's path) to its end.
  ProgramRun Run(std::vector<std::string> argv, PtyOptions options = {});
  // Runs swlmenu with `arguments` to its end.
  ProgramRun Swlmenu(std::vector<std::string> arguments, PtyOptions options = {});
};

#endif  // SWLEDIT_TESTS_E2E_SWLMENU_RUN_H_
