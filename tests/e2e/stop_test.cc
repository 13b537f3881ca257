// The ways out other than "Q": the run-time error stop, Ctrl-Break, a
// terminal that takes no output and a start without a terminal. Each leaves the terminal's settings
// and the file as they were.
#include <gmock/gmock.h>
#include <signal.h>

#include <functional>
#include <string>

#include "end_to_end_test.h"

namespace {

using Stop = EndToEndTest;

TEST_F(Stop, AnEmptyMenuFileEndsInRuntimeError100) {
  WriteFileBytes(PathOf("empty.SWL"), "");
  auto session = StartEditor();
  session->Send("empty\r");
  EXPECT_TRUE(session->WaitForText(kFoundLine));
  EXPECT_EQ(session->WaitForExit(), Exited(100));
  EXPECT_TRUE(WroteRuntimeError(*session, 100, CheckSite::kStartUpFoundRecordRead));
  EXPECT_EQ(session->Stderr(), "");
  EXPECT_EQ(ReadFileBytes(PathOf("empty.SWL")), "");
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
}

// With standard streams closed, as a daemon may start it, the menu file
// never takes one of their numbers: the run-time error line is lost, never
// written into the file, and the status still tells the code.
TEST_F(Stop, TheRunTimeErrorLineNeverLandsInTheMenuFile) {
  for (const char* redirection : {">&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    WriteFileBytes(PathOf("empty.SWL"), "");
    auto session = StartEditor(Redirected(redirection));
    session->Send("empty\r");
    EXPECT_TRUE(session->WaitForText(kFoundLine));
    EXPECT_EQ(session->WaitForExit(), Exited(100));
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("empty.SWL")), "");
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  }
}

TEST_F(Stop, CtrlBreakEndsWithCaretCAndStatus255) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void(PtySession&)> interrupt;
  } kCases[] = {
      {"Ctrl-\\", [](PtySession& session) { session.Send(kCtrlBackslash); }},
      {"SIGINT", [](PtySession& session) { session.Kill(SIGINT); }},
      {"SIGQUIT", [](PtySession& session) { session.Kill(SIGQUIT); }},
  };
  // clang-format on
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Kept")});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = OpenEditor("menu");
    test.interrupt(*session);
    EXPECT_TRUE(session->WaitForText("^C"));
    EXPECT_EQ(session->RowText(kRowUnderMenu), "^C");
    EXPECT_EQ(session->WaitForExit(), Exited(255));
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(session->Stderr(), "");
    EXPECT_EQ(session->FindRow("File Closed."), -1);
    EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  }
}

// Ctrl-\\ ends the editor and nothing else: the script that called it goes
// on and sees the status.
TEST_F(Stop, CtrlBreakEndsOnlyTheEditorAndTheCallingScriptGoesOn) {
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Kept")});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  PtyOptions options;
  options.wrapper = {"/bin/sh", "-c", "\"$0\"; echo after:$?"};
  auto session = OpenEditor("menu", options);
  session->Send(kCtrlBackslash);
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(session->Stdout(), "after:255\n");
  EXPECT_EQ(session->RowText(kRowUnderMenu), "^C");
  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
}

// A Ctrl-\\ that comes while the editor is not waiting for a key ends the run
// at its next screen write, before the command screen: typed with the name,
// or during the pause after the opening. There the terminal is stalled until
// the break has been typed, so the editor is held in the pause (or just
// before it) while it comes.
TEST_F(Stop, CtrlBreakTypedWhileTheEditorIsBusyEndsItAtTheNextScreenWrite) {
  const struct {
    const char* name;
    bool during_the_pause;
  } kCases[] = {{"with the name, in one go", false}, {"during the pause", true}};
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Kept")});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = StartEditor();
    if (test.during_the_pause) {
      ASSERT_TRUE(session->StallTerminal());
      session->Send("menu\r");
      ASSERT_TRUE(session->WaitForOpenFile(PathOf("menu.SWL")));
      session->Send(kCtrlBackslash);
      session->ResumeTerminal();
    } else {
      session->Send("menu\r" + std::string(kCtrlBackslash));
    }
    EXPECT_EQ(session->WaitForExit(), Exited(255));
    EXPECT_GE(session->FindRow("^C"), 0) << session->ScreenText();
    EXPECT_EQ(session->FindRow(kMenuLines.back()), -1) << session->ScreenText();
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  }
}

// Keys typed while the editor is busy are not lost to its looks for a break:
// the command loop takes them in order.
TEST_F(Stop, KeysTypedDuringThePauseStayQueuedInOrder) {
  WriteMenuFile(PathOf("menu.SWL"),
                {RecordSaying("Record 0"), RecordSaying("Record 1"), RecordSaying("Record 2")});
  auto session = StartEditor();
  ASSERT_TRUE(session->StallTerminal());
  session->Send("menu\r");
  ASSERT_TRUE(session->WaitForOpenFile(PathOf("menu.SWL")));
  session->Send("]]");
  session->ResumeTerminal();
  EXPECT_TRUE(session->WaitForText(CommandRow(2)));
  EXPECT_TRUE(session->WaitForText("\"Record 2\""));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

// A signal that would end the editor, which its caller ignores (a trap, as
// nohup sets one), stays ignored: the terminal's hand-back on such signals
// leaves it so, and the run goes on to its "Q".
TEST_F(Stop, AnEndingSignalTheCallerIgnoresStaysIgnored) {
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Record 0"), RecordSaying("Record 1")});
  PtyOptions options;
  options.wrapper = {FindProgram("sh"), "-c",
                     "trap '' USR1 " + std::to_string(SIGRTMIN) + "; exec \"$0\" \"$@\""};
  auto session = OpenEditor("menu", options);
  session->Kill(SIGUSR1);
  session->Kill(SIGRTMIN);
  session->Send("]");
  EXPECT_TRUE(session->WaitForText("\"Record 1\""));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

// A Ctrl-\\ that reaches the editor after its last look for a break but
// before its wait for a key has begun must end the run then, not wait for
// another key. strace sends the break (SIGQUIT) while the first screen is
// being written to the terminal: its handler runs as that write returns,
// which is exactly between the last look and the wait.
TEST_F(Stop, CtrlBreakBetweenTheLastLookAndTheKeyWaitIsNotLost) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  auto session =
      StartProgram({SWLEDIT_BINARY_PATH},
                   TracedBy(strace, {"-o", "/dev/null", "-P", "/dev/tty", "-e", "trace=write", "-e",
                                     "inject=write:signal=SIGQUIT:when=1"}));
  EXPECT_EQ(session->WaitForExit(), Exited(255));
  EXPECT_TRUE(session->WaitForText(std::string(kPrompt) + "^C"));
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
}

// The signals that end the editor through its console, each with its status.
// clang-format off
const struct {
  const char* name;
  int signal_number;
  int status;
} kStopSignals[] = {
    {"SIGTERM", SIGTERM, 128 + SIGTERM},
    {"SIGINT", SIGINT, 255},
    {"SIGHUP", SIGHUP, 128 + SIGHUP},
};
// clang-format on

// A terminal that reads nothing more (a stalled remote link) holds the
// editor's writes up; one stop signal still ends it, the menu file intact.
TEST_F(Stop, OneStopSignalEndsTheEditorOnAStalledTerminal) {
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Record 0"), RecordSaying("Record 1")});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  for (const auto& test : kStopSignals) {
    SCOPED_TRACE(test.name);
    auto session = OpenEditor("menu");
    ASSERT_TRUE(session->StallTerminal());
    session->Send("]");  // Its redraw finds the terminal full.
    session->Kill(test.signal_number);
    EXPECT_EQ(session->WaitForExit(), Exited(test.status));
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  }
}

// At a run-time error stop the line goes to a standard output that takes
// nothing: one stop signal ends the wait, with that signal's status.
TEST_F(Stop, OneStopSignalEndsARunTimeErrorStopOnAFullStandardOutput) {
  WriteFileBytes(PathOf("empty.SWL"), "");
  for (const auto& test : kStopSignals) {
    SCOPED_TRACE(test.name);
    PtyOptions options;
    options.full_stdout = true;
    auto session = StartEditor(options);
    session->Send("empty\r");
    // The stop hands the terminal back just before it writes its line.
    ASSERT_TRUE(session->WaitForSettings(session->SettingsBefore()));
    session->Kill(test.signal_number);
    EXPECT_EQ(session->WaitForExit(), Exited(test.status));
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("empty.SWL")), "");
  }
}

// A terminal that fails a write (strace makes the writes to /dev/tty fail
// with EIO) ends the editor at once, in the key wait that found it so, with
// run-time error 162: it does not wait for the name to be typed, or for the
// check after it. The hand-back's own write fails too, and is no stop of its
// own: the settings are restored all the same.
TEST_F(Stop, AFailedWriteToTheTerminalEndsInRuntimeError162AtOnce) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  // clang-format off
  const struct {
    const char* name;
    const char* failed_writes;  // strace's "when": which writes fail.
    const char* typed;  // After the prompt shows, when that write succeeds.
  } kCases[] = {
      {"the first screen", "1+", ""},
      {"the echo of a key typed at the prompt", "2+", "m"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = StartProgram(
        {SWLEDIT_BINARY_PATH},
        TracedBy(strace, {"-o", "/dev/null", "-P", "/dev/tty", "-e", "trace=write", "-e",
                          std::string("inject=write:error=EIO:when=") + test.failed_writes}));
    if (*test.typed != '\0') {
      ASSERT_TRUE(session->WaitForText(kTitleLine));
      session->Send(test.typed);
    }
    EXPECT_EQ(session->WaitForExit(), Exited(162));
    EXPECT_TRUE(WroteRuntimeError(*session, 162, CheckSite::kConsoleShowScreen));
    EXPECT_EQ(session->Stderr(), "");
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
    EXPECT_TRUE(std::filesystem::is_empty(Directory()));
  }
}

TEST_F(Stop, WithoutATerminalSaysSoOnStandardErrorAndEndsWithStatus1) {
  PtyOptions options;
  options.attach_terminal = false;
  auto session = StartProgram({SWLEDIT_BINARY_PATH}, options);
  EXPECT_EQ(session->WaitForExit(), Exited(1));
  EXPECT_THAT(session->Stderr(), ::testing::MatchesRegex("[^\n]+\n"));
  EXPECT_EQ(session->Stdout(), "");
  EXPECT_EQ(session->Transcript(), "");
  EXPECT_TRUE(std::filesystem::is_empty(Directory()));
}

}  // namespace
