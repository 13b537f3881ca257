/*
 * Runs a command under the spawner on a new pseudo-terminal and gathers what it prints and what it
 * cost. The constructor sets up the terminal, a report pipe and the child; the waits then pull
 * output through ReadSome into one growing buffer, which they search or measure. Finish collects
 * the spawner's line from the pipe once the spawner has exited, and the destructor calls it before
 * closing the descriptors.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace {

// The result points into `words`, which must outlive it and stay unchanged. The closing null marks
// the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

constexpr int64_t kTimeoutNanoseconds = int64_t{10} * 1000000000;

}  // namespace

// The spawner stamps its report from the same clock, so times from both processes can be
// subtracted from one another.
int64_t MonotonicNanoseconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * int64_t{1000000000} + now.tv_nsec;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "swledit-session-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

ScratchDirectory::~ScratchDirectory() { std::filesystem::remove_all(path_); }

PtyProgram::PtyProgram(const std::vector<std::string>& arguments, const std::string& directory) {
  winsize size = {};
  size.ws_col = 80;
  size.ws_row = 25;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  // Output passes as it is sent (no line feed made CR LF), as in the
  // editor's raw mode, so that echo of the editor's bytes sends the same.
  termios settings;
  if (tcgetattr(slave_, &settings) != 0) return;
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(slave_, TCSANOW, &settings) != 0) return;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return;
  report_pipe_ = report[0];

  std::vector<std::string> words = {SWLEDIT_SPAWNER_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The inherited TERM is left out below, so the program finds just this one.
  std::vector<std::string> variables = {"TERM=xterm-256color"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("TERM=")) variables.emplace_back(*variable);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order they are added: descriptor 0 must be the
  // terminal before it is copied to 1 and 2.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // Opened by the new session's leader, the terminal becomes its
  // controlling terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, ttyname(slave_), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  // The copy made by dup2 lacks the close-on-exec flag of the original, so descriptor 3 is still
  // open in the spawner.
  posix_spawn_file_actions_adddup2(&actions, report[1], 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::vector<char*> argv = Pointers(words);
  const std::vector<char*> envp = Pointers(variables);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) {
    spawner_ = ChildWatch(pid);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed, the spawner's end is the last writer, and a read of the pipe meets end
  // of file once it is gone.
  close(report[1]);
}

PtyProgram::~PtyProgram() {
  Finish();
  for (const int descriptor : {master_, slave_, report_pipe_}) {
    if (descriptor >= 0) close(descriptor);
  }
}

bool PtyProgram::WaitFor(std::string_view text) {
  if (!spawner_.Watching()) return false;
  const int64_t deadline = MonotonicNanoseconds() + kTimeoutNanoseconds;
  // Output already received is searched before any polling. A match of 6 characters at 40 moves
  // the next search to 46.
  size_t found = received_.find(text, searched_from_);
  while (found == std::string::npos) {
    if (MonotonicNanoseconds() > deadline) return false;
    // Short polls let the deadline be checked while the terminal is silent. Each search restarts
    // at the same place, so a text split between two reads is still found.
    if (!ReadSome(100)) continue;
    found = received_.find(text, searched_from_);
  }
  searched_from_ = found + text.size();
  return true;
}

bool PtyProgram::WaitForBytes(size_t count) {
  if (!spawner_.Watching()) return false;
  const int64_t deadline = MonotonicNanoseconds() + kTimeoutNanoseconds;
  while (received_.size() < count) {
    if (MonotonicNanoseconds() > deadline) return false;
    ReadSome(100);
  }
  return true;
}

void PtyProgram::ReadUntilQuiet(int quiet_milliseconds) {
  // Each arrival starts the quiet time afresh, and no deadline bounds the whole.
  while (ReadSome(quiet_milliseconds)) {
  }
}

void PtyProgram::Send(std::string_view keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
}

SpawnReport PtyProgram::Finish() {
  // A complete report is kept, so the destructor's call after an explicit one returns at once.
  if (report_.complete || !spawner_.Watching()) return report_;
  const bool reported =
      spawner_.WaitForEnd(std::chrono::seconds(10)) && spawner_.Status() == Exited(0);
  char line[128] = {};
  long long spawned = 0;
  long long cpu = 0;
  if (reported && read(report_pipe_, line, sizeof line - 1) > 0 &&
      std::sscanf(line, "%lld %ld %d %lld", &spawned, &report_.peak_kib, &report_.status, &cpu) ==
          4) {
    // Set only when all four fields were converted; until then the other fields mean nothing.
    report_.complete = true;
    report_.spawned_nanoseconds = spawned;
    report_.cpu_microseconds = cpu;
  }
  return report_;
}

bool PtyProgram::ReadSome(int timeout_milliseconds) {
  pollfd descriptor = {master_, POLLIN, 0};
  if (poll(&descriptor, 1, timeout_milliseconds) <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  // One time stands for the whole chunk, taken after the read returns.
  last_byte_nanoseconds_ = MonotonicNanoseconds();
  received_.append(buffer, static_cast<size_t>(count));
  return true;
}
