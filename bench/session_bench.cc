// A whole session of the real editor on a pseudo-terminal: the time from
// start to the file-name prompt, beside coreutils echo writing the same
// bytes, and the peak resident memory of a run. Every program is started by
// the small spawner (bench/pty_spawner.c), which times the spawn and
// measures the program's memory.
#include <benchmark/benchmark.h>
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
#include <string>
#include <string_view>
#include <vector>

#include "support/child_watch.h"

extern char** environ;

namespace {

constexpr std::string_view kPrompt = "Filename to load [8 characters max] : ";
constexpr char kEcho[] = "/bin/echo";
constexpr char kBreak[] = "\x1c";  // Ctrl-Break ends the run.

int64_t MonotonicNanoseconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * int64_t{1000000000} + now.tv_nsec;
}

// A scratch directory of its own, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "swledit-session-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What the spawner tells of the program it ran.
struct SpawnReport {
  bool complete = false;            // The spawner ran it and reported.
  int64_t spawned_nanoseconds = 0;  // CLOCK_MONOTONIC just before the spawn.
  long peak_kib = 0;
  int status = 0;  // As wait() gives it.
};

// `arguments` run by the spawner in `directory`, with TERM=xterm-256color,
// on an 80 x 25 pseudo-terminal that is the controlling terminal of a
// session of its own.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& arguments, const std::string& directory) {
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
    std::vector<std::string> variables = {"TERM=xterm-256color"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (!std::string_view(*variable).starts_with("TERM=")) variables.emplace_back(*variable);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // Opened by the new session's leader, the terminal becomes its
    // controlling terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, ttyname(slave_), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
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
    close(report[1]);
  }
  ~PtyProgram() {
    Finish();
    for (const int descriptor : {master_, slave_, report_pipe_}) {
      if (descriptor >= 0) close(descriptor);
    }
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads the terminal until `text` has come after what the last wait
  // found; false on a 10 s time-out.
  bool WaitFor(std::string_view text) {
    if (!spawner_.Watching()) return false;
    const int64_t deadline = MonotonicNanoseconds() + int64_t{10} * 1000000000;
    size_t found = received_.find(text, searched_from_);
    while (found == std::string::npos) {
      if (MonotonicNanoseconds() > deadline) return false;
      if (!ReadSome(100)) continue;
      found = received_.find(text, searched_from_);
    }
    searched_from_ = found + text.size();
    return true;
  }

  // Reads on until nothing has come for `quiet_milliseconds`.
  void ReadUntilQuiet(int quiet_milliseconds) {
    while (ReadSome(quiet_milliseconds)) {
    }
  }

  void Send(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  }

  const std::string& Received() const { return received_; }
  // When the last byte read so far came, CLOCK_MONOTONIC.
  int64_t LastByteNanoseconds() const { return last_byte_nanoseconds_; }

  // Waits for the program's end and the spawner's report; a spawner still
  // running after 10 s is killed.
  SpawnReport Finish() {
    if (report_.complete || !spawner_.Watching()) return report_;
    const bool reported = spawner_.WaitForEnd(std::chrono::seconds(10)) &&
                          spawner_.Status() == Exited(0);
    char line[128] = {};
    long long spawned = 0;
    if (reported && read(report_pipe_, line, sizeof line - 1) > 0 &&
        std::sscanf(line, "%lld %ld %d", &spawned, &report_.peak_kib, &report_.status) == 3) {
      report_.complete = true;
      report_.spawned_nanoseconds = spawned;
    }
    return report_;
  }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  // Waits up to `timeout_milliseconds` for bytes; false when none came.
  bool ReadSome(int timeout_milliseconds) {
    pollfd descriptor = {master_, POLLIN, 0};
    if (poll(&descriptor, 1, timeout_milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    last_byte_nanoseconds_ = MonotonicNanoseconds();
    received_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  int master_ = -1;
  // Kept open, so the terminal does not hang up when the program ends
  // before its output is read.
  int slave_ = -1;
  int report_pipe_ = -1;
  ChildWatch spawner_;
  std::string received_;
  size_t searched_from_ = 0;
  int64_t last_byte_nanoseconds_ = 0;
  SpawnReport report_;
};

// Everything the editor sends before it waits for the file name: the first
// screen, up to the prompt's last byte.
std::string FirstScreen(const std::string& directory) {
  PtyProgram editor({SWLEDIT_BINARY_PATH}, directory);
  if (!editor.WaitFor(kPrompt)) return "";
  editor.ReadUntilQuiet(100);
  std::string screen = editor.Received();
  editor.Send(kBreak);
  return screen;
}

// Seconds from the spawn of `arguments` to the last byte of `text`, which
// must be all it sends first; then `farewell` is typed. Negative on failure.
double SecondsToText(const std::vector<std::string>& arguments, const std::string& directory,
                     const std::string& text, std::string_view farewell) {
  PtyProgram program(arguments, directory);
  if (!program.WaitFor(text) || program.Received().size() != text.size()) return -1;
  const int64_t end = program.LastByteNanoseconds();
  if (!farewell.empty()) program.Send(farewell);
  const SpawnReport report = program.Finish();
  if (!report.complete) return -1;
  return static_cast<double>(end - report.spawned_nanoseconds) * 1e-9;
}

// The editor's time is the benchmark's; echo's, started in the same way
// right after it, and the editor's as a multiple of it are counters.
void BM_StartToFileNamePrompt(benchmark::State& state) {
  const ScratchDirectory directory;
  const std::string screen = FirstScreen(directory.Path());
  if (screen.empty()) {
    state.SkipWithError("no prompt");
    return;
  }
  const std::vector<std::string> editor = {SWLEDIT_BINARY_PATH};
  const std::vector<std::string> echo = {kEcho, "-n", screen};
  double editor_seconds = 0;
  double echo_seconds = 0;
  for (auto _ : state) {
    const double editor_time = SecondsToText(editor, directory.Path(), screen, kBreak);
    const double echo_time = SecondsToText(echo, directory.Path(), screen, "");
    if (editor_time < 0 || echo_time < 0) {
      state.SkipWithError(editor_time < 0 ? "no prompt" : "echo sent other bytes");
      break;
    }
    state.SetIterationTime(editor_time);
    editor_seconds += editor_time;
    echo_seconds += echo_time;
  }
  state.counters["editor_ms"] =
      benchmark::Counter(editor_seconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["echo_ms"] =
      benchmark::Counter(echo_seconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["times_echo"] = echo_seconds > 0 ? editor_seconds / echo_seconds : 0;
  state.counters["screen_bytes"] = static_cast<double>(screen.size());
}
BENCHMARK(BM_StartToFileNamePrompt)->Unit(benchmark::kMillisecond)->UseManualTime();

// Open a new file, step, append an option, delete it, quit.
void BM_PeakMemoryOfASession(benchmark::State& state) {
  long peak_kib = 0;
  for (auto _ : state) {
    const ScratchDirectory directory;
    PtyProgram session({SWLEDIT_BINARY_PATH}, directory.Path());
    session.WaitFor(kPrompt);
    session.Send("BENCH\r");
    session.WaitFor("(Q)uit");
    session.Send("]");
    session.Send("I");
    session.WaitFor("Option #1");
    session.Send("Hello\r1\r2\r3\r4\rab\rmstring\r");
    session.WaitFor("correct?");
    session.Send("Y");
    session.WaitFor("Saved!");
    session.Send("[");
    session.Send("D");
    session.Send("Q");
    const bool closed = session.WaitFor("File Closed.");
    const SpawnReport report = session.Finish();
    if (!closed || !report.complete || report.status != 0) {
      state.SkipWithError("the session did not end");
      break;
    }
    peak_kib = report.peak_kib;
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak_kib);
}
BENCHMARK(BM_PeakMemoryOfASession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
