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
#include "support/editor_texts.h"
#include "support/menu_fixture.h"

namespace {

const FixtureRecord kFirstOption = {.x = 0,
                                    .y = 0,
                                    .option_text = std::string(kDefaultOptionText),
                                    .active_color = 0,
                                    .inactive_color = 0,
                                    .cmd_key = "",
                                    .m_string = ""};
// The same record after its X, Y, colours and command key were edited.
const FixtureRecord kChangedOption = {.x = 12,
                                      .y = 7,
                                      .option_text = std::string(kDefaultOptionText),
                                      .active_color = 14,
                                      .inactive_color = 3,
                                      .cmd_key = "G",
                                      .m_string = ""};

void WriteLine(ScreenModel& screen, std::string_view text) {
  for (char character : text) {
    screen.Write(static_cast<uint8_t>(character));
  }
  screen.EndLine();
}

// The command loop's screen of record 0: the option's rows in light cyan,
// then the command lines in blue.
void WriteEditorScreen(ScreenModel& screen, const FixtureRecord& option) {
  screen.Clear();
  screen.SetForeground(11);
  for (const std::string& row : OptionRows(0, option)) WriteLine(screen, row);
  screen.SetForeground(1);
  for (const std::string& line : kMenuLines) WriteLine(screen, line);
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
void MeasureRedraw(benchmark::State& state, const char* term, const FixtureRecord& before,
                   const FixtureRecord& after) {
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
