// What one turn of the command loop costs: bytes sent to the terminal and
// CPU time, measured through the console over an in-memory terminal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "editor/move_options.h"
#include "editor/show_command_list.h"
#include "editor/show_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console.h"
#include "services/record_file.h"
#include "services/screen_model.h"
#include "support/console_testing.h"

namespace {

// A typical option: a short text, a one-letter command, small numbers.
MenuOption TypicalOption(int n) {
  MenuOption option;
  option.X = static_cast<int16_t>(10 + n % 50);
  option.Y = static_cast<int16_t>(3 + n % 20);
  option.OptionText.Assign("Read the message bases " + std::to_string(n));
  option.ActiveColor = static_cast<uint8_t>(14 + n % 2);
  option.InactiveColor = 7;
  option.CmdKey.Assign("M" + std::to_string(n % 10));
  return option;
}

// A menu file of `records` typical options in a directory of its own,
// opened as the editor's MenuFile at record 0.
class MenuFixture {
 public:
  explicit MenuFixture(int records) {
    std::string pattern = (std::filesystem::temp_directory_path() / "swledit-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    const std::string path = directory_ + "/BENCH.SWL";
    std::ofstream out(path, std::ios::binary);
    std::array<uint8_t, kMenuOptionSize> bytes;
    for (int n = 0; n < records; ++n) {
      EncodeMenuOption(TypicalOption(n), bytes);
      out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    out.close();
    AssignFileName(MenuFile, path);
    OpenRecordFile(MenuFile, kMenuOptionSize);
    ReadMenuOption(MenuFile, CurrentOption);
    SeekRecord(MenuFile, 0);
  }
  ~MenuFixture() {
    CloseRecordFile(MenuFile);
    std::filesystem::remove_all(directory_);
  }

 private:
  std::string directory_;
};

// One turn as the command loop runs it; the key wait brings the terminal up
// to date, which is what is measured.
void CommandLoopTurn() {
  ClearScreen();
  ShowCurrentOption();
  ShowCommandList();
  FeedTestKeyboard("x");
  benchmark::DoNotOptimize(ReadKeystroke());
}

void BM_FirstFullScreen(benchmark::State& state) {
  MenuFixture menu(1);
  size_t bytes = 0;
  for (auto _ : state) {
    OpenTestConsole(80, 25, "");
    CommandLoopTurn();
    bytes = TakeTestTerminalOutput().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFullScreen);

// A key that only redraws: one whole turn of the command loop, on a terminal
// of 80 x 25 and on one as large as the screen model takes.
void BM_UnchangedRedraw(benchmark::State& state) {
  MenuFixture menu(1);
  OpenTestConsole(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), "");
  CommandLoopTurn();
  TakeTestTerminalOutput();
  size_t bytes = 0;
  for (auto _ : state) {
    CommandLoopTurn();
    bytes = TakeTestTerminalOutput().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UnchangedRedraw)
    ->Args({kDefaultColumns, kDefaultRows})
    ->Args({kMaxColumns, kMaxRows});

// "]" on a file of 32,767 records: from record 0, from the middle, and the
// wrap from the last record to the first.
void BM_StepForward(benchmark::State& state) {
  MenuFixture menu(32767);
  const int32_t start = static_cast<int32_t>(state.range(0));
  OpenTestConsole(80, 25, "");
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SeekRecord(MenuFile, start);
    ReadMenuOption(MenuFile, CurrentOption);
    SeekRecord(MenuFile, start);
    CommandLoopTurn();
    TakeTestTerminalOutput();
    state.ResumeTiming();
    NextOption();
    CommandLoopTurn();
    bytes = TakeTestTerminalOutput().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StepForward)->Arg(0)->Arg(16383)->Arg(32766);

}  // namespace
