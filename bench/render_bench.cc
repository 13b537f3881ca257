// Bytes the renderer sends for the command loop's screen: the first paint,
// an unchanged redraw, and a redraw after the option's values changed, to
// xterm-256color and to the Linux console. Reported as the counter "bytes",
// beside "floor", the fewest the renderer's cost model allows, and
// "allocations", the heap allocations of one render.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "allocation_count.h"
#include "services/console_logic/renderer.h"
#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"

namespace {

struct OptionValues {
  int record;
  int x;
  int y;
  int active_color;
  int inactive_color;
  std::string_view command_key;
  std::string_view text;
};

constexpr std::string_view kDefaultText = "Delete Me After Inserting another command!!";
constexpr OptionValues kFirstOption = {0, 0, 0, 0, 0, "", kDefaultText};
// The same record after its X, Y, colours and command key were edited.
constexpr OptionValues kChangedOption = {0, 12, 7, 14, 3, "G", kDefaultText};

void WriteLine(ScreenModel& screen, std::string_view text) {
  for (char character : text) {
    screen.Write(static_cast<uint8_t>(character));
  }
  screen.EndLine();
}

// The command loop's screen: twelve lines of the option in light cyan, then
// the five command lines in blue.
void WriteEditorScreen(ScreenModel& screen, const OptionValues& option) {
  screen.Clear();
  screen.SetForeground(11);
  WriteLine(screen, "Command #" + std::to_string(option.record));
  WriteLine(screen, "");
  WriteLine(screen, "X - " + std::to_string(option.x));
  WriteLine(screen, "Y - " + std::to_string(option.y));
  WriteLine(screen, "");
  WriteLine(screen, "Active   Color : " + std::to_string(option.active_color));
  WriteLine(screen, "INActive Color : " + std::to_string(option.inactive_color));
  WriteLine(screen, "");
  WriteLine(screen, "CMDKEY to Execute if Selected : \"" + std::string(option.command_key) + "\"");
  WriteLine(screen, "MString (optional)            : \"\"");
  WriteLine(screen, "Option says...                : \"" + std::string(option.text) + "\"");
  WriteLine(screen, "");
  screen.SetForeground(1);
  for (std::string_view line :
       {"(I)nsert an option", "(D)elete CURRENT Item", "(]) Go FORWARD one item number",
        "([) Go BACKWARD one item number", "(Q)uit"}) {
    WriteLine(screen, line);
  }
}

void BM_RenderFirstScreen(benchmark::State& state, const char* term) {
  const TerminalCapabilities capabilities = LoadTerminalCapabilities(term, true);
  ScreenModel screen;
  WriteEditorScreen(screen, kFirstOption);
  size_t bytes = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    Renderer renderer(capabilities);
    const uint64_t allocated = AllocationCount();
    bytes = renderer.Render(screen).size();
    benchmark::DoNotOptimize(bytes);
    allocations = AllocationCount() - allocated;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["floor"] = static_cast<double>(Renderer(capabilities).FewestBytes(screen));
}
BENCHMARK_CAPTURE(BM_RenderFirstScreen, xterm, "xterm-256color");
BENCHMARK_CAPTURE(BM_RenderFirstScreen, linux, "linux");

// Renders `before`, then measures the render of `after` written over it the
// way the command loop does: cleared and written again.
void MeasureRedraw(benchmark::State& state, const char* term, const OptionValues& before,
                   const OptionValues& after) {
  const TerminalCapabilities capabilities = LoadTerminalCapabilities(term, true);
  ScreenModel screen;
  size_t bytes = 0;
  size_t floor = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Renderer renderer(capabilities);
    WriteEditorScreen(screen, before);
    renderer.Render(screen);
    WriteEditorScreen(screen, after);
    floor = renderer.FewestBytes(screen);
    const uint64_t allocated = AllocationCount();
    state.ResumeTiming();
    bytes = renderer.Render(screen).size();
    benchmark::DoNotOptimize(bytes);
    allocations = AllocationCount() - allocated;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["floor"] = static_cast<double>(floor);
  state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_RenderUnchangedRedraw(benchmark::State& state, const char* term) {
  MeasureRedraw(state, term, kFirstOption, kFirstOption);
}
BENCHMARK_CAPTURE(BM_RenderUnchangedRedraw, xterm, "xterm-256color");
BENCHMARK_CAPTURE(BM_RenderUnchangedRedraw, linux, "linux");

void BM_RenderOptionValuesChanged(benchmark::State& state, const char* term) {
  MeasureRedraw(state, term, kFirstOption, kChangedOption);
}
BENCHMARK_CAPTURE(BM_RenderOptionValuesChanged, xterm, "xterm-256color");
BENCHMARK_CAPTURE(BM_RenderOptionValuesChanged, linux, "linux");

}  // namespace
