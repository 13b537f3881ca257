// What one turn of the command loop costs: bytes sent to the terminal and
// CPU time, measured through the console over an in-memory terminal. The
// counter "bytes" is what the console sends (ANSI/xterm sequences); beside
// it, what xterm-256color and the Linux console are sent for the same
// screens, each with its floor (TerminalFigures).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "editor/move_options.h"
#include "editor/show_command_list.h"
#include "editor/show_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console/console.h"
#include "services/console_logic/renderer.h"
#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"
#include "services/record_files/record_file.h"
#include "support/console_testing.h"

namespace {

// The bytes one update sends to each terminal the figures are given for,
// beside its floor: the fewest bytes the renderer's cost model allows for it
// (Renderer::FewestBytes). Each terminal has a renderer of its own that
// follows the same screens.
class TerminalFigures {
 public:
  // Brings every terminal up to date with `screen`, unmeasured.
  void Follow(const ScreenModel& screen) {
    for (Terminal& terminal : terminals_) terminal.renderer.Render(screen);
  }
  // Brings every terminal up to date with `screen`, keeping the bytes sent
  // and the floor.
  void Measure(const ScreenModel& screen) {
    for (Terminal& terminal : terminals_) {
      terminal.floor = terminal.renderer.FewestBytes(screen);
      terminal.bytes = terminal.renderer.Render(screen).size();
    }
  }
  // The last measure as counters NAME_bytes and NAME_floor.
  void Report(benchmark::State& state) const {
    for (const Terminal& terminal : terminals_) {
      state.counters[terminal.name + "_bytes"] = static_cast<double>(terminal.bytes);
      state.counters[terminal.name + "_floor"] = static_cast<double>(terminal.floor);
    }
  }

 private:
  struct Terminal {
    std::string name;
    Renderer renderer;
    size_t bytes = 0;
    size_t floor = 0;
  };
  std::vector<Terminal> terminals_ = {
      {"xterm", Renderer(LoadTerminalCapabilities("xterm-256color", true))},
      {"linux", Renderer(LoadTerminalCapabilities("linux", true))}};
};

// A typical option of a long menu: a short text, a one-letter command, small
// numbers, each a little different from the one before.
MenuOption NumberedOption(int n) {
  MenuOption option;
  option.X = static_cast<int16_t>(10 + n % 50);
  option.Y = static_cast<int16_t>(3 + n % 20);
  option.OptionText.Assign("Read the message bases " + std::to_string(n));
  option.ActiveColor = static_cast<uint8_t>(14 + n % 2);
  option.InactiveColor = 7;
  option.CmdKey.Assign("M" + std::to_string(n % 10));
  return option;
}

// Three typical options of a small menu: texts, commands and strings of
// their own.
MenuOption OneOfThreeOptions(int n) {
  struct Values {
    int x;
    int y;
    const char* text;
    int active_color;
    int inactive_color;
    const char* command_key;
    const char* m_string;
  };
  // clang-format off
  constexpr Values kOptions[3] = {
      {10, 3, "Read the message bases", 14, 7, "M", ""},
      {10, 4, "Download from the file areas", 14, 7, "F", "files"},
      {10, 5, "Log off", 12, 4, "G", "Goodbye!"},
  };
  // clang-format on
  const Values& values = kOptions[n % 3];
  MenuOption option;
  option.X = static_cast<int16_t>(values.x);
  option.Y = static_cast<int16_t>(values.y);
  option.OptionText.Assign(values.text);
  option.ActiveColor = static_cast<uint8_t>(values.active_color);
  option.InactiveColor = static_cast<uint8_t>(values.inactive_color);
  option.CmdKey.Assign(values.command_key);
  option.MString.Assign(values.m_string);
  return option;
}

// The menu file for a benchmark argument of so many records: three of their
// own, or more in a row.
MenuOption OptionOfMenu(int records, int n) {
  return records == 3 ? OneOfThreeOptions(n) : NumberedOption(n);
}

// A menu file of `records` typical options in a directory of its own,
// opened as the editor's MenuFile at record 0.
class MenuFixture {
 public:
  explicit MenuFixture(int records) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "swledit-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    const std::string path = directory_ + "/BENCH.SWL";
    std::ofstream out(path, std::ios::binary);
    std::array<uint8_t, kMenuOptionSize> bytes;
    for (int n = 0; n < records; ++n) {
      EncodeMenuOption(OptionOfMenu(records, n), bytes);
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

// The first command screen of the three-option menu, on a terminal of
// unknown content.
void BM_FirstFullScreen(benchmark::State& state) {
  MenuFixture menu(3);
  size_t bytes = 0;
  for (auto _ : state) {
    OpenTestConsole(80, 25, "");
    CommandLoopTurn();
    bytes = TakeTestTerminalOutput().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  TerminalFigures figures;
  figures.Measure(ConsoleScreen());
  figures.Report(state);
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
BENCHMARK(BM_UnchangedRedraw)->Args({kDefaultColumns, kDefaultRows})->Args({kMaxColumns, kMaxRows});

// "]" on the three-option menu (0 to 1, 1 to 2, the wrap from 2 to 0) and on
// a file of 32,767 records (from record 0, from the middle, the wrap from the
// last record to the first). Arguments: the records, the record stepped from.
void BM_StepForward(benchmark::State& state) {
  MenuFixture menu(static_cast<int>(state.range(0)));
  const auto start = static_cast<int32_t>(state.range(1));
  OpenTestConsole(80, 25, "");
  TerminalFigures figures;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SeekRecord(MenuFile, start);
    ReadMenuOption(MenuFile, CurrentOption);
    SeekRecord(MenuFile, start);
    CommandLoopTurn();
    TakeTestTerminalOutput();
    figures.Follow(ConsoleScreen());
    state.ResumeTiming();
    NextOption();
    CommandLoopTurn();
    bytes = TakeTestTerminalOutput().size();
    state.PauseTiming();
    figures.Measure(ConsoleScreen());
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  figures.Report(state);
}
BENCHMARK(BM_StepForward)
    ->ArgNames({"records", "from"})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({32767, 0})
    ->Args({32767, 16383})
    ->Args({32767, 32766});

}  // namespace
