#include "services/console_logic/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "support/console_testing.h"

namespace {

TEST(ScreenModel, StartsBlankInLightGreyWithTheCursorTopLeft) {
  const ScreenModel screen(4, 2);
  EXPECT_EQ(screen.Columns(), 4);
  EXPECT_EQ(screen.Rows(), 2);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(screen.At(column, row), (Cell{' ', 7}));
    }
  }
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 0);
}

TEST(ScreenModel, WritesInTheCurrentAttributeAndAdvances) {
  ScreenModel screen(10, 3);
  screen.SetForeground(14);
  WriteString(screen, "ab");
  screen.SetForeground(1);
  screen.Write('c');
  EXPECT_EQ(screen.At(0, 0), (Cell{'a', 14}));
  EXPECT_EQ(screen.At(1, 0), (Cell{'b', 14}));
  EXPECT_EQ(screen.At(2, 0), (Cell{'c', 1}));
  EXPECT_EQ(screen.At(3, 0), (Cell{' ', 7}));
  EXPECT_EQ(screen.CursorColumn(), 3);
}

TEST(ScreenModel, ControlBytesAreStoredAsGlyphsNotActedOn) {
  ScreenModel screen(10, 3);
  WriteString(screen, "a\r\n\x1b\x08");
  EXPECT_EQ(screen.RowText(0), std::string("a\r\n\x1b\x08"));
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 0);
}

TEST(ScreenModel, SetForegroundKeepsTheBackgroundAndClearsBlink) {
  ScreenModel screen(4, 2);
  screen.SetForeground(0x1F);  // Only the low four bits are a foreground.
  EXPECT_EQ(screen.Attribute(), 0x0F);
  screen.SetForeground(4);
  EXPECT_EQ(screen.Attribute(), 0x04);
}

TEST(ScreenModel, WrapsAfterTheLastColumn) {
  ScreenModel screen(4, 3);
  WriteString(screen, "abcd");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 1);
  WriteString(screen, "ef");
  EXPECT_EQ(screen.ToString(), "abcd\nef");
  EXPECT_EQ(screen.ScrollCount(), 0u);
}

TEST(ScreenModel, WritingTheLastCellScrollsTheScreen) {
  ScreenModel screen(3, 2);
  WriteString(screen, "abcdef");
  EXPECT_EQ(screen.ToString(), "def");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.ScrollCount(), 1u);
}

TEST(ScreenModel, LineFeedOnTheBottomRowScrollsInTheCurrentAttribute) {
  ScreenModel screen(5, 3);
  WriteString(screen, "one");
  screen.EndLine();
  WriteString(screen, "two");
  screen.EndLine();
  WriteString(screen, "three");  // Fills the bottom row: scrolls once.
  screen.SetForeground(11);
  screen.Write('x');
  screen.EndLine();  // Scrolls again: the new bottom row in colour 11.
  EXPECT_EQ(screen.ToString(), "three\nx");
  EXPECT_EQ(screen.ScrollCount(), 2u);
  EXPECT_EQ(screen.At(0, 1), (Cell{'x', 11}));
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(screen.At(column, 2), (Cell{' ', 11}));
  }
  // The row that came up from below the first scroll was blank in colour 7.
  EXPECT_EQ(screen.At(4, 1), (Cell{' ', 7}));
}

TEST(ScreenModel, LineFeedKeepsTheColumnAndCarriageReturnKeepsTheRow) {
  ScreenModel screen(6, 3);
  WriteString(screen, "ab");
  screen.LineFeed();
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 1);
  screen.CarriageReturn();
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(ScreenModel, ClearBlanksInTheCurrentColorsAndHomesTheCursor) {
  ScreenModel screen(3, 2);
  WriteString(screen, "abcd");
  screen.SetForeground(9);
  screen.Clear();
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(screen.At(column, row), (Cell{' ', 9}));
    }
  }
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_EQ(screen.ToString(), "");
}

// Whether every cell of the rows from `first_row` down is `cell`, or (with
// any_attribute) a blank of any attribute.
::testing::AssertionResult RowsHold(const ScreenModel& screen, int first_row, Cell cell,
                                    bool any_attribute = false) {
  for (int row = first_row; row < screen.Rows(); ++row) {
    for (int column = 0; column < screen.Columns(); ++column) {
      const Cell& found = screen.At(column, row);
      if (any_attribute ? found.character != ' ' : !(found == cell)) {
        return ::testing::AssertionFailure()
               << "cell (" << column << "," << row << ") is '" << found.character << "' in "
               << static_cast<int>(found.attribute);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A clear looks only at the rows in use, where the rest is blank in its own
// attribute already; whatever came before, every cell ends blank in the
// current one. And the rows from UsedRows down are blank at every step.
TEST(ScreenModel, ClearBlanksEveryCellAndUsedRowsCoversAllThatIsWritten) {
  ScreenModel screen(6, 5);
  // clang-format off
  const struct {
    const char* name;
    std::function<void(ScreenModel&)> apply;
    int used_rows;  // -1: not pinned down, only that the rows below are blank.
  } kSteps[] = {
      {"a new screen", [](ScreenModel&) {}, 0},
      {"two rows written", [](ScreenModel& s) { WriteString(s, "abcdefgh"); }, 2},
      {"a blank put on row 3", [](ScreenModel& s) { s.Put(1, 3, ' '); }, 4},
      {"cleared", [](ScreenModel& s) { s.Clear(); }, 0},
      {"scrolled by a line feed on the bottom row, same colour",
       [](ScreenModel& s) {
         s.MoveCursor(0, 4);
         WriteString(s, "z");
         s.EndLine();
       },
       4},
      {"cleared in another colour",
       [](ScreenModel& s) {
         s.SetForeground(9);
         s.Clear();
       },
       0},
      {"scrolled in another colour",
       [](ScreenModel& s) {
         WriteString(s, "q");
         s.SetForeground(4);
         s.MoveCursor(0, 4);
         s.EndLine();
       },
       -1},
      {"resized", [](ScreenModel& s) { s.Resize(8, 7); }, -1},
  };
  // clang-format on
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    step.apply(screen);
    if (step.used_rows >= 0) {
      EXPECT_EQ(screen.UsedRows(), step.used_rows);
    }
    EXPECT_TRUE(RowsHold(screen, screen.UsedRows(), Cell{' ', 0}, true));
    // Cleared in each colour the steps use, the one of the blank rows among
    // them, and once more after a write.
    for (const uint8_t color : {7, 9, 4, 14}) {
      SCOPED_TRACE("cleared in colour " + std::to_string(color));
      ScreenModel cleared = screen;
      cleared.SetForeground(color);
      cleared.Clear();
      EXPECT_TRUE(RowsHold(cleared, 0, Cell{' ', color}));
      WriteString(cleared, "again");
      cleared.Clear();
      EXPECT_TRUE(RowsHold(cleared, 0, Cell{' ', color}));
    }
  }
}

TEST(ScreenModel, PutSetsOneCellWithoutMovingTheCursorAndIgnoresOutside) {
  ScreenModel screen(4, 2);
  screen.SetForeground(2);
  screen.Put(3, 1, 'z');
  screen.Put(4, 1, 'y');
  screen.Put(0, -1, 'y');
  EXPECT_EQ(screen.At(3, 1), (Cell{'z', 2}));
  EXPECT_EQ(screen.ToString(), "\n   z");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 0);
}

TEST(ScreenModel, MoveCursorStaysOnTheScreen) {
  ScreenModel screen(4, 2);
  screen.MoveCursor(2, 1);
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 1);
  screen.MoveCursor(9, -3);
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 0);
}

// A terminal that shrinks shows the top left of what was written, moved
// down just enough to show the cursor; grown back, it shows all of it again.
TEST(ScreenModel, ResizeKeepsEverythingWrittenAndShowsTheCursor) {
  ScreenModel screen(6, 4);
  WriteString(screen, "line1");
  screen.EndLine();
  WriteString(screen, "line2");
  screen.EndLine();
  WriteString(screen, "line3");
  screen.Resize(4, 3);
  EXPECT_EQ(screen.Columns(), 4);
  EXPECT_EQ(screen.Rows(), 3);
  // The cursor was past the new width: the next character starts the next
  // line, which the terminal shows at its bottom.
  EXPECT_EQ(screen.ToString(), "line\nline");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 2);
  // Grown back before a character came, the cursor is behind the text again.
  screen.Resize(6, 4);
  EXPECT_EQ(screen.ToString(), "line1\nline2\nline3");
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 2);
  WriteString(screen, "!");
  EXPECT_EQ(screen.ToString(), "line1\nline2\nline3!");
}

// After a shrink past the cursor, the cursor shows where the next character
// goes, and that character lands there: on the next row, or on the bottom
// row after the scroll it brings. A terminal grown back after it keeps the
// narrow layout, with the cursor behind the character.
TEST(ScreenModel, TheNextCharacterAfterAShrinkGoesWhereTheCursorShows) {
  // clang-format off
  const struct {
    std::string_view name;
    int prompt_row;
    std::string_view shrunk;  // After the character, at 3 x 3.
    int character_row;        // Where it landed, on the terminal at 3 x 3.
  } kCases[] = {
      {"a row below the prompt", 0, "abc\nz", 1},
      {"the prompt on the bottom row", 2, "abc\nz", 2},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(6, 3);
    screen.MoveCursor(0, test.prompt_row);
    WriteString(screen, "abcde");
    screen.Resize(3, 3);
    const int column = screen.CursorColumn();
    const int row = screen.CursorRow();
    EXPECT_EQ(column, 0);
    WriteString(screen, "z");
    EXPECT_EQ(screen.At(column, row).character, 'z');
    EXPECT_EQ(row, test.character_row);
    EXPECT_EQ(screen.ToString().substr(screen.ToString().size() - test.shrunk.size()), test.shrunk);
    screen.Resize(6, 3);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.At(0, screen.CursorRow()).character, 'z');
  }
}

TEST(ScreenModel, WritingAfterAResizeWrapsAtTheNewWidth) {
  ScreenModel screen(8, 3);
  screen.Resize(4, 3);
  WriteString(screen, "abcdef");
  EXPECT_EQ(screen.ToString(), "abcd\nef");
  screen.Resize(8, 3);
  EXPECT_EQ(screen.ToString(), "abcd\nef");
  // Cells never written before are blank in the current colours.
  screen.SetForeground(3);
  screen.Resize(10, 5);
  EXPECT_EQ(screen.At(9, 4), (Cell{' ', 3}));
  EXPECT_EQ(screen.At(1, 1), (Cell{'f', 7}));
}

// A text written in one call goes on at the cursor in the current
// attribute: across the row's end, scrolling on the bottom row, and from a
// cursor a shrink left past the width.
TEST(ScreenModel, WritesATextInOneCall) {
  // clang-format off
  const struct {
    std::string_view name;
    int column;
    int row;
    bool shrunk;  // Written at 6 columns, the cursor past 4 first.
    std::string_view text;
    std::string_view screen;
    int cursor_column;
    int cursor_row;
    uint64_t scrolls;
  } kCases[] = {
      {"inside a row", 1, 0, false, "ab", "xab", 3, 0, 0},
      {"to the row's last cell", 3, 1, false, "abc", "xy\n   abc", 0, 2, 0},
      {"over several rows", 2, 0, false, "abcdefghijklm", "xyabcd\nefghij\nklm", 3, 2, 0},
      {"past the bottom row, scrolling", 4, 3, false, "abcdefghijklmn",
       "    ab\ncdefgh\nijklmn", 0, 3, 3},
      {"after a shrink", 4, 1, true, "abcdef", "xy\n\nabcd\nef", 2, 3, 0},
      {"nothing", 2, 2, false, "", "xy", 2, 2, 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(6, 4);
    screen.SetForeground(2);
    WriteString(screen, "xy");
    screen.MoveCursor(test.column, test.row);
    if (test.shrunk) {
      WriteString(screen, "w");
      screen.Resize(4, 4);
    }
    screen.SetForeground(13);
    screen.Write(std::span(reinterpret_cast<const uint8_t*>(test.text.data()), test.text.size()));
    EXPECT_EQ(screen.ToString(), test.screen);
    EXPECT_EQ(screen.CursorColumn(), test.cursor_column);
    EXPECT_EQ(screen.CursorRow(), test.cursor_row);
    EXPECT_EQ(screen.ScrollCount(), test.scrolls);
    if (!test.text.empty()) {
      EXPECT_EQ(screen.At(test.cursor_column == 0 ? screen.Columns() - 1 : test.cursor_column - 1,
                          test.cursor_column == 0 ? test.cursor_row - 1 : test.cursor_row),
                (Cell{static_cast<uint8_t>(test.text.back()), 13}));
    }
  }
}

// While the terminal is smaller than what is kept, a line feed scrolls only
// once all that is kept is full; until then the terminal shows rows further
// down, which counts as the terminal's rows moving up.
TEST(ScreenModel, ASmallerTerminalShowsRowsFurtherDown) {
  ScreenModel screen(4, 4);
  screen.Resize(4, 2);
  const uint64_t before = screen.ScrollCount();
  for (const char* line : {"a", "b", "c"}) {
    WriteString(screen, line);
    screen.EndLine();
  }
  EXPECT_EQ(screen.ToString(), "c");
  EXPECT_EQ(screen.ScrollCount(), before + 2);
  screen.Resize(4, 4);
  EXPECT_EQ(screen.ToString(), "a\nb\nc");
  EXPECT_EQ(screen.ScrollCount(), before);
}

// Whatever size it is given, made or resized, the model takes one within
// 1 x 1 and kMaxColumns x kMaxRows, the nearest to it; its cursor stays on it.
TEST(ScreenModel, TakesNoSizeBeyondItsBound) {
  // clang-format off
  const struct {
    int columns;
    int rows;
    int kept_columns;
    int kept_rows;
  } kCases[] = {
      {65535, 65535, kMaxColumns, kMaxRows},
      {kMaxColumns + 1, 10, kMaxColumns, 10},
      {10, kMaxRows + 1, 10, kMaxRows},
      {kMaxColumns, kMaxRows, kMaxColumns, kMaxRows},
      {0, -5, 1, 1},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::to_string(test.columns) + " x " + std::to_string(test.rows));
    const ScreenModel made(test.columns, test.rows);
    EXPECT_EQ(made.Columns(), test.kept_columns);
    EXPECT_EQ(made.Rows(), test.kept_rows);
    ScreenModel resized(20, 5);
    resized.MoveCursor(19, 4);
    resized.Resize(test.columns, test.rows);
    EXPECT_EQ(resized.Columns(), test.kept_columns);
    EXPECT_EQ(resized.Rows(), test.kept_rows);
    EXPECT_LT(resized.CursorColumn(), test.kept_columns);
    EXPECT_LT(resized.CursorRow(), test.kept_rows);
  }
}

TEST(ScreenModel, GoldenScreen) {
  ScreenModel screen(12, 5);
  WriteString(screen, "Title");
  screen.EndLine();
  screen.EndLine();
  WriteString(screen, "  indented line");
  screen.EndLine();
  EXPECT_EQ(screen.ToString(), R"(Title

  indented l
ine)");
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.CursorRow(), 4);
}

}  // namespace
