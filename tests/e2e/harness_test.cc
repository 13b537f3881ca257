// The end-to-end harness proven on small shell programs, before it is
// trusted with the editor.
#include <signal.h>

#include <string>

#include "end_to_end_test.h"

namespace {

class HarnessTest : public EndToEndTest {
 protected:
  // Runs the script with its standard output on the terminal, as the editor
  // writes its dialogue there.
  std::unique_ptr<PtySession> Shell(const std::string& script, PtyOptions options = {}) {
    return ShellWithPipes("exec > /dev/tty; " + script, std::move(options));
  }
  // Runs the script with the session's standard output and error pipes.
  std::unique_ptr<PtySession> ShellWithPipes(const std::string& script, PtyOptions options = {}) {
    return StartProgram({"/bin/sh", "-c", script}, std::move(options));
  }
};

TEST_F(HarnessTest, ReadsBackRowsAndTheCursor) {
  auto session = Shell("printf 'first line\\r\\n  second'; read x");
  ASSERT_TRUE(session->WaitForText("second"));
  EXPECT_TRUE(RowsAre(*session, 0, {"first line", "  second", ""}));
  EXPECT_EQ(session->CursorPosition(), (CursorPos{8, 1}));
  EXPECT_EQ(session->FindRow("line"), 0);
  EXPECT_EQ(session->FindRow("absent"), -1);
}

TEST_F(HarnessTest, DecodesUtf8IntoCells) {
  auto session = Shell("printf 'a\\342\\230\\272b\\342\\214\\202c'; read x");
  ASSERT_TRUE(session->WaitForText("c"));
  EXPECT_EQ(session->RowText(0), "a\u263Ab\u2302c");
}

TEST_F(HarnessTest, ReadsForegroundsAsPcColors) {
  // clang-format off
  const struct {
    const char* sgr;
    int pc_color;
  } kCases[] = {
      {"30", 0},  {"34", 1},  {"32", 2},  {"36", 3},  {"31", 4},
      {"35", 5},  {"33", 6},  {"37", 7},  {"90", 8},  {"94", 9},
      {"92", 10}, {"96", 11}, {"91", 12}, {"95", 13}, {"93", 14},
      {"97", 15}, {"39", kDefaultColor},  {"38;5;200", kOtherColor},
  };
  // clang-format on
  std::string script = "printf '";
  for (const auto& test : kCases) script += std::string("\\033[") + test.sgr + "mX";
  script += "\\033[0mend'; read x";
  auto session = Shell(script);
  ASSERT_TRUE(session->WaitForText("end"));
  for (int column = 0; column < static_cast<int>(std::size(kCases)); ++column) {
    SCOPED_TRACE(kCases[column].sgr);
    EXPECT_EQ(session->ForegroundAt(column, 0), kCases[column].pc_color);
  }
}

// Every way of blanking cells, on a blue pen: a terminal whose entry has bce
// blanks them blue, one without it in its own background; a glyph written
// shows the pen's background on both.
TEST_F(HarnessTest, ErasesAsTheEntryOfItsTermSays) {
  // clang-format off
  const struct {
    const char* name;
    const char* sequence;  // Sent from the cursor at column 5 of row 2.
    int column;            // A cell of row `row` it blanks.
    int row;
  } kCases[] = {
      {"clear", "\\033[2J", 70, 20},
      {"to the screen's end", "\\033[J", 0, 3},
      {"to the line's end", "\\033[K", 60, 2},
      {"characters", "\\033[4X", 8, 2},
      {"a deleted line", "\\033[M", 30, 24},
      {"a scroll by a line feed", "\\033[25;1H\\n", 40, 24},
  };
  // clang-format on
  const struct {
    const char* term;
    int blanks;  // PC background of a blanked cell.
  } kTerms[] = {{"xterm-256color", 1}, {"tmux-256color", kDefaultColor}};
  for (const auto& term : kTerms) {
    for (const auto& test : kCases) {
      SCOPED_TRACE(std::string(term.term) + ", " + test.name);
      PtyOptions options;
      options.term = term.term;
      auto session = Shell(std::string("printf '\\033[3;6H\\033[44mG") + test.sequence +
                               "\\033[0m\\033[1;1Hend'; read x",
                           options);
      ASSERT_TRUE(session->WaitForText("end"));
      EXPECT_EQ(session->BackgroundAt(test.column, test.row), term.blanks);
      if (test.row == 2) {
        EXPECT_EQ(session->BackgroundAt(5, 2), 1) << "the glyph written";
      }
    }
  }
}

TEST_F(HarnessTest, ShowsBoldBaseColorsAsBrightOnlyWhenAsked) {
  // clang-format off
  const struct {
    bool bold_high_bright;
    int bold_first;      // Bold then cyan in one sequence.
    int bold_after;      // Cyan, then bold on its own.
    int not_bold;
  } kCases[] = {
      {true, kLightCyan, kLightCyan, kCyan},
      {false, kCyan, kCyan, kCyan},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.bold_high_bright ? "bold is bright" : "bold is only bold");
    PtyOptions options;
    options.term = "xterm";
    options.bold_high_bright = test.bold_high_bright;
    auto session = Shell("printf '\\033[1;36mA\\033[0;36m\\033[1mB\\033[0;36mC'; read x", options);
    ASSERT_TRUE(session->WaitForText("ABC"));
    EXPECT_EQ(session->ForegroundAt(0, 0), test.bold_first);
    EXPECT_EQ(session->ForegroundAt(1, 0), test.bold_after);
    EXPECT_EQ(session->ForegroundAt(2, 0), test.not_bold);
    EXPECT_TRUE(session->BoldAt(0, 0));
    EXPECT_FALSE(session->BoldAt(2, 0));
  }
}

TEST_F(HarnessTest, KeepsStandardOutputAndErrorApartFromTheTerminal) {
  auto session = ShellWithPipes(
      "[ -t 0 ] && printf 'terminal' > /dev/tty; printf 'out\\r\\n'; printf err >&2; exit 3");
  EXPECT_EQ(session->WaitForExit(), Exited(3));
  EXPECT_EQ(session->Stdout(), "out\r\n");
  EXPECT_EQ(session->Stderr(), "err");
  EXPECT_EQ(session->RowText(0), "terminal");
  EXPECT_EQ(session->Transcript(), "terminal");
}

TEST_F(HarnessTest, SendsKeysAsTyped) {
  auto session = Shell("read x; printf '[%s]' \"$x\"; read y");
  session->Send("hello\r");
  EXPECT_TRUE(session->WaitForText("[hello]"));
}

TEST_F(HarnessTest, ReportsTheSignalThatEndedTheProgram) {
  auto session = Shell("printf ready; read x");
  ASSERT_TRUE(session->WaitForText("ready"));
  session->Kill(SIGTERM);
  EXPECT_EQ(session->WaitForExit(), Signalled(SIGTERM));
}

TEST_F(HarnessTest, ReportsAProgramStillRunningAtTheDeadline) {
  auto session = Shell("printf ready; read x");
  ASSERT_TRUE(session->WaitForText("ready"));
  EXPECT_EQ(session->WaitForExit(std::chrono::milliseconds(50)).kind, ExitStatus::kRunning);
  EXPECT_FALSE(session->WaitForText("never written", std::chrono::milliseconds(50)));
}

TEST_F(HarnessTest, TellsChangedTerminalSettingsFromRestoredOnes) {
  // clang-format off
  const struct {
    const char* script;
    bool restored;
  } kCases[] = {
      {"stty raw -echo", false},
      {"saved=$(stty -g); stty raw -echo; stty \"$saved\"", true},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.script);
    auto session = Shell(test.script);
    ASSERT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_EQ(
        static_cast<bool>(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow())),
        test.restored);
  }
}

TEST_F(HarnessTest, StartsInTheWorkingDirectoryWithTheTerminalAndLocale) {
  const struct {
    std::string term;
    std::string shown;
  } kCases[] = {{"xterm-256color", "xterm-256color"}, {"xterm", "xterm"}, {"", "unset"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.shown);
    PtyOptions options;
    options.term = test.term;
    options.columns = 250;  // A long temporary directory stays on one row.
    auto session = Shell(
        "printf '%s|%s|%s|%s' \"$(pwd)\" \"${TERM-unset}\" \"$LANG\" \"$LC_ALL\"; read x", options);
    EXPECT_TRUE(session->WaitForText(Directory().string() + "|" + test.shown + "|C.UTF-8|C.UTF-8"));
  }
}

// The program sees the screen's size, or the size the terminal claims where
// one is given; the emulated screen keeps its own.
TEST_F(HarnessTest, GivesTheTerminalItsWindowSizeOrTheClaimedOne) {
  const struct {
    int claimed_columns;
    int claimed_rows;
    const char* seen;
  } kCases[] = {{0, 0, "30 100"}, {65535, 65535, "65535 65535"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.seen);
    PtyOptions options;
    options.columns = 100;
    options.rows = 30;
    options.claimed_columns = test.claimed_columns;
    options.claimed_rows = test.claimed_rows;
    auto session = Shell("stty size; read x", options);
    EXPECT_TRUE(session->WaitForText(test.seen));
    EXPECT_EQ(session->Columns(), 100);
    EXPECT_EQ(session->Rows(), 30);
  }
}

TEST_F(HarnessTest, ResizesTheTerminalAndItsScreen) {
  // The shell's trap runs as the signal comes, even in the middle of a read.
  auto session =
      Shell("trap 'printf \"winch\\n\"; stty size' WINCH; printf 'ready\\n'; read x; read y");
  ASSERT_TRUE(session->WaitForText("ready"));
  ASSERT_TRUE(session->Resize(70, 22));
  // The program got SIGWINCH, and the terminal has the new size.
  ASSERT_TRUE(session->WaitForText("22 70"));
  EXPECT_EQ(session->FindRow("winch"), session->FindRow("22 70") - 1);
  // The echo of a typed line wraps at the screen's new width.
  session->Send(std::string(75, 'k'));
  // The wait stops at the first screen that holds the full row, which may
  // come before the rest of the echo: it waits for the next row as well.
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    const int row = screen.FindRow(std::string(70, 'k'));
    return row >= 0 && screen.RowText(row + 1) == "kkkkk";
  })) << session->ScreenText();
}

// A job-control shell runs a job whose trap tells that SIGINT reached it;
// the shell, outside the foreground, goes on.
TEST_F(HarnessTest, SignalsTheForegroundJobAndNotTheSessionLeader) {
  auto session = Shell(
      "set -m; sh -c 'trap \"exit 7\" INT; printf ready; read x'; printf 'after:%s' \"$?\";"
      " read y");
  ASSERT_TRUE(session->WaitForText("ready"));
  ASSERT_TRUE(session->SignalForeground(SIGINT));
  EXPECT_TRUE(session->WaitForText("after:7"));
  session->Send(kEnter);
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

TEST_F(HarnessTest, StartsTheProgramUnderAWrapperFoundOnPath) {
  EXPECT_EQ(FindProgram("no-such-program-anywhere"), "");
  const std::string env = FindProgram("env");
  ASSERT_TRUE(env.ends_with("/env")) << env;
  PtyOptions options;
  options.wrapper = {env, "WRAPPED=yes"};
  auto session = Shell("printf 'wrapped:%s' \"$WRAPPED\"; read x", options);
  EXPECT_TRUE(session->WaitForText("wrapped:yes"));
}

TEST_F(HarnessTest, WaitsTheSessionDeadlineWhereAWaitNamesNone) {
  PtyOptions options;
  options.deadline = std::chrono::milliseconds(50);
  auto session = Shell("printf ready; read x", options);
  ASSERT_TRUE(session->WaitForText("ready", kDefaultDeadline));
  const ::testing::AssertionResult missing = session->WaitForText("never written");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("within 50 ms"), std::string::npos)
      << missing.message();
  EXPECT_EQ(session->WaitForExit().kind, ExitStatus::kRunning);
}

TEST_F(HarnessTest, StopsAtAScreenThatStandsOnlyForAMoment) {
  auto session = Shell("printf 'first'; printf '\\033[2J\\033[Hsecond'; read x");
  ASSERT_TRUE(session->WaitForText("first"));
  ASSERT_TRUE(session->WaitForText("second"));
  EXPECT_EQ(session->FindRow("first"), -1);
}

TEST_F(HarnessTest, AnswersTheTerminalsQueries) {
  auto session = Shell(
      "stty raw -echo; printf '\\033[6n'; r=$(dd bs=6 count=1 2>/dev/null); stty sane;"
      " printf 'reply:%s' \"$(printf %s \"$r\" | tr '\\033' E)\"; read x");
  EXPECT_TRUE(session->WaitForText("reply:E[1;1R"));
}

TEST_F(HarnessTest, KeepsARawTranscriptOfTheTerminalOutput) {
  auto session = Shell("printf 'a\\007b\\033[1mc'");
  ASSERT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(session->Transcript(), "a\ab\x1b[1mc");
  EXPECT_EQ(session->RowText(0), "abc");
}

// A write that must not wait fails at once on the stalled terminal and on
// the full standard output; the filler is no part of what the program wrote.
// dd opens the terminal anew or writes the shell's last output, so no
// descriptor that the shell goes on using turns non-blocking.
TEST_F(HarnessTest, StallsTheTerminalAndHoldsAFullStandardOutput) {
  // Writes one byte to `output` without waiting and tells on standard error
  // whether that failed (1) or not (0).
  const auto try_write = [](const std::string& output) {
    return "printf x | dd " + output + " oflag=nonblock status=none 2>/dev/null; echo \"$?\" >&2";
  };
  auto stalled =
      Shell("printf ready; read x; " + try_write("of=/dev/tty") + "; read y; printf done");
  ASSERT_TRUE(stalled->WaitForText("ready"));
  ASSERT_TRUE(stalled->StallTerminal());
  stalled->Send(kEnter);
  ASSERT_TRUE(stalled->WaitForScreen([](const PtySession& s) { return s.Stderr() == "1\n"; }));
  stalled->ResumeTerminal();
  stalled->Send(kEnter);
  EXPECT_TRUE(stalled->WaitForText("done"));
  EXPECT_EQ(stalled->WaitForExit(), Exited(0));
  EXPECT_LT(stalled->Transcript().size(), 100u) << "the filler reached the transcript";

  PtyOptions options;
  options.full_stdout = true;
  auto full = ShellWithPipes(try_write(""), options);
  EXPECT_EQ(full->WaitForExit(), Exited(0));
  EXPECT_EQ(full->Stderr(), "1\n");
  EXPECT_EQ(full->Stdout(), "");
}

TEST_F(HarnessTest, WaitsForTheProgramToOpenAFile) {
  auto session = Shell("exec 7>opened; printf ready; read x");
  ASSERT_TRUE(session->WaitForText("ready"));
  EXPECT_TRUE(session->WaitForOpenFile(PathOf("opened")));
  EXPECT_FALSE(session->WaitForOpenFile(PathOf("other"), std::chrono::milliseconds(50)));
}

TEST_F(HarnessTest, WaitsForTheTerminalSettingsWithoutOutput) {
  auto session = Shell(
      "saved=$(stty -g); stty raw -echo; printf ready; read -r x; stty \"$saved\"; read -r y");
  ASSERT_TRUE(session->WaitForText("ready"));
  EXPECT_FALSE(session->WaitForSettings(session->SettingsBefore(), std::chrono::milliseconds(50)));
  session->Send("\n");
  EXPECT_TRUE(session->WaitForSettings(session->SettingsBefore()));
}

TEST_F(HarnessTest, ReadsThePeakMemoryOfTheRunningProgram) {
  auto session = Shell("printf ready; read x");
  ASSERT_TRUE(session->WaitForText("ready"));
  EXPECT_GT(session->PeakResidentKib(), 0);
  session->Send(kEnter);
  ASSERT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(session->PeakResidentKib(), -1);
}

TEST_F(HarnessTest, StartsAProgramWithoutAControllingTerminal) {
  PtyOptions options;
  options.attach_terminal = false;
  auto session = ShellWithPipes(
      "[ -t 0 ] && echo stdin-is-a-terminal; if (: < /dev/tty) 2>/dev/null; then echo has-tty;"
      " else echo no-tty >&2; exit 1; fi",
      options);
  EXPECT_EQ(session->WaitForExit(), Exited(1));
  EXPECT_EQ(session->Stdout(), "");
  EXPECT_EQ(session->Stderr(), "no-tty\n");
}

}  // namespace
