// The key's path: the CPU time the editor takes for one step ("]" on a menu
// of three options), from the key to the last byte of its redraw, on a
// pseudo-terminal, beside the least a program does for it
// (bench/key_step_loop.c: poll, read, pread and one write of as many bytes).
// Each program's CPU time comes from the spawner; a run with the steps less
// one without them is what the steps took.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"
#include "pty_program.h"

namespace {

constexpr std::string_view kPrompt = "Filename to load [8 characters max] : ";
constexpr int kRecords = 3;
constexpr int kTimedSteps = 1000;
// Steps before the timed ones: the first round learns each step's bytes,
// the second is the one the timed steps repeat.
constexpr int kCalibrationSteps = 2 * kRecords;

// The menu file of three typical options in `directory`; its path.
std::string WriteMenu(const std::string& directory) {
  const std::string path = directory + "/BENCH.SWL";
  std::ofstream out(path, std::ios::binary);
  const char* texts[kRecords] = {"Read the message bases", "Download from the file areas",
                                 "Log off"};
  for (int n = 0; n < kRecords; ++n) {
    MenuOption option;
    option.X = 10;
    option.Y = static_cast<int16_t>(3 + n);
    option.OptionText.Assign(texts[n]);
    option.ActiveColor = 14;
    option.InactiveColor = 7;
    option.CmdKey.Assign(std::string(1, "MFG"[n]));
    std::array<uint8_t, kMenuOptionSize> bytes;
    EncodeMenuOption(option, bytes);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return path;
}

// How one program ran: its CPU time, and the bytes of each step of the
// second round. cpu_microseconds < 0: it did not run as it should.
struct StepRun {
  int64_t cpu_microseconds = -1;
  std::vector<size_t> step_bytes;
};

// Sends "]" `steps` times after the calibration, each once the answer to the
// one before has come whole, then "Q". `step_bytes` empty: the calibration
// learns them, each step's answer being what comes before a quiet 30 ms.
StepRun Steps(PtyProgram& program, int steps, std::vector<size_t> step_bytes,
              std::string_view farewell) {
  StepRun run;
  const bool learn = step_bytes.empty();
  for (int step = 0; step < kCalibrationSteps + steps; ++step) {
    const size_t before = program.Received().size();
    program.Send("]");
    if (learn && step < kCalibrationSteps) {
      program.ReadUntilQuiet(30);
      if (step >= kRecords) step_bytes.push_back(program.Received().size() - before);
      continue;
    }
    if (!program.WaitForBytes(before + step_bytes[step % kRecords])) return run;
  }
  program.Send("Q");
  if (!farewell.empty() && !program.WaitFor(farewell)) return run;
  const SpawnReport report = program.Finish();
  if (!report.complete || report.status != 0) return run;
  run.cpu_microseconds = report.cpu_microseconds;
  run.step_bytes = step_bytes;
  return run;
}

StepRun EditorSteps(const std::string& directory, int steps) {
  PtyProgram editor({SWLEDIT_BINARY_PATH}, directory);
  if (!editor.WaitFor(kPrompt)) return {};
  editor.Send("BENCH\r");
  if (!editor.WaitFor("(Q)uit")) return {};
  editor.ReadUntilQuiet(30);
  return Steps(editor, steps, {}, "File Closed.");
}

StepRun LoopSteps(const std::string& directory, const std::string& menu, int steps,
                  const std::vector<size_t>& step_bytes) {
  std::vector<std::string> arguments = {SWLEDIT_KEY_STEP_LOOP_PATH, menu, std::to_string(kRecords)};
  for (const size_t bytes : step_bytes) arguments.push_back(std::to_string(bytes));
  PtyProgram loop(arguments, directory);
  if (!loop.WaitFor("ready")) return {};
  return Steps(loop, steps, step_bytes, "");
}

// The CPU time per step, in microseconds, of the editor (the benchmark's
// time) and of the loop, and the editor's as a multiple of the loop's.
void BM_KeyPathStep(benchmark::State& state) {
  const ScratchDirectory directory;
  const std::string menu = WriteMenu(directory.Path());
  double editor_microseconds = 0;
  double loop_microseconds = 0;
  for (auto _ : state) {
    const StepRun editor_without = EditorSteps(directory.Path(), 0);
    const StepRun editor_with = EditorSteps(directory.Path(), kTimedSteps);
    if (editor_without.cpu_microseconds < 0 || editor_with.cpu_microseconds < 0 ||
        editor_with.step_bytes != editor_without.step_bytes) {
      state.SkipWithError("the editor did not step");
      break;
    }
    const StepRun loop_without = LoopSteps(directory.Path(), menu, 0, editor_with.step_bytes);
    const StepRun loop_with =
        LoopSteps(directory.Path(), menu, kTimedSteps, editor_with.step_bytes);
    if (loop_without.cpu_microseconds < 0 || loop_with.cpu_microseconds < 0) {
      state.SkipWithError("the loop did not step");
      break;
    }
    const double editor_step =
        static_cast<double>(editor_with.cpu_microseconds - editor_without.cpu_microseconds) /
        kTimedSteps;
    const double loop_step =
        static_cast<double>(loop_with.cpu_microseconds - loop_without.cpu_microseconds) /
        kTimedSteps;
    state.SetIterationTime(editor_step * 1e-6);
    editor_microseconds += editor_step;
    loop_microseconds += loop_step;
    for (size_t n = 0; n < editor_with.step_bytes.size(); ++n) {
      state.counters["step" + std::to_string(n) + "_bytes"] =
          static_cast<double>(editor_with.step_bytes[n]);
    }
  }
  state.counters["editor_us"] =
      benchmark::Counter(editor_microseconds, benchmark::Counter::kAvgIterations);
  state.counters["loop_us"] =
      benchmark::Counter(loop_microseconds, benchmark::Counter::kAvgIterations);
  state.counters["times_loop"] =
      loop_microseconds > 0 ? editor_microseconds / loop_microseconds : 0;
}
BENCHMARK(BM_KeyPathStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

}  // namespace
