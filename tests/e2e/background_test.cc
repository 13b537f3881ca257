// The PC screen is light text on black: on a terminal with colours every
// cell the editor writes or clears shows on black, whatever the terminal's
// own background, and the terminal's own colours are back after it ends; on
// a terminal without colours nothing of the background changes.
#include <chrono>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"

namespace {

constexpr int kBlack = 0;

struct TerminalKind {
  const char* name;
  std::string term;
  bool bold_high_bright;
  int background;  // What every cell must show: black, or the terminal's own.
};

// clang-format off
const TerminalKind kTerminals[] = {
    {"xterm-256color", "xterm-256color", false, kBlack},
    {"xterm, 8 colours", "xterm", true, kBlack},
    {"screen, no back-colour erase", "screen", true, kBlack},
    {"vt100, no colours", "vt100", false, kDefaultColor},
};
// clang-format on

// The first cell whose background is not `background`, or an empty string.
std::string CellNotOn(const PtySession& session, int background) {
  for (int row = 0; row < session.Rows(); ++row) {
    for (int column = 0; column < session.Columns(); ++column) {
      if (session.BackgroundAt(column, row) != background) {
        return "(" + std::to_string(column) + "," + std::to_string(row) + ") has background " +
               std::to_string(session.BackgroundAt(column, row)) + " in:\n" + session.ScreenText();
      }
    }
  }
  return "";
}

// Waits until every cell shows on `background`: the harness stops at the
// first screen that shows a text, which may come before the blanks after it.
::testing::AssertionResult WaitForEveryCellOn(PtySession& session, int background) {
  if (session.WaitForScreen(
          [&](const PtySession& screen) { return CellNotOn(screen, background).empty(); },
          std::chrono::milliseconds(3000))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << CellNotOn(session, background);
}

using BackgroundTest = EndToEndTest;

TEST_F(BackgroundTest, EveryCellShowsOnBlackWhereTheTerminalHasColors) {
  for (const TerminalKind& kind : kTerminals) {
    SCOPED_TRACE(kind.name);
    std::filesystem::remove(PathOf("NAME.SWL"));
    WriteMenuFile(PathOf("NAME.SWL"), DistinctRecords(2));
    PtyOptions options;
    options.term = kind.term;
    options.bold_high_bright = kind.bold_high_bright;
    // The shell after the editor writes in the terminal's own colours.
    auto session = StartProgram(
        {"/bin/sh", "-c", "\"$0\"; printf after >/dev/tty", SWLEDIT_BINARY_PATH}, options);
    ASSERT_TRUE(session->WaitForText(kPrompt.substr(0, kPrompt.size() - 1)));
    EXPECT_TRUE(WaitForEveryCellOn(*session, kind.background)) << "the start screen";
    session->Send("NAME\r");
    ASSERT_TRUE(WaitForOption(*session, 0, DistinctRecords(2)[0]));
    EXPECT_TRUE(WaitForEveryCellOn(*session, kind.background)) << "the command screen";
    session->Send("I");
    ASSERT_TRUE(session->WaitForText(kPrompts[0].text));
    session->Send("Text\r5\r");
    ASSERT_TRUE(session->WaitForText(AnsweredRow(2, "")));
    EXPECT_TRUE(WaitForEveryCellOn(*session, kind.background)) << "the dialogue";
    session->Send("6\r1\r2\rK\rM\rN");
    ASSERT_TRUE(WaitForOption(*session, 0, DistinctRecords(2)[0]));
    session->Send("Q");
    ASSERT_TRUE(session->WaitForText("after"));
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    const int row = session->FindRow("after");
    const int column = static_cast<int>(session->RowText(row).find("after"));
    EXPECT_EQ(session->BackgroundAt(column, row), kDefaultColor);
    EXPECT_EQ(session->ForegroundAt(column, row), kDefaultColor);
  }
}

}  // namespace
