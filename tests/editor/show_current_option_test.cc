/*
 * Opens a menu on the test console, calls ShowCurrentOption and compares the screen rows, the
 * cursor and a cell's colour with what is expected. The call takes no arguments and works from
 * shared editor state, so OpenMenu has to come first in each test.
 */
#include "editor/show_current_option.h"

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "menu_data/option_display.h"
#include "services/console/console.h"
#include "support/editor_texts.h"

namespace {

using ShowCurrentOptionTest = EditorTest;

TEST_F(ShowCurrentOptionTest, ShowsTheTwelveLinesWithAlignedValues) {
  MenuOption option = Option(-5, "Play the game");
  option.Y = 7;
  option.ActiveColor = 255;
  option.InactiveColor = 3;
  option.CmdKey.Assign("ab");
  // The option stands second in the menu, so the rows must carry record number 1, not 0.
  OpenMenu({Option(0, "first"), option}, 1);
  ShowCurrentOption();
  EXPECT_EQ(ScreenRows(0, kOptionDisplayLineCount), OptionRows(1, {.x = -5,
                                                                   .y = 7,
                                                                   .option_text = "Play the game",
                                                                   .active_color = 255,
                                                                   .inactive_color = 3,
                                                                   .cmd_key = "ab",
                                                                   .m_string = ""}));
  // The blank line 12 leaves the cursor at the start of row 12.
  EXPECT_EQ(ConsoleScreen().CursorRow(), 12);
  EXPECT_EQ(ConsoleScreen().CursorColumn(), 0);
  EXPECT_EQ(ConsoleScreen().At(0, 0).Foreground(), 11);
}

TEST_F(ShowCurrentOptionTest, LongTextRunsOverSeveralRows) {
  OpenMenu({Option(0, std::string(255, 'w'))});
  ShowCurrentOption();
  // 32 label characters, the quote, 255 characters and the closing quote:
  // 289 cells from row 10, wrapping at 80 columns.
  EXPECT_EQ(ConsoleScreen().RowText(10).size(), 80u);
  // 289 is 3 * 80 + 49, so rows 10 to 12 are full and row 13 holds the last 48 characters and the
  // quote.
  EXPECT_EQ(ConsoleScreen().RowText(13), std::string(48, 'w') + "\"");
  // Three rows below the 12 where the cursor ends when the text fits on one row.
  EXPECT_EQ(ConsoleScreen().CursorRow(), 15);
}

TEST_F(ShowCurrentOptionTest, ForeignOverlongFieldsShowAtMostTheirCapacity) {
  MenuOption option = Option(0, "x");
  option.CmdKey.Assign("ab");
  // Only the length changes, so the row still reads "ab" only if the display limits the length
  // itself.
  option.CmdKey.length = 250;  // As another program might have written it.
  OpenMenu({option});
  ShowCurrentOption();
  EXPECT_EQ(ConsoleScreen().RowText(8), CmdKeyRow("ab"));
}

TEST_F(ShowCurrentOptionTest, LeavesStateAsItFoundIt) {
  OpenMenu({Option(1, "a"), Option(2, "b"), Option(3, "c")}, 2);
  // A copy, since CurrentOption itself is compared after the call.
  const MenuOption before = CurrentOption;
  ShowCurrentOption();
  EXPECT_EQ(CurrentOption, before);
  EXPECT_EQ(RecordPosition(MenuFile), 2);
}

}  // namespace
