#include "services/console/tty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "services/console_logic/renderer.h"
#include "services/console_logic/terminal_capabilities.h"
#include "services/failure/program_end.h"
#include "services/process/posix_calls.h"
#include "services/process/signal_notes.h"
#include "services/process/stoppable_write.h"
#include "services/text/locale_codeset.h"

namespace {

// Once a stop is noted, how long the last writes to the terminal (the last
// screen, the reset) may wait for a terminal that reads nothing, in all.
constexpr int kStopWriteGraceMilliseconds = 250;

// How old the last look at the keyboard may be before a screen write looks
// again, on the coarse clock, which every screen write reads. A command
// between two keys takes far less, so its writes cost no system call; a
// Ctrl-\ typed while the program is busy for longer (a pause, a long copy,
// a slow disk) ends it at the next screen write.
constexpr int64_t kKeyboardLookMilliseconds = 10;

[[noreturn]] void NoTerminal(const char* what, int error) {
  std::fprintf(stderr, "swledit: no terminal: %s: %s\n", what, std::strerror(error));
  EndProgram(1);
}

class TtyDevice final : public ConsoleDevice {
 public:
  // Arms the crash handler with the hand-back's bytes and settings, so that
  // from here on even a crash gives the terminal back.
  TtyDevice(int descriptor, const termios& saved, TerminalCapabilities capabilities)
      : descriptor_(descriptor),
        saved_(saved),
        start_(StartBytes(capabilities)),
        reset_(ResetBytes(capabilities)),
        renderer_(std::move(capabilities)),
        last_keyboard_look_(CoarseMonotonicMilliseconds()) {
    ArmCrashRestore(descriptor_, saved_, reset_);
    ReadSize();
  }

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }

  bool TakeTerminalChanges() override {
    bool resumed = TakeContinueSignal();
    if (TakeSuspendSignal()) {
      Suspend();
      resumed = true;
    }
    bool resized = false;
    if (resumed) {
      // Whatever ran meanwhile may have changed the settings and the screen.
      EnterRawMode();
      renderer_.Invalidate();
      resized = ReadSize();
    }
    if (TakeResizeSignal()) {
      // The terminal may have reflowed its lines: repaint even at the same size.
      renderer_.Invalidate();
      resized = ReadSize() || resized;
    }
    return resized;
  }

  KeyDecoder::Options KeyOptions() const override {
    const TerminalCapabilities& capabilities = renderer_.Capabilities();
    return {.utf8 = capabilities.utf8,
            .byte_codeset = capabilities.byte_codeset,
            .key_strings = capabilities.key_strings};
  }

  bool Present(const ScreenModel& screen) override {
    if (TerminalGone()) return true;
    // The modes go in the same write as the first update after a start.
    if (start_pending_) {
      update_ = start_;
    } else {
      update_.clear();
    }
    renderer_.Render(screen, update_);
    if (update_.empty()) return true;
    if (!SendWhole(update_)) return false;
    start_pending_ = false;
    return true;
  }

  int ReadInput(uint8_t* buffer, int capacity, int timeout_milliseconds) override {
    if (TerminalGone()) return -1;
    pollfd wanted[] = {{.fd = descriptor_, .events = POLLIN, .revents = 0},
                       {.fd = SignalWakeDescriptor(), .events = POLLIN, .revents = 0}};
    const int ready = poll(wanted, 2, timeout_milliseconds);
    last_keyboard_look_ = CoarseMonotonicMilliseconds();
    if (ready == 0) return 0;
    if (ready < 0) {
      if (errno == EINTR) return -1;
      gone_ = true;
      return -1;
    }
    if (wanted[0].revents == 0 || TerminalChangePending()) {
      // A signal came: the caller looks at the notes before it waits again,
      // and before it reads keys that came with a resize.
      DrainSignalWake();
      return -1;
    }
    const ssize_t count = read(descriptor_, buffer, capacity);
    if (count > 0) {
      RestoreTypedAheadReturns(buffer, static_cast<int>(count));
      return static_cast<int>(count);
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
    // End of file or EIO in raw mode: the terminal hung up.
    gone_ = true;
    return -1;
  }

  bool KeyboardLookDue() override {
    return CoarseMonotonicMilliseconds() - last_keyboard_look_ >= kKeyboardLookMilliseconds;
  }

  int Sleep(int milliseconds) override {
    const int64_t start = MonotonicMilliseconds();
    // Only the signal wake is polled: typed keys stay queued in the terminal.
    pollfd wake = {.fd = SignalWakeDescriptor(), .events = POLLIN, .revents = 0};
    const int ready = poll(&wake, 1, milliseconds);
    if (ready == 0) return 0;
    if (ready > 0) DrainSignalWake();
    const int64_t elapsed = MonotonicMilliseconds() - start;
    return elapsed >= milliseconds ? 0 : static_cast<int>(milliseconds - elapsed);
  }

  void FlushInput() override { tcflush(descriptor_, TCIFLUSH); }

  ConsoleStop PendingStop() const override {
    // A hangup outranks every stop: a terminal that is gone takes no "^C".
    return gone_ ? ConsoleStop::kHangup : SignalledStop();
  }

  void Close(const ScreenModel& screen) override {
    std::string last_screen;
    if (!TerminalGone()) {
      // The tail after the render: it starts from where the render leaves.
      last_screen = renderer_.Render(screen);
      last_screen += renderer_.LastLineTail(screen);
    }
    HandBack(last_screen);
    // The descriptor's number may soon name another file.
    DisarmCrashRestore();
    close(descriptor_);
  }

  void EnterRawMode() {
    termios raw = saved_;
    // No signal keys (ISIG off): Ctrl-\ comes as a byte that the console
    // makes Ctrl-Break, so it ends the editor alone, while the rest of the
    // foreground group (a calling script) runs on, and the kernel keeps the
    // queued input. Ctrl-C and Ctrl-Z are characters.
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(descriptor_, TCSANOW, &raw);
    // What was typed before is queued as the terminal's own settings took
    // it in: with ICRNL each Enter became a line feed.
    int queued = 0;
    translated_left_ =
        (saved_.c_iflag & ICRNL) != 0 && ioctl(descriptor_, FIONREAD, &queued) == 0 ? queued : 0;
    start_pending_ = true;
  }

 private:
  // Gives the keys typed before raw mode their Enter back: among the first
  // translated_left_ bytes read, a line feed was typed as a carriage return.
  void RestoreTypedAheadReturns(uint8_t* bytes, int count) {
    const int translated = std::min(count, translated_left_);
    std::replace(bytes, bytes + translated, uint8_t{'\n'}, uint8_t{'\r'});
    translated_left_ -= translated;
  }

  bool TerminalGone() const { return gone_ || HangupSignalCame(); }

  // Takes the terminal's size, 80 x 25 when it does not tell; true when it
  // changed.
  bool ReadSize() {
    winsize size = {};
    int columns = kDefaultColumns;
    int rows = kDefaultRows;
    if (ioctl(descriptor_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      columns = size.ws_col;
      rows = size.ws_row;
    }
    const bool changed = columns != columns_ || rows != rows_;
    columns_ = columns;
    rows_ = rows;
    renderer_.SetTerminalRows(rows);
    return changed;
  }

  // Gives the terminal back as it was before us, in the background too:
  // `last_screen` (on the way out the last line's tail in the terminal's own
  // background too) and the reset in one write (where the terminal is still
  // there), then its settings. The cursor stands where the screen model has
  // it already. A failed write is let go: the terminal is being left.
  void HandBack(std::string_view last_screen) {
    // SIGTTOU ignored meanwhile: a program put in the background restores
    // the terminal too, and carries on.
    const SignalHandledAs background_safe(SIGTTOU, SIG_IGN);
    if (!TerminalGone()) SendWhole(std::string(last_screen) + reset_);
    tcsetattr(descriptor_, TCSANOW, &saved_);
  }

  // Hands the terminal back, then stops the process until it is continued.
  void Suspend() {
    HandBack({});
    SuspendProcess();
  }

  // Sends `bytes` whole, or within the stop's grace once one is noted. False
  // when they failed and no stop came (a terminal that hung up is a stop of
  // its own); after a failure the next present repaints everything.
  bool SendWhole(std::string_view bytes) {
    if (WriteNonBlockingUnlessStopped(descriptor_, bytes, kStopWriteGraceMilliseconds)) return true;
    renderer_.Invalidate();
    return PendingStop() != ConsoleStop::kNone;
  }

  int descriptor_;
  termios saved_;  // The settings the terminal had before us.
  // What sets the editor's modes, and whether the next present sends it.
  const std::string start_;
  bool start_pending_ = false;
  // The bytes of one update, kept so that its buffer serves the next.
  std::string update_;
  // What hands it back its own state: attributes and modes reset, cursor shown.
  const std::string reset_;
  // Bytes still to read that were typed before raw mode, a carriage return
  // among them turned into a line feed.
  int translated_left_ = 0;
  Renderer renderer_;
  int columns_ = 0;
  int rows_ = 0;
  bool gone_ = false;  // A read found the terminal hung up.
  // When ReadInput last looked at the keyboard (at first, when the terminal
  // was opened), on the coarse monotonic clock.
  int64_t last_keyboard_look_;
};

}  // namespace

std::unique_ptr<ConsoleDevice> OpenTtyDevice() {
  // Non-blocking, so that every write waits in a poll that a stop can end:
  // an open of our own, whose flags this process alone holds.
  const int descriptor = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) NoTerminal("/dev/tty", errno);
  termios saved;
  if (tcgetattr(descriptor, &saved) != 0) NoTerminal("/dev/tty", errno);
  const LocaleCodeset codeset = OperatorCodeset();
  TerminalCapabilities capabilities = LoadTerminalCapabilities(std::getenv("TERM"), codeset.utf8);
  capabilities.byte_codeset = codeset.bytes;
  auto device = std::make_unique<TtyDevice>(descriptor, saved, std::move(capabilities));
  // Handlers first: a signal that comes meanwhile is acted on with the
  // terminal restored.
  InstallConsoleSignalHandlers();
  device->EnterRawMode();
  return device;
}
