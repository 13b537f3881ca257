// A whole session of the real editor on a pseudo-terminal: the time from
// start to the file-name prompt, and the peak resident memory of a run.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The editor, started on its own pseudo-terminal in a scratch directory.
class Session {
 public:
  Session() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swledit-session-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    winsize size = {};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      execl(SWLEDIT_BINARY_PATH, "swledit", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Session() {
    close(master_);
    std::filesystem::remove_all(directory_);
  }

  // Reads the terminal until `text` has come; false on a 10 s time-out.
  bool WaitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd descriptor = {master_, POLLIN, 0};
      if (poll(&descriptor, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) return false;
      received_.append(buffer, static_cast<size_t>(count));
    }
    return true;
  }

  void Send(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  }

  // Waits for the end; the peak resident memory in KiB.
  long PeakMemoryKib() {
    int status = 0;
    rusage usage = {};
    wait4(pid_, &status, 0, &usage);
    return usage.ru_maxrss;
  }

 private:
  std::string directory_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::string received_;
};

void BM_StartToFileNamePrompt(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    if (!session.WaitFor("Filename to load")) state.SkipWithError("no prompt");
    state.PauseTiming();
    session.Send("\x1c");  // Ctrl-Break ends the run.
    session.PeakMemoryKib();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFileNamePrompt)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open a new file, step, append an option, delete it, quit.
void BM_PeakMemoryOfASession(benchmark::State& state) {
  long peak_kib = 0;
  for (auto _ : state) {
    Session session;
    session.WaitFor("Filename to load");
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
    session.WaitFor("File Closed.");
    peak_kib = session.PeakMemoryKib();
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak_kib);
}
BENCHMARK(BM_PeakMemoryOfASession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
