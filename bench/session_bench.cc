// A whole session of the real editor on a pseudo-terminal: the time from
// start to the file-name prompt, beside coreutils echo writing the same
// bytes, and the peak resident memory of a run. Every program is started by
// the small spawner (bench/pty_spawner.c), which times the spawn and
// measures the program's memory.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "pty_program.h"

namespace {

constexpr std::string_view kPrompt = "Filename to load [8 characters max] : ";
constexpr char kEcho[] = "/bin/echo";
constexpr char kBreak[] = "\x1c";  // Ctrl-Break ends the run.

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
