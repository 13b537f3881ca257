// Every way out of the editor, a suspension and a resize, under each kind of
// terminal: the command screen in its text and colours, the exit status, the
// screen after the event (the terminal's own background after its last line),
// the terminal's settings given back as they were and the menu file untouched.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/menu_fixture.h"
#include "support/terminfo_entry.h"

namespace {

// A job-control shell that runs the editor as its foreground job and, once
// the job has stopped, says so and waits for a line before it puts the job
// back in the foreground: a stop takes a parent in the same session, as an
// operator's shell is. The editor's path is $0.
constexpr char kJobControlShell[] =
    "set -m; \"$0\"; printf Suspended. >/dev/tty; read -r line; fg >/dev/null";
constexpr std::string_view kSuspendedText = "Suspended.";

// Bracketed paste on: every terminal here has it, by its entry or as one of
// ANSI strings.
constexpr std::string_view kPasteModeOn = "\x1b[?2004h";

// Record 0 of the fixture, the one shown.
const FixtureRecord kShown = {.x = 4,
                              .y = 9,
                              .option_text = "Record 0",
                              .active_color = 14,
                              .inactive_color = 6,
                              .cmd_key = "Go",
                              .m_string = "first"};

struct TerminalType {
  const char* name;
  std::string term;  // Empty: TERM is not set.
  // The terminal has 8 colours and shows bold with one of them as its bright
  // twin, so colours 8 to 15 arrive as bold.
  bool bright_is_bold;
  bool needs_terminfo;  // False: the built-in ANSI fallback serves it.
};

// What its sgr0, ed and cnorm make, and bracketed paste off: the attributes
// and modes reset, the rest of the screen from the cursor in the terminal's
// own background and the cursor shown, as the terminal is handed back. An
// entry's bytes are the host's entry's own; without one, the editor's ANSI
// sequences.
std::string ResetBytes(const TerminalType& terminal) {
  if (!terminal.needs_terminfo) return "\x1b[0m\x1b[J\x1b[?25h\x1b[?2004l";
  const std::string paste_off = TermString(terminal.term, "BD");
  return TermString(terminal.term, "sgr0") + TermString(terminal.term, "ed") +
         TermString(terminal.term, "cnorm") + (paste_off.empty() ? "\x1b[?2004l" : paste_off);
}

void PrintTo(const TerminalType& terminal, std::ostream* out) { *out << terminal.name; }

// libvterm stands in for each terminal: it reads the sequences that the
// terminal's own terminfo entry makes the editor send.
// clang-format off
const TerminalType kTerminalTypes[] = {
    {"Xterm256", "xterm-256color", false, true},
    {"Xterm8BoldIsBright", "xterm", true, true},
    {"LinuxConsole", "linux", true, true},
    {"Screen256", "screen-256color", false, true},
    {"Tmux256", "tmux-256color", false, true},
    {"TermUnset", "", false, false},
    {"TermUnknown", "unknown-terminal", false, false},
};
// clang-format on

enum class Event {
  kQuit,           // "Q".
  kRunTimeError,   // "D" meets the trailing fragment: short read.
  kBreakKey,       // Ctrl-\ typed.
  kSignal,         // The way's signal sent with kill.
  kSuspendResume,  // SIGTSTP, the job put back in the foreground, "Q".
  kResize,         // Smaller, then back to 80 x 25, then "Q".
};

// What the screen shows when the run has ended.
enum class LastScreen {
  kClosingLine,  // The command screen with the closing line under it.
  kCaretC,       // The command screen with "^C" under it.
  kUnchanged,    // The command screen as it was.
  kReset,        // Whatever it was; the last bytes sent hand it back.
};

struct WayOut {
  const char* name;
  Event event;
  int signal_number;
  ExitStatus status;
  LastScreen last_screen;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

// clang-format off
const WayOut kWaysOut[] = {
    {"Quit", Event::kQuit, 0, Exited(0), LastScreen::kClosingLine},
    {"RunTimeError", Event::kRunTimeError, 0, Exited(100), LastScreen::kUnchanged},
    {"BreakKey", Event::kBreakKey, 0, Exited(255), LastScreen::kCaretC},
    {"Sigint", Event::kSignal, SIGINT, Exited(255), LastScreen::kCaretC},
    {"Sigterm", Event::kSignal, SIGTERM, Exited(128 + SIGTERM), LastScreen::kUnchanged},
    {"Sighup", Event::kSignal, SIGHUP, Exited(128 + SIGHUP), LastScreen::kUnchanged},
    {"SuspendResume", Event::kSuspendResume, 0, Exited(0), LastScreen::kClosingLine},
    {"Resize", Event::kResize, 0, Exited(0), LastScreen::kClosingLine},
    {"Sigsegv", Event::kSignal, SIGSEGV, Signalled(SIGSEGV), LastScreen::kReset},
    {"Sigabrt", Event::kSignal, SIGABRT, Signalled(SIGABRT), LastScreen::kReset},
    {"Sigbus", Event::kSignal, SIGBUS, Signalled(SIGBUS), LastScreen::kReset},
    {"Sigfpe", Event::kSignal, SIGFPE, Signalled(SIGFPE), LastScreen::kReset},
    {"Sigill", Event::kSignal, SIGILL, Signalled(SIGILL), LastScreen::kReset},
    // Signals that end a process without a crash, the console answering none
    // of them: each still hands the terminal back first.
    {"Sigusr1", Event::kSignal, SIGUSR1, Signalled(SIGUSR1), LastScreen::kReset},
    {"Sigpwr", Event::kSignal, SIGPWR, Signalled(SIGPWR), LastScreen::kReset},
    {"Sigstkflt", Event::kSignal, SIGSTKFLT, Signalled(SIGSTKFLT), LastScreen::kReset},
    {"Sigrtmin", Event::kSignal, SIGRTMIN, Signalled(SIGRTMIN), LastScreen::kReset},
    {"Sigrtmax", Event::kSignal, SIGRTMAX, Signalled(SIGRTMAX), LastScreen::kReset},
};
// clang-format on

// Whether terminfo has an entry for `term` where ncurses looks by default.
bool HasTerminfoEntry(const std::string& term) {
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    const std::filesystem::path entry = std::filesystem::path(directory) / term.substr(0, 1) / term;
    std::error_code ignored;
    if (std::filesystem::exists(entry, ignored)) return true;
  }
  return false;
}

// Whether the terminal was sent the whole command screen again after
// `transcript_mark`: a repaint, not just what was there. The renderer may
// jump over a run of blanks, so the pieces between such runs are looked for.
::testing::AssertionResult RepaintedSince(const PtySession& session, size_t transcript_mark) {
  const std::string sent = session.Transcript().substr(transcript_mark);
  const std::regex blanks(" {2,}");
  for (const std::string& line : CommandScreenRows(0, kShown)) {
    for (std::sregex_token_iterator piece(line.begin(), line.end(), blanks, -1), end; piece != end;
         ++piece) {
      if (sent.find(piece->str()) == std::string::npos) {
        return ::testing::AssertionFailure() << "\"" << piece->str() << "\" was not sent again";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the screen is left as a light terminal needs it once the editor is
// gone: every cell after the text of the last line written (`last_row`), to
// the screen's end, in the terminal's own background; the text and every row
// above it on the black they were shown on, as the editor left them.
::testing::AssertionResult OwnBackgroundAfter(const PtySession& session, int last_row) {
  const int text_end = static_cast<int>(session.RowText(last_row).size());
  for (int row = 0; row < session.Rows(); ++row) {
    for (int column = 0; column < session.Columns(); ++column) {
      const bool after_text = row > last_row || (row == last_row && column >= text_end);
      const int wanted = after_text ? kDefaultColor : 0;
      if (session.BackgroundAt(column, row) != wanted) {
        return ::testing::AssertionFailure()
               << "(" << column << "," << row << ") has background "
               << session.BackgroundAt(column, row) << ", wanted " << wanted;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// No core files from the deliberate crashes while it lives.
class NoCoreFiles {
 public:
  NoCoreFiles() {
    getrlimit(RLIMIT_CORE, &previous_);
    rlimit none = {0, previous_.rlim_max};
    setrlimit(RLIMIT_CORE, &none);
  }
  ~NoCoreFiles() { setrlimit(RLIMIT_CORE, &previous_); }
  NoCoreFiles(const NoCoreFiles&) = delete;
  NoCoreFiles& operator=(const NoCoreFiles&) = delete;

 private:
  rlimit previous_{};
};

class TerminalMatrix : public EndToEndTest,
                       public ::testing::WithParamInterface<std::tuple<TerminalType, WayOut>> {
 protected:
  // The command screen of the fixture, in its colours.
  static void ExpectCommandScreen(const PtySession& session, const TerminalType& terminal) {
    EXPECT_TRUE(RowsAre(session, 0, CommandScreenRows(0, kShown)));
    for (const int row : kOptionRows) {
      EXPECT_TRUE(RowInColor(session, row, kLightCyan));
      EXPECT_EQ(session.BoldAt(0, row), terminal.bright_is_bold) << "row " << row;
    }
    for (int row = kFirstMenuRow; row < kFirstMenuRow + 5; ++row) {
      EXPECT_TRUE(RowInColor(session, row, kBlue));
      EXPECT_FALSE(session.BoldAt(0, row)) << "row " << row;
    }
  }

  // Waits for the repaint after an event, then checks what it shows.
  static void ExpectRepainted(PtySession& session, const TerminalType& terminal,
                              size_t transcript_mark) {
    ASSERT_TRUE(session.WaitForScreen([&](const PtySession& screen) {
      return RepaintedSince(screen, transcript_mark) &&
             RowsAre(screen, 0, CommandScreenRows(0, kShown));
    })) << RepaintedSince(session, transcript_mark).message();
    ExpectCommandScreen(session, terminal);
  }
};

TEST_P(TerminalMatrix, GivesTheTerminalBackAsItWas) {
  const auto& [terminal, way] = GetParam();
  if (terminal.needs_terminfo && !HasTerminfoEntry(terminal.term)) {
    GTEST_SKIP() << "no terminfo entry for " << terminal.term;
  }
  // Record 0 is shown; the fragment at the end stops a deletion.
  FixtureRecord second;
  second.option_text = "Record 1";
  const std::string before = EncodeRecord(kShown) + EncodeRecord(second) + std::string(50, 'f');
  WriteFileBytes(PathOf("menu.SWL"), before);
  const NoCoreFiles no_core_files;
  const std::string reset = ResetBytes(terminal);

  PtyOptions options;
  options.term = terminal.term;
  options.bold_high_bright = terminal.bright_is_bold;
  if (way.event == Event::kSuspendResume) options.wrapper = {"/bin/sh", "-c", kJobControlShell};
  auto session = OpenEditor("menu", options);
  ExpectCommandScreen(*session, terminal);

  const size_t mark = session->Transcript().size();
  switch (way.event) {
    case Event::kQuit: session->Send("Q"); break;
    case Event::kRunTimeError: session->Send("D"); break;
    case Event::kBreakKey: session->Send(kCtrlBackslash); break;
    case Event::kSignal: session->Kill(way.signal_number); break;
    case Event::kSuspendResume:
      ASSERT_TRUE(session->SignalForeground(SIGTSTP));
      ASSERT_TRUE(session->WaitForText(kSuspendedText));
      // Stopped, the program has handed the terminal back.
      EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
      EXPECT_NE(session->Transcript().find(reset, mark), std::string::npos);
      {
        const size_t resumed_mark = session->Transcript().size();
        session->Send(kEnter);
        ExpectRepainted(*session, terminal, resumed_mark);
        EXPECT_NE(session->Transcript().find(kPasteModeOn, resumed_mark), std::string::npos)
            << "bracketed paste not on again";
      }
      EXPECT_EQ(session->SettingsNow().c_lflag & (ICANON | ECHO), 0u) << "not raw again";
      session->Send("Q");
      break;
    case Event::kResize:
      ASSERT_TRUE(session->Resize(70, 22));
      ExpectRepainted(*session, terminal, mark);
      {
        const size_t resized_mark = session->Transcript().size();
        ASSERT_TRUE(session->Resize(80, 25));
        ExpectRepainted(*session, terminal, resized_mark);
      }
      session->Send("Q");
      break;
  }

  EXPECT_EQ(session->WaitForExit(), way.status) << session->ScreenText();
  // Bracketed paste is on from the first byte, and off once the editor is
  // gone (a terminal that hung up takes nothing more).
  EXPECT_TRUE(session->Transcript().starts_with(kPasteModeOn));
  if (way.signal_number != SIGHUP) {
    const size_t last_reset = session->Transcript().rfind(reset);
    EXPECT_NE(last_reset, std::string::npos) << "not handed back";
    EXPECT_GT(last_reset, session->Transcript().rfind(kPasteModeOn))
        << "left with bracketed paste on";
  }
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
  if (way.event == Event::kRunTimeError) {
    EXPECT_TRUE(WroteRuntimeError(*session, 100, CheckSite::kDeleteWholeRecords));
  } else {
    EXPECT_EQ(session->Stdout(), "");
  }
  switch (way.last_screen) {
    case LastScreen::kClosingLine:
      EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, kShown)));
      EXPECT_TRUE(RowsAre(*session, kRowUnderMenu, {ClosingLine("menu.SWL")}));
      EXPECT_TRUE(RowInColor(*session, kRowUnderMenu, kBlue));
      EXPECT_TRUE(OwnBackgroundAfter(*session, kRowUnderMenu));
      break;
    case LastScreen::kCaretC:
      EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, kShown)));
      EXPECT_TRUE(RowsAre(*session, kRowUnderMenu, {"^C"}));
      EXPECT_TRUE(OwnBackgroundAfter(*session, kRowUnderMenu));
      break;
    case LastScreen::kUnchanged:
      ExpectCommandScreen(*session, terminal);
      EXPECT_EQ(session->RowText(kRowUnderMenu), "");
      break;
    case LastScreen::kReset:
      EXPECT_TRUE(session->Transcript().ends_with(reset))
          << "the attributes and the cursor were not reset";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalsAndWaysOut, TerminalMatrix,
    ::testing::Combine(::testing::ValuesIn(kTerminalTypes), ::testing::ValuesIn(kWaysOut)),
    [](const ::testing::TestParamInfo<std::tuple<TerminalType, WayOut>>& param_info) {
      return std::string(std::get<0>(param_info.param).name) + "_" +
             std::get<1>(param_info.param).name;
    });

}  // namespace
