// A terminal window that shrinks and grows back: the editor keeps what it
// wrote, shows all of it again at the old size without a key pressed, keeps
// its cursor where the next character goes (behind the typed text again once
// the window is back), and wraps later lines at the new width.
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"

namespace {

// Every row of the screen, as the operator reads it.
std::vector<std::string> AllRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 0; row < session.Rows(); ++row) rows.push_back(session.RowText(row));
  return rows;
}

// Waits until the screen reads `rows` with the cursor at `cursor`.
::testing::AssertionResult WaitForScreenAndCursor(PtySession& session,
                                                  const std::vector<std::string>& rows,
                                                  CursorPos cursor) {
  if (session.WaitForScreen([&](const PtySession& screen) {
        return AllRows(screen) == rows && screen.CursorPosition() == cursor;
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the screen:\n" << session.ScreenText();
}

// Shrinks the window past the cursor, which stands behind the text typed on
// its row, and grows it back to 80 x 25 with no key typed: shrunk, the
// cursor shows at the start of the next row, where the next character would
// go; grown back, the screen is whole again and the cursor behind the text.
// Then `character` is typed and must stand there, the cursor behind it.
::testing::AssertionResult ShrinkGrowBackAndType(PtySession& session, char character) {
  const std::vector<std::string> whole = AllRows(session);
  const CursorPos cursor = session.CursorPosition();
  if (cursor.column < 30) {
    return ::testing::AssertionFailure() << "the cursor is not past column 30: " << cursor.column;
  }
  if (auto resized = session.Resize(30, 10); !resized) return resized;
  if (!session.WaitForScreen([&](const PtySession& screen) {
        return screen.CursorPosition() == CursorPos{0, cursor.row + 1};
      })) {
    return ::testing::AssertionFailure()
           << "shrunk, the cursor is not at the start of row " << cursor.row + 1 << ":\n"
           << session.ScreenText();
  }
  if (auto resized = session.Resize(80, 25); !resized) return resized;
  if (auto back = WaitForScreenAndCursor(session, whole, cursor); !back) return back;
  session.Send(std::string(1, character));
  std::vector<std::string> typed = whole;
  typed[static_cast<size_t>(cursor.row)] += character;
  return WaitForScreenAndCursor(session, typed, CursorPos{cursor.column + 1, cursor.row});
}

using ResizeTest = EndToEndTest;

// At the file-name prompt, a window shrunk past the cursor and grown back
// with no key shows the cursor behind the typed name again, and the next
// character typed stands there.
TEST_F(ResizeTest, TheCursorComesBackBehindTheTypedNameAndTypingGoesOnThere) {
  auto session = StartEditor();
  session->Send("ab");
  ASSERT_TRUE(session->WaitForText(std::string(kPrompt) + "ab"));
  ASSERT_EQ(session->CursorPosition(), (CursorPos{40, 4}));
  EXPECT_TRUE(ShrinkGrowBackAndType(*session, 'c'));
  // A character erased while the window is narrower than its column leaves
  // the cursor where the next one goes: shrunk, the start of the next row,
  // and the narrow layout stays with the window grown back.
  ASSERT_TRUE(session->Resize(30, 10));
  session->Send("\x08z");
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.RowText(4) == std::string(kPrompt).substr(0, 30) && screen.RowText(5) == "z" &&
           screen.CursorPosition() == CursorPos{1, 5};
  })) << session->ScreenText();
  ASSERT_TRUE(session->Resize(80, 25));
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.RowText(4) == std::string(kPrompt) + "ab" && screen.RowText(5) == "z" &&
           screen.CursorPosition() == CursorPos{1, 5};
  })) << session->ScreenText();
  session->Send(kEnter);
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("abz.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("abz.SWL")), DefaultRecordBytes());
}

TEST_F(ResizeTest, TheCommandScreenComesBackWholeWhenTheWindowGrowsBack) {
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  auto session = OpenEditor("NAME");
  ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, records[0])));
  const std::vector<std::string> whole = AllRows(*session);
  const CursorPos cursor = session->CursorPosition();
  ASSERT_TRUE(session->Resize(20, 8));
  // The cursor stands at the bottom, where the next line goes, and the rows
  // above it show the end of the command list.
  EXPECT_TRUE(session->WaitForScreen([&](const PtySession& screen) {
    return screen.RowText(6) == kMenuLines.back() && screen.CursorPosition() == CursorPos{0, 7};
  })) << session->ScreenText();
  ASSERT_TRUE(session->Resize(80, 25));
  EXPECT_TRUE(WaitForScreenAndCursor(*session, whole, cursor));
  // It goes on as before.
  session->Send("]");
  EXPECT_TRUE(WaitForOption(*session, 1, records[1]));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

// In the dialogue, a prompt cut off by a shrink comes back when the window
// grows back; the next character typed goes where the cursor stands, and it
// wraps at the new width.
TEST_F(ResizeTest, ThePromptsOfTheDialogueComeBackAndTypingGoesOnWhereTheCursorIs) {
  const std::vector<FixtureRecord> records = DistinctRecords(1);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  auto session = OpenEditor("NAME");
  session->Send("I");
  ASSERT_TRUE(session->WaitForText(kPrompts[0].text));
  session->Send("Text\r");
  ASSERT_TRUE(session->WaitForText(AnsweredRow(1, "")));
  const std::vector<std::string> whole = AllRows(*session);
  const CursorPos cursor = session->CursorPosition();
  ASSERT_EQ(cursor, (CursorPos{37, 4}));

  ASSERT_TRUE(session->Resize(30, 10));
  // Past the new width, the next character starts the next line.
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.CursorPosition() == CursorPos{0, 5} && screen.RowText(0).starts_with("This Is");
  })) << session->ScreenText();
  ASSERT_TRUE(session->Resize(80, 25));
  EXPECT_TRUE(WaitForScreenAndCursor(*session, whole, cursor));
  // Behind typed digits too; the next digit goes behind them.
  session->Send("12");
  ASSERT_TRUE(session->WaitForText(AnsweredRow(1, "12")));
  EXPECT_TRUE(ShrinkGrowBackAndType(*session, '3'));

  // Keys typed right after the window changed go where the changed window
  // puts them.
  ASSERT_TRUE(session->Resize(30, 10));
  session->Send(std::string(9, '7'));
  session->Send(std::string(26, '7'));
  // Typed at the cursor and wrapped at the new width of 30.
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.RowText(5) == std::string(30, '7') && screen.RowText(6) == std::string(5, '7');
  })) << session->ScreenText();
  ASSERT_TRUE(session->Resize(80, 25));
  // Grown back, the narrow layout stays until the next key, the cursor
  // behind its last character.
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.RowText(6) == std::string(5, '7') && screen.CursorPosition() == CursorPos{5, 6};
  })) << session->ScreenText();
  // Erased again: the field takes a number.
  session->Send("\x01");  // Ctrl-A.
  session->Send("-5\r1\r2\r3\rK\rM\rY");
  ASSERT_TRUE(session->WaitForText(kSavedLine));
  ASSERT_TRUE(WaitForOption(*session, 0, records[0]));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  FixtureRecord added = {.x = -5,
                         .y = 1,
                         .option_text = "Text",
                         .active_color = 2,
                         .inactive_color = 3,
                         .cmd_key = "K",
                         .m_string = "M"};
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords({records[0], added}));
}

}  // namespace
