#include "support/console_testing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include "services/console/console.h"
#include "services/console/console_device.h"
#include "services/console_logic/renderer.h"
#include "services/console_logic/terminal_capabilities.h"

namespace {

// How a key wait ends the run where the script is used up: it unwinds the
// run back to RunUntilTheKeysRunOut, and a test body that meets it elsewhere
// fails with its message.
class KeyScriptUsedUp : public std::runtime_error {
 public:
  KeyScriptUsedUp()
      : std::runtime_error("swledit test console: the keyboard script ran out at a key wait") {}
};

// The in-memory terminal: what it has been sent and what its keyboard has
// still to send. It outlives each console opened on it.
struct TestTerminal {
  std::string output;
  std::string keyboard;
  size_t keyboard_read = 0;  // Bytes of `keyboard` already read.
  bool input_came = false;   // Bytes were fed since the last read.
  int resize_columns = 0;    // A size the next look at the terminal takes; 0 none.
  int resize_rows = 0;
  // A console closes to make way for the next, and what it sends is dropped.
  bool output_dropped = false;
  bool writes_fail = false;  // Every present fails.
  // The screen model of the console opened last.
  const ScreenModel* screen = nullptr;
};

TestTerminal& Terminal() {
  static TestTerminal terminal;
  return terminal;
}

class TestDevice final : public ConsoleDevice {
 public:
  TestDevice(int columns, int rows)
      : columns_(columns), rows_(rows), renderer_(AnsiFallbackCapabilities(true)) {
    renderer_.SetTerminalRows(rows);
  }

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }

  bool TakeTerminalChanges() override {
    TestTerminal& terminal = Terminal();
    if (terminal.resize_columns == 0) return false;
    columns_ = std::exchange(terminal.resize_columns, 0);
    rows_ = std::exchange(terminal.resize_rows, 0);
    renderer_.SetTerminalRows(rows_);
    renderer_.Invalidate();
    return true;
  }

  KeyDecoder::Options KeyOptions() const override {
    return {.utf8 = true, .key_strings = renderer_.Capabilities().key_strings};
  }

  bool Present(const ScreenModel& screen) override {
    TestTerminal& terminal = Terminal();
    if (terminal.writes_fail) return false;
    terminal.output += renderer_.Render(screen);
    return true;
  }

  int ReadInput(uint8_t* buffer, int capacity, int timeout_milliseconds) override {
    TestTerminal& terminal = Terminal();
    terminal.input_came = false;
    const std::string_view left =
        std::string_view(terminal.keyboard).substr(terminal.keyboard_read);
    if (left.empty()) {
      // Waiting for the rest of a sequence: the script has nothing more, so
      // the time runs out.
      if (timeout_milliseconds >= 0) return 0;
      throw KeyScriptUsedUp();
    }
    const size_t count = std::min(left.size(), static_cast<size_t>(capacity));
    std::copy_n(left.begin(), count, buffer);
    terminal.keyboard_read += count;
    return static_cast<int>(count);
  }

  bool KeyboardLookDue() override { return std::exchange(Terminal().input_came, false); }

  int Sleep(int) override { return 0; }

  void FlushInput() override {
    TestTerminal& terminal = Terminal();
    terminal.keyboard_read = terminal.keyboard.size();
  }

  ConsoleStop PendingStop() const override { return ConsoleStop::kNone; }

  void Close(const ScreenModel& screen) override {
    TestTerminal& terminal = Terminal();
    // Not built at all: a whole screen's render for nobody.
    if (terminal.output_dropped) return;
    terminal.output += renderer_.Render(screen);
    terminal.output += renderer_.LastLineTail(screen);
    terminal.output += ResetBytes(renderer_.Capabilities());
  }

 private:
  int columns_;
  int rows_;
  Renderer renderer_;
};

}  // namespace

void OpenTestConsole(int columns, int rows, std::string_view keyboard) {
  // What closing an earlier console sends belongs to no test.
  Terminal().output_dropped = true;
  const ScreenModel& screen = OpenConsoleOn(std::make_unique<TestDevice>(columns, rows));
  Terminal() = TestTerminal{.output = {}, .keyboard = std::string(keyboard), .screen = &screen};
}

bool RunUntilTheKeysRunOut(const std::function<void()>& run) {
  try {
    run();
  } catch (const KeyScriptUsedUp&) {
    return true;
  }
  return false;
}

void FeedTestKeyboard(std::string_view bytes) {
  Terminal().keyboard += bytes;
  Terminal().input_came = true;
}

void ResizeTestTerminal(int columns, int rows) {
  Terminal().resize_columns = columns;
  Terminal().resize_rows = rows;
}

void FailTestTerminalWrites() { Terminal().writes_fail = true; }

std::string TakeTestTerminalOutput() { return std::exchange(Terminal().output, {}); }

const ScreenModel& ConsoleScreen() {
  const ScreenModel* screen = Terminal().screen;
  if (screen == nullptr) {
    std::fputs("swledit test console: the screen read before any test console opened\n", stderr);
    std::abort();
  }
  return *screen;
}

void WriteString(ScreenModel& screen, std::string_view text) {
  for (const char character : text) screen.Write(static_cast<uint8_t>(character));
}
