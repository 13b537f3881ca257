/*
 * Reads strace's text output and looks up live processes in /proc. CallText strips each trace line
 * for StepsBetween, which lists the calls of a stretch with CallStart's shortened text, and for
 * KilledCall, which keeps the last call whole. WaitForHeldCall polls /proc through ProgramIn until
 * the process stands in the given call.
 */
#include "call_trace.h"

#include <sys/syscall.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "pty_session.h"

std::string CallText(const std::string& line) {
  // The number ends at the first blank, and more may follow: "12   close(3) = 0" gives "close(3) =
  // 0". A line without a blank gives an empty text.
  const size_t call = line.find_first_not_of(' ', line.find(' '));
  return call == std::string::npos ? "" : line.substr(call);
}

std::string CallStart(const std::string& call) {
  static const std::regex kRandomName(R"(\.swledit-[A-Za-z0-9]{6})");
  // The cut falls before the first comma or closing parenthesis, so "close(3) = 0" becomes
  // "close(3".
  const std::string start = call.find("<unfinished ...>") != std::string::npos
                                ? call.substr(0, call.find('(') + 1)
                                : call.substr(0, call.find_first_of(",)"));
  return std::regex_replace(start, kRandomName, ".swledit-XXXXXX");
}

std::vector<Step> StepsBetween(const std::filesystem::path& trace, const std::regex& begin,
                               const std::regex& end) {
  std::ifstream in(trace);
  std::map<std::string, int> counts;
  std::vector<Step> steps;
  bool begun = false;
  for (std::string line; std::getline(in, line);) {
    const std::string call = CallText(line);
    const size_t parenthesis = call.find('(');
    if (call.starts_with("+++") || call.starts_with("---") || parenthesis == std::string::npos) {
      continue;
    }
    const std::string name = call.substr(0, parenthesis);
    // Calls before `begin` count too: after two earlier openat calls, the next one is occurrence
    // 3.
    const int occurrence = ++counts[name];
    if (begun) {
      steps.push_back({name, occurrence, CallStart(call)});
      // `end` is matched against the whole call, not its shortened start; without a match the
      // steps run to the end of the trace.
      if (std::regex_search(call, end)) break;
    } else if (std::regex_search(call, begin)) {
      begun = true;
    }
  }
  return steps;
}

std::string KilledCall(const std::filesystem::path& trace, int& calls) {
  std::ifstream in(trace);
  std::string last;
  calls = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string call = CallText(line);
    // Exit and signal lines are no calls, so the kill's own line does not replace the last call.
    if (call.starts_with("+++") || call.starts_with("---")) continue;
    last = call;
    ++calls;
  }
  return last;
}

long SyscallNumber(const std::string& name) {
  // clang-format off
  static const std::map<std::string, long> kNumbers = {
      {"close", SYS_close},     {"fchmod", SYS_fchmod},   {"flock", SYS_flock},
      {"fsync", SYS_fsync},     {"linkat", SYS_linkat},   {"newfstatat", SYS_newfstatat},
      {"openat", SYS_openat},   {"pread64", SYS_pread64}, {"pwrite64", SYS_pwrite64},
      {"readlinkat", SYS_readlinkat}, {"renameat", SYS_renameat}, {"renameat2", SYS_renameat2},
      {"rt_sigaction", SYS_rt_sigaction}, {"umask", SYS_umask},
      {"unlinkat", SYS_unlinkat}, {"write", SYS_write},
  };
  // clang-format on
  const auto found = kNumbers.find(name);
  return found == kNumbers.end() ? -1 : found->second;
}

pid_t ProgramIn(const std::filesystem::path& directory, const std::filesystem::path& binary) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code link_error;
    // A link that cannot be read gives an empty path, so a process that has just ended is passed
    // over.
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", link_error);
    const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", link_error);
    if (exe == binary && std::filesystem::equivalent(cwd, directory, link_error)) {
      return std::stoi(pid);
    }
  }
  return 0;
}

bool WaitForHeldCall(const std::filesystem::path& directory, long number,
                     const std::filesystem::path& binary) {
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  // The blank keeps call 1 from matching a line that starts with 16.
  const std::string wanted = std::to_string(number) + " ";
  while (std::chrono::steady_clock::now() < deadline) {
    // Looked up anew each round, as the process may not have started yet.
    if (const pid_t pid = ProgramIn(directory, binary); pid > 0) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
      std::string line;
      if (std::getline(in, line) && line.starts_with(wanted)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}
