#include "services/console/console.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "services/console/console_device.h"
#include "services/console/tty_device.h"
#include "services/console_logic/key_decoder.h"
#include "services/console_logic/line_editor.h"
#include "services/console_logic/number_reader.h"
#include "services/failure/io_error.h"
#include "services/failure/program_end.h"

namespace {

// Ctrl-\ as the terminal sends it: Ctrl-Break.
constexpr uint8_t kBreakKey = 0x1C;

// The console's whole state.
struct Console {
  std::unique_ptr<ConsoleDevice> device;  // Null while closed.
  ScreenModel screen;
  KeyDecoder decoder;
  // The scan code the next ReadKeystroke returns at once, after a 0.
  std::optional<uint8_t> pending_scan_code;
  // Ctrl-\ has been read from the keyboard.
  bool break_typed = false;
  // The last typed line, full length, for Ctrl-D and Ctrl-F.
  std::array<uint8_t, kMaxLineLength> previous_line{};
  int previous_length = 0;
};

// The console's one instance.
Console& TheConsole() {
  static Console console;
  return console;
}

ConsoleDevice& Device() {
  ConsoleDevice* device = TheConsole().device.get();
  if (device == nullptr) {
    // A key wait or pause with no terminal to wait on is a fault of the
    // program itself, so it aborts.
    std::fputs("swledit: console used while closed\n", stderr);
    std::abort();
  }
  return *device;
}

// Takes in a stop from outside or a resize; the screen model follows the
// terminal's new size. True when the size changed.
bool CatchUpWithTerminal(Console& console) {
  if (!console.device->TakeTerminalChanges()) return false;
  console.screen.Resize(console.device->Columns(), console.device->Rows());
  return true;
}

// Sends the screen model as it is to the terminal. A terminal that fails to
// take it ends the program here, at a check site of the console's own.
void PresentScreen(Console& console) {
  if (console.device->Present(console.screen)) return;
  SetIoError(kIoGeneralFailure);
  CheckIoError(CheckSite::kConsoleShowScreen);
}

// Brings the terminal up to date; only while the console is open.
void Present() {
  Console& console = TheConsole();
  CatchUpWithTerminal(console);
  PresentScreen(console);
}

// Takes keyboard bytes into the key queue. A Ctrl-\ among them is Ctrl-Break:
// it is noted, and what follows it is dropped, as the break empties the
// queue anyway.
void TakeTypedBytes(Console& console, std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) {
    if (byte == kBreakKey) {
      console.break_typed = true;
      return;
    }
    console.decoder.Feed(byte);
  }
}

// Acts on a stop that a signal or Ctrl-\ asked for: called at every key wait
// and screen write. Returns only where there is none. Writes made while the
// console is closed only change the screen model.
void ActOnStop() {
  Console& console = TheConsole();
  if (console.device == nullptr) return;
  ConsoleStop stop = console.device->PendingStop();
  // A hangup outranks a typed Ctrl-\: a terminal that is gone takes no "^C".
  if (console.break_typed && stop != ConsoleStop::kHangup) stop = ConsoleStop::kBreak;
  if (stop == ConsoleStop::kNone) return;
  if (stop == ConsoleStop::kBreak) {
    console.decoder.Clear();
    console.pending_scan_code.reset();
    console.device->FlushInput();
    console.screen.Write('^');
    console.screen.Write('C');
    console.screen.EndLine();
  }
  EndProgram(ExitStatusOf(stop));
}

// Takes what was typed since the last look into the key queue, where the
// device says a look is due, then acts on a stop: at every screen write and
// every key wait that need not wait, so that a Ctrl-\ typed while the
// program is busy or pausing ends it there; other keys stay queued, in
// order, for the key waits.
void QueueTypedKeysAndActOnStop() {
  Console& console = TheConsole();
  if (console.device == nullptr) return;
  if (console.device->KeyboardLookDue()) {
    std::array<uint8_t, 64> bytes;
    int count = 0;
    while (!console.break_typed && (count = console.device->ReadInput(
                                        bytes.data(), static_cast<int>(bytes.size()), 0)) > 0) {
      TakeTypedBytes(console, std::span<const uint8_t>(bytes.data(), count));
    }
  }
  ActOnStop();
}

// Waits until a key is decoded and returns it; where `resize_ends_wait`,
// returns nothing as soon as the terminal's size changes first, before the
// screen laid out for the old size goes out.
std::optional<Key> AwaitKey(bool resize_ends_wait) {
  Console& console = TheConsole();
  ConsoleDevice& device = Device();
  // A key typed ahead is taken at once, but a Ctrl-\ typed after it still comes
  // first where a look at the keyboard is due.
  if (console.decoder.HasKey()) {
    QueueTypedKeysAndActOnStop();
  } else {
    ActOnStop();
  }
  while (!console.decoder.HasKey()) {
    if (CatchUpWithTerminal(console) && resize_ends_wait) return std::nullopt;
    PresentScreen(console);
    const int wait = console.decoder.WaitMilliseconds();
    std::array<uint8_t, 64> bytes;
    const int count = device.ReadInput(bytes.data(), static_cast<int>(bytes.size()), wait);
    if (count < 0) {
      ActOnStop();
    } else if (count == 0) {
      if (wait >= 0) console.decoder.Timeout();
    } else {
      TakeTypedBytes(console, std::span<const uint8_t>(bytes.data(), count));
      ActOnStop();
    }
  }
  return console.decoder.PopKey();
}

Key NextKey() { return *AwaitKey(false); }

// A keystroke as ReadKeystroke gives it; nothing where `resize_ends_wait`
// and the terminal's size changed first.
std::optional<uint8_t> AwaitKeystroke(bool resize_ends_wait) {
  Console& console = TheConsole();
  if (console.pending_scan_code) {
    // A key wait that returns at once: a Ctrl-Break still empties the queue,
    // this scan code with it.
    QueueTypedKeysAndActOnStop();
    const uint8_t scan_code = *console.pending_scan_code;
    console.pending_scan_code.reset();
    return scan_code;
  }
  // A paste is text, never a command: its characters are no keystrokes.
  std::optional<Key> key;
  do {
    key = AwaitKey(resize_ends_wait);
    if (!key) return std::nullopt;
  } while (key->pasted);
  if (key->character == 0) console.pending_scan_code = key->scan_code;
  return key->character;
}

void WriteBytes(std::span<const uint8_t> bytes) {
  QueueTypedKeysAndActOnStop();
  TheConsole().screen.Write(bytes);
}

}  // namespace

const ScreenModel& OpenConsoleOn(std::unique_ptr<ConsoleDevice> device) {
  CloseConsole();
  Console& console = TheConsole();
  console.screen = ScreenModel(device->Columns(), device->Rows());
  console.decoder = KeyDecoder(device->KeyOptions());
  console.pending_scan_code.reset();
  console.break_typed = false;
  console.previous_length = 0;
  console.device = std::move(device);
  SetTerminalHandBack(CloseConsole);
  return console.screen;
}

void OpenConsole() { OpenConsoleOn(OpenTtyDevice()); }

void CloseConsole() {
  Console& console = TheConsole();
  if (console.device == nullptr) return;
  SetTerminalHandBack(nullptr);
  CatchUpWithTerminal(console);
  console.device->Close(console.screen);
  console.device.reset();
}

void ClearScreen() {
  QueueTypedKeysAndActOnStop();
  TheConsole().screen.Clear();
}

void SetTextColor(int color) { TheConsole().screen.SetForeground(color); }

void SetTextAttribute(uint8_t attribute) { TheConsole().screen.SetAttribute(attribute); }

void WriteText(std::string_view text) {
  WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void WriteText(std::span<const uint8_t> text) { WriteBytes(text); }

void WriteChar(uint8_t character) { WriteBytes({&character, 1}); }

void WriteNumber(int32_t value) {
  std::array<char, 12> digits;  // "-2147483648" at most.
  const auto result = std::to_chars(digits.begin(), digits.end(), value);
  WriteText(std::string_view(digits.data(), result.ptr - digits.data()));
}

void EndLine() {
  QueueTypedKeysAndActOnStop();
  TheConsole().screen.EndLine();
}

void PutText(int column, int row, std::span<const uint8_t> text) {
  QueueTypedKeysAndActOnStop();
  ScreenModel& screen = TheConsole().screen;
  if (row < 0 || row >= screen.Rows()) return;
  for (const uint8_t character : text) {
    if (column >= screen.Columns()) return;
    if (column >= 0) screen.Put(column, row, character);
    ++column;
  }
}

void MoveCursor(int column, int row) {
  ScreenModel& screen = TheConsole().screen;
  screen.MoveCursor(std::min(column, screen.Columns() - 1), row);
}

int ConsoleRows() { return TheConsole().screen.Rows(); }

int ReadLineText(std::span<uint8_t> out) {
  Console& console = TheConsole();
  std::array<uint8_t, kMaxLineLength> line;
  int length = 0;
  {
    LineEditor editor(console.screen, std::span<const uint8_t>(console.previous_line.data(),
                                                               console.previous_length));
    while (!editor.Feed(NextKey())) {
    }
    length = static_cast<int>(editor.Text().size());
    std::copy_n(editor.Text().begin(), length, line.begin());
  }
  // The whole line is what the next one recalls from, even where the caller
  // keeps less of it.
  console.previous_line = line;
  console.previous_length = length;
  const int stored = std::min(length, static_cast<int>(out.size()));
  std::copy_n(line.begin(), stored, out.begin());
  return stored;
}

int32_t ReadLineNumber() {
  std::array<uint8_t, kMaxLineLength> line;
  for (;;) {
    const int length = ReadLineText(line);
    const NumberScan scan = ScanNumberLine(std::span<const uint8_t>(line.data(), length));
    switch (scan.status) {
      case NumberScanStatus::kNoWord:
        break;  // Blank or empty: read the next line under the same prompt.
      case NumberScanStatus::kNumber: return scan.value;
      case NumberScanStatus::kInvalid: SetIoError(kIoInvalidNumber); return 0;
    }
  }
}

uint8_t ReadKeystroke() { return *AwaitKeystroke(false); }

int ReadKeystrokeOrResize() {
  const std::optional<uint8_t> keystroke = AwaitKeystroke(true);
  return keystroke ? *keystroke : kConsoleResized;
}

uint8_t ToUpper(uint8_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<uint8_t>(character - 'a' + 'A');
  return character;
}

void Pause(uint16_t milliseconds) {
  ConsoleDevice& device = Device();
  Present();
  // A signal cuts the wait short: a resize or a return from a stop repaints,
  // and the wait goes on for the time left. Stops wait for the next key wait
  // or write.
  int left = milliseconds;
  while (left > 0) {
    left = device.Sleep(left);
    Present();
  }
}

LocaleCodeset ConsoleCodeset() {
  const KeyDecoder::Options options = Device().KeyOptions();
  return {.utf8 = options.utf8, .bytes = options.byte_codeset};
}
