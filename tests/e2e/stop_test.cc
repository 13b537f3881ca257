// The ways out other than "Q": the run-time error stop, Ctrl-Break and a
// start without a terminal. Each leaves the terminal's settings and the file
// as they were.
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
  EXPECT_TRUE(WroteRuntimeError(*session, 100));
  EXPECT_EQ(session->Stderr(), "");
  EXPECT_EQ(ReadFileBytes(PathOf("empty.SWL")), "");
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
}

TEST_F(Stop, CtrlBreakEndsWithCaretCAndStatus255) {
  const struct {
    const char* name;
    std::function<void(PtySession&)> interrupt;
  } kCases[] = {
      {"Ctrl-\\", [](PtySession& session) { session.Send(kCtrlBackslash); }},
      {"SIGINT", [](PtySession& session) { session.Kill(SIGINT); }},
      {"SIGQUIT", [](PtySession& session) { session.Kill(SIGQUIT); }},
  };
  FixtureRecord record;
  record.option_text = "Kept";
  WriteMenuFile(PathOf("menu.SWL"), {record});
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

// A Ctrl-\\ that reaches the editor after its last look for a break but
// before its wait for a key has begun must end the run then, not wait for
// another key. strace sends the break (SIGQUIT) while the first screen is
// being written to the terminal: its handler runs as that write returns,
// which is exactly between the last look and the wait.
TEST_F(Stop, CtrlBreakBetweenTheLastLookAndTheKeyWaitIsNotLost) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  auto session = StartProgram({SWLEDIT_BINARY_PATH},
                              TracedBy(strace, {"-o", "/dev/null", "-P", "/dev/tty", "-e",
                                                "trace=write", "-e",
                                                "inject=write:signal=SIGQUIT:when=1"}));
  EXPECT_EQ(session->WaitForExit(), Exited(255));
  EXPECT_TRUE(session->WaitForText(std::string(kPrompt) + "^C"));
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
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
