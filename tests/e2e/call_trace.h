// The system calls of a program as strace wrote them: the steps of one
// operation in a reference run, to kill or hold the program at each in turn.
#ifndef SWLEDIT_TESTS_E2E_CALL_TRACE_H_
#define SWLEDIT_TESTS_E2E_CALL_TRACE_H_

#include <sys/types.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// One system call as a reference run made it: its name, how many calls of
// that name the run had made up to and including it, and its text up to the
// end of its first argument.
struct Step {
  std::string name;
  int occurrence;
  std::string start;
};

// A trace line without its process number and the blanks that pad it.
std::string CallText(const std::string& line);

// A call's text up to the end of its first argument, a scratch file's random
// name made the same from run to run. A call killed before its output
// arguments were filled in shows only its name and "(".
std::string CallStart(const std::string& call);

// Every call after the first one that `begin` matches, up to and including
// the first one after it that `end` matches.
std::vector<Step> StepsBetween(const std::filesystem::path& trace, const std::regex& begin,
                               const std::regex& end);

// The last call in a trace of only that call: where the kill came; `calls`
// is how many calls the trace shows.
std::string KilledCall(const std::filesystem::path& trace, int& calls);

// The number of the system call `name` as strace names it, -1 for one this
// table does not know.
long SyscallNumber(const std::string& name);

// The process of the program `binary` (the editor unless named) working in
// `directory`, or 0.
pid_t ProgramIn(const std::filesystem::path& directory,
                const std::filesystem::path& binary = SWLEDIT_BINARY_PATH);

// Waits until the program `binary` working in `directory` stands in the
// system call `number` (as /proc shows it while strace holds the call, with
// its delay_enter injection). False where it never does within the deadline.
bool WaitForHeldCall(const std::filesystem::path& directory, long number,
                     const std::filesystem::path& binary = SWLEDIT_BINARY_PATH);

#endif  // SWLEDIT_TESTS_E2E_CALL_TRACE_H_
