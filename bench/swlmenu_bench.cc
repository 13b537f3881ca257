// swlmenu on a whole menu at the largest size, 32,767 records: the real
// binary run as a script runs it, for show, export and preview as SVG
// (standard output to /dev/null), import (a new set replacing an existing
// file, flushed to the disk) and check. Two menus: typical options (short
// ASCII strings), and every string full to its capacity with bytes of every
// value, the most text a record can make (/1); check also takes typical
// options laid over the host's screen cell after cell, so nearly every one
// covers others and shares its key (/2). Reports records per second and the
// peak resident memory of the run.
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

// The kinds of menu.
constexpr int kTypical = 0;
constexpr int kFull = 1;
constexpr int kOnTheScreen = 2;

// The record `n` of a menu of the kind `kind`.
MenuOption Record(int32_t n, int kind) {
  MenuOption option;
  option.X = static_cast<int16_t>(kind == kOnTheScreen ? n % 80 : n);
  option.Y = static_cast<int16_t>(kind == kOnTheScreen ? n / 80 % 25 : -n);
  option.ActiveColor = static_cast<uint8_t>(n);
  option.InactiveColor = static_cast<uint8_t>(n >> 8);
  if (kind != kFull) {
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
    for (const int kind : {kTypical, kFull, kOnTheScreen}) {
      const std::string menu = MenuName(kind);
      const int output = open((directory_ / menu).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      std::array<uint8_t, kMenuOptionSize> bytes;
      for (int32_t n = 0; n < kRecords; ++n) {
        EncodeMenuOption(Record(n, kind), bytes);
        if (write(output, bytes.data(), bytes.size()) != kMenuOptionSize) std::abort();
      }
      close(output);
      Run({"export", menu}, TextName(kind).c_str());
    }
  }
  ~SwlmenuFixture() { std::filesystem::remove_all(directory_); }

  static std::string MenuName(int64_t kind) { return "MENU-" + std::to_string(kind) + ".SWL"; }
  static std::string TextName(int64_t kind) { return "menu-" + std::to_string(kind) + ".json"; }

  // Runs swlmenu with `arguments` in the directory, standard output to
  // `output` there (or /dev/null); the peak resident memory in KiB. The run
  // ends with status 0, or with check's status for findings where
  // `findings_allowed`.
  long Run(const std::vector<std::string>& arguments, const char* output = "/dev/null",
           bool findings_allowed = false) {
    std::vector<const char*> argv = {SWLMENU_BINARY_PATH};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(127);
      const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
      // check's count of its findings, on standard error, is the same each run.
      if (findings_allowed && dup2(out, STDERR_FILENO) < 0) _exit(127);
      execv(argv[0], const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    const bool findings = findings_allowed && WIFEXITED(status) && WEXITSTATUS(status) == 1;
    if (!findings && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) std::abort();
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
void RunCommand(benchmark::State& state, Arguments arguments, bool findings_allowed = false) {
  SwlmenuFixture& fixture = Fixture();
  const std::vector<std::string> command =
      arguments(SwlmenuFixture::MenuName(state.range(0)), SwlmenuFixture::TextName(state.range(0)));
  long peak_kib = 0;
  for (auto _ : state) peak_kib = fixture.Run(command, "/dev/null", findings_allowed);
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

// Every rule, the layout's included, each finding written out.
void BM_SwlmenuCheck32767Records(benchmark::State& state) {
  RunCommand(
      state,
      [](const std::string& menu, const std::string&) {
        return std::vector<std::string>{"check", menu};
      },
      /*findings_allowed=*/true);
}
BENCHMARK(BM_SwlmenuCheck32767Records)
    ->DenseRange(kTypical, kOnTheScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
