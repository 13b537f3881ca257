// One program run on a fresh pseudo-terminal, its screen read back through
// libvterm: the operator's side of an end-to-end test.
//
// The child is a session leader with the pty slave as its controlling
// terminal and standard input; its standard output and standard error go to
// two separate pipes, so a test sees exactly what the program wrote there and
// nothing of the dialogue. The emulated screen only advances as far as a wait
// needs: output is fed to libvterm one escape sequence at a time and a wait
// stops at the first state that satisfies it, so a screen that stands for a
// moment only (a message before a pause) can still be read back whole.
//
// The session acts as the terminal emulator does: it resizes the terminal and
// sends the signals of the terminal's keys to its foreground job. It can also
// act as a stalled link (a terminal that reads nothing more) and give the
// program a standard output that is already full.
#ifndef SWLEDIT_TESTS_E2E_PTY_SESSION_H_
#define SWLEDIT_TESTS_E2E_PTY_SESSION_H_

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_watch.h"
#include "support/terminal_screen.h"

// Generous enough for a sanitizer build on a busy machine; waits return as
// soon as their condition holds, so passing tests never wait this long.
inline constexpr std::chrono::milliseconds kDefaultDeadline{10000};

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path.
  // A command that runs the program (strace, prlimit, a shell), argv after
  // its own words; wrapper[0] is then the path that is started.
  std::vector<std::string> wrapper;
  std::string working_directory;
  std::string term = "xterm-256color";  // Empty: TERM is not set at all.
  int columns = 80;
  int rows = 25;
  // The size the terminal tells the program (TIOCSWINSZ) where it is not the
  // emulated screen's: a terminal that claims more cells than it shows. 0
  // takes the screen's.
  int claimed_columns = 0;
  int claimed_rows = 0;
  // The 8-colour path: the terminal shows bold with a base colour as bright.
  bool bold_high_bright = false;
  // The terminal shows the program's bytes as ISO-8859-1 characters, as one
  // set up for an 8-bit locale does (the screen then reads them as those
  // characters; Transcript() keeps the bytes).
  bool latin1 = false;
  // False: the child gets no controlling terminal at all (it is still a
  // session leader) and standard input from /dev/null.
  bool attach_terminal = true;
  // Standard output starts as a full pipe, which the session reads only once
  // the program has ended: the program's first write to it blocks. What the
  // session put in to fill it is not part of Stdout().
  bool full_stdout = false;
  // Bytes the emulated terminal takes before the program starts, as a
  // shell's start-up may have sent them (tab stops, say).
  std::string terminal_setup;
  // Typed on the terminal before the program starts: the terminal's line
  // discipline takes it in with its settings then (ICRNL turns a carriage
  // return into a line feed), and the program finds it queued.
  std::string typed_ahead;
  // How long a wait that is given no deadline of its own waits.
  std::chrono::milliseconds deadline = kDefaultDeadline;
};

struct CursorPos {
  int column = 0;
  int row = 0;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};
void PrintTo(const CursorPos& position, std::ostream* out);

class PtySession {
 public:
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Writes the bytes to the terminal as one keystroke sequence, in one write().
  void Send(std::string_view bytes);

  // Each wait without a deadline waits the session's (PtyOptions::deadline).
  // Waits until some row holds `text` (UTF-8).
  ::testing::AssertionResult WaitForText(
      std::string_view text, std::optional<std::chrono::milliseconds> deadline = std::nullopt);
  // Waits until the predicate holds for the emulated screen.
  ::testing::AssertionResult WaitForScreen(
      const std::function<bool(const PtySession&)>& predicate,
      std::optional<std::chrono::milliseconds> deadline = std::nullopt);
  // Waits for the child to end, then takes in everything it wrote.
  ExitStatus WaitForExit(std::optional<std::chrono::milliseconds> deadline = std::nullopt);
  // Sends a signal to the child.
  void Kill(int signal_number);
  // Sends SIGINT, SIGQUIT or SIGTSTP (the kernel refuses the others) to the
  // terminal's foreground process group, as the terminal's own keys would:
  // under a job-control shell that is the job, not the child.
  ::testing::AssertionResult SignalForeground(int signal_number);
  // From now on nothing the program sends to the terminal is read, and the
  // terminal's output buffer is filled up, as on a stalled remote link: the
  // program's next write to the terminal blocks. The screen stays as it was.
  ::testing::AssertionResult StallTerminal();
  // The terminal is read again; the filler that StallTerminal put in is
  // dropped, so the screen and the transcript get only the program's bytes.
  void ResumeTerminal();
  // Waits until the program holds `path` open, looking again every few
  // milliseconds: it has got as far as opening it.
  ::testing::AssertionResult WaitForOpenFile(
      const std::filesystem::path& path,
      std::optional<std::chrono::milliseconds> deadline = std::nullopt);
  // Waits until the terminal's settings are `expected` (the program has
  // handed the terminal back), looking again every few milliseconds.
  ::testing::AssertionResult WaitForSettings(
      const termios& expected, std::optional<std::chrono::milliseconds> deadline = std::nullopt);
  // Gives the terminal a new size, as a terminal emulator does when its
  // window changes: the screen takes the size, then the kernel sends SIGWINCH
  // to the foreground process group. What the program wrote before is shown
  // at the old size.
  ::testing::AssertionResult Resize(int columns, int rows);

  // A row's text as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const;
  // Every row, one line each, for failure messages.
  std::string ScreenText() const;
  // The row where `text` starts, or -1.
  int FindRow(std::string_view text) const;
  // The PC palette number (0-15) of the cell's foreground, kDefaultColor or
  // kOtherColor.
  int ForegroundAt(int column, int row) const;
  bool BoldAt(int column, int row) const;
  // The PC palette number (0-15) of the cell's background, kDefaultColor
  // for the terminal's own background, or kOtherColor.
  int BackgroundAt(int column, int row) const;
  CursorPos CursorPosition() const;
  int Rows() const { return screen_.Rows(); }
  int Columns() const { return screen_.Columns(); }

  // Its peak resident memory so far (VmHWM), in KiB; -1 once it has ended.
  long PeakResidentKib() const;

  const std::string& Stdout() const { return stdout_; }
  const std::string& Stderr() const { return stderr_; }
  // Every byte the program sent to the terminal.
  const std::string& Transcript() const { return transcript_; }
  // The terminal's settings before the program started, and now.
  const termios& SettingsBefore() const { return settings_before_; }
  termios SettingsNow() const;

 private:
  // Reads what is available within `timeout`; false when nothing came.
  bool Pump(std::chrono::milliseconds timeout);
  // Pumps until `done` holds, looking again every few milliseconds; for
  // conditions that no output announces. `what` names it in a failure.
  ::testing::AssertionResult PollUntil(const std::function<bool()>& done, std::string_view what,
                                       std::optional<std::chrono::milliseconds> deadline);
  // Feeds pending output to the screen one escape sequence at a time until
  // the predicate holds; true when it does.
  bool Advance(const std::function<bool(const PtySession&)>& predicate);
  // Whether a read of standard output would be allowed now.
  bool ReadingStdout() const;

  std::chrono::milliseconds deadline_;
  bool latin1_ = false;  // The terminal shows ISO-8859-1.
  int master_fd_ = -1;
  int slave_fd_ = -1;  // Kept open so the settings can be read after the exit.
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
  pid_t pid_ = -1;
  ChildWatch child_;
  bool terminal_stalled_ = false;  // StallTerminal: the terminal is not read.
  bool stdout_held_ = false;       // full_stdout: not read while the child runs.
  size_t stdout_filler_ = 0;       // Filler still ahead of the child's output.
  size_t terminal_filler_ = 0;     // The same on the terminal.
  termios settings_before_{};
  // A real terminal answers queries on the keyboard side; so does this one.
  TerminalScreen screen_;
  std::string pending_;  // Received from the terminal, not yet on the screen.
  std::string transcript_;
  std::string stdout_;
  std::string stderr_;
};

// Whether two terminal settings agree in every flag and control character.
::testing::AssertionResult SameTerminalSettings(const termios& expected, const termios& actual);

#endif  // SWLEDIT_TESTS_E2E_PTY_SESSION_H_
