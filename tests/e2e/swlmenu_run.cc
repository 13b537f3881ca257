/*
 * Runs a program to its exit and gathers its status and both streams into one ProgramRun, with
 * helpers that build the options for such a run.
 */
#include "swlmenu_run.h"

#include <utility>

void PrintTo(const ProgramRun& run, std::ostream* out) {
  PrintTo(run.status, out);
  *out << "; standard output \"" << run.out << "\"; standard error \"" << run.error << "\"";
}

PtyOptions InLocale(const std::string& locale) {
  PtyOptions options;
  // env sets LC_ALL for the program alone; the test's own environment stays as it is.
  options.wrapper = {FindProgram("env"), "LC_ALL=" + locale};
  return options;
}

PtyOptions WithInput(const std::string& path) { return Redirected("< '" + path + "'"); }

ProgramRun SwlmenuTest::Run(std::vector<std::string> argv, PtyOptions options) {
  auto session = StartProgram(std::move(argv), std::move(options));
  ProgramRun run;
  // Wait first: streams read before the exit could lack what the program had yet to write.
  run.status = session->WaitForExit();
  run.out = session->Stdout();
  run.error = session->Stderr();
  return run;
}

ProgramRun SwlmenuTest::Swlmenu(std::vector<std::string> arguments, PtyOptions options) {
  arguments.insert(arguments.begin(), SWLMENU_BINARY_PATH);
  return Run(std::move(arguments), std::move(options));
}
