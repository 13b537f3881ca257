#include "services/screen_model.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

void WriteString(ScreenModel& screen, std::string_view text) {
  for (char character : text) {
    screen.Write(static_cast<uint8_t>(character));
  }
}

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

TEST(ScreenModel, ClearBlanksInTheCurrentColoursAndHomesTheCursor) {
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
  screen.Resize(6, 4);
  EXPECT_EQ(screen.ToString(), "line1\nline2\nline3");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 3);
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
