// swlmenu on a whole menu at the largest size, 32,767 records: the real
// binary run as a script runs it, for show, export and preview as SVG
// (standard output to /dev/null) and import (a new set replacing an existing file, flushed to
// the disk). Two menus: typical options (short ASCII strings), and every
// string full to its capacity with bytes of every value, the most text a
// record can make (/1). Reports records per second and the peak resident
// memory of the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"

namespace {

constexpr int32_t kRecords = 32767;

// The record `n` of a menu of typical options, or of full strings.
MenuOption Record(int32_t n, bool full) {
  MenuOption option;
  option.X = static_cast<int16_t>(n);
  option.Y = static_cast<int16_t>(-n);
  option.ActiveColor = static_cast<uint8_t>(n);
  option.InactiveColor = static_cast<uint8_t>(n >> 8);
  if (!full) {
    option.OptionText.Assign("Read the message bases " + std::to_string(n));
    option.CmdKey.Assign("M" + std::to_string(n % 10));
    option.MString.Assign("bases.cfg");
    return option;
  }
  std::array<uint8_t, 255> text;
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(n + i);
  option.OptionText.Assign(text);
  option.CmdKey.Assign(std::span(text).subspan(7, 2));
  option.MString.Assign(std::span(text).subspan(100, 60));
  return option;
}

// A directory of its own holding, for each kind of menu, MENU-K.SWL and,
// exported from it, menu-K.json.
class SwlmenuFixture {
 public:
  SwlmenuFixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "swlmenu-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    for (const int full : {0, 1}) {
      const std::string menu = MenuName(full);
      const int output = open((directory_ / menu).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      std::array<uint8_t, kMenuOptionSize> bytes;
      for (int32_t n = 0; n < kRecords; ++n) {
        EncodeMenuOption(Record(n, full != 0), bytes);
        if (write(output, bytes.data(), bytes.size()) != kMenuOptionSize) std::abort();
      }
      close(output);
      Run({"export", menu}, TextName(full).c_str());
    }
  }
  ~SwlmenuFixture() { std::filesystem::remove_all(directory_); }

  static std::string MenuName(int64_t full) { return "MENU-" + std::to_string(full) + ".SWL"; }
  static std::string TextName(int64_t full) { return "menu-" + std::to_string(full) + ".json"; }

  // Runs swlmenu with `arguments` in the directory, standard output to
  // `output` there (or /dev/null); the peak resident memory in KiB.
  long Run(const std::vector<std::string>& arguments, const char* output = "/dev/null") {
    std::vector<const char*> argv = {SWLMENU_BINARY_PATH};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(127);
      const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
      execv(argv[0], const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return usage.ru_maxrss;
  }

 private:
  std::filesystem::path directory_;
};

SwlmenuFixture& Fixture() {
  static SwlmenuFixture fixture;
  return fixture;
}

// Runs the command `arguments` gives on the menu of the benchmark's kind.
template <typename Arguments>
void RunCommand(benchmark::State& state, Arguments arguments) {
  SwlmenuFixture& fixture = Fixture();
  const std::vector<std::string> command =
      arguments(SwlmenuFixture::MenuName(state.range(0)), SwlmenuFixture::TextName(state.range(0)));
  long peak_kib = 0;
  for (auto _ : state) peak_kib = fixture.Run(command);
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["peak_rss_kib"] = static_cast<double>(peak_kib);
}

void BM_SwlmenuShow32767Records(benchmark::State& state) {
  RunCommand(state, [](const std::string& menu, const std::string&) {
    return std::vector<std::string>{"show", menu};
  });
}
BENCHMARK(BM_SwlmenuShow32767Records)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SwlmenuExport32767Records(benchmark::State& state) {
  RunCommand(state, [](const std::string& menu, const std::string&) {
    return std::vector<std::string>{"export", menu};
  });
}
BENCHMARK(BM_SwlmenuExport32767Records)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The records' places run from X 0, Y 0 to X 32766, Y -32766: all but the
// first are off the screen (with full strings the first too, running past
// the last column), so the picture's caption lists 32,766 or 32,767 options.
void BM_SwlmenuPreviewSvg32767Records(benchmark::State& state) {
  RunCommand(state, [](const std::string& menu, const std::string&) {
    return std::vector<std::string>{"preview", "--svg", menu};
  });
}
BENCHMARK(BM_SwlmenuPreviewSvg32767Records)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SwlmenuImport32767Records(benchmark::State& state) {
  RunCommand(state, [](const std::string& menu, const std::string& text) {
    return std::vector<std::string>{"import", text, menu};
  });
}
BENCHMARK(BM_SwlmenuImport32767Records)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
