// The menu as the host draws it: which cell gets which glyph and attribute,
// and which options are listed as not wholly on the screen.
#include "swlmenu/menu_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key comes last, so a caller that gives one must give both colours too; the 0, 0 in the
// listing cases below is there for that.
MenuOption Option(int16_t x, int16_t y, std::string_view text, uint8_t active = 0x70,
                  uint8_t inactive = 0x0B, std::string_view key = "") {
  MenuOption option;
  option.X = x;
  option.Y = y;
  option.OptionText.Assign(text);
  option.ActiveColor = active;
  option.InactiveColor = inactive;
  option.CmdKey.Assign(key);
  return option;
}

// Row `row` as its glyphs, the screen's blanks as '.', 80 in all.
std::string RowGlyphs(const MenuScreen& screen, int row) {
  std::string glyphs;
  for (const Cell& cell : screen.Row(row)) {
    // Both conditions are needed: a blank that belongs to a text has the text's attribute and
    // stays ' ', so " a " at column 2 gives ".. a ". Texts in these tests must hold no '.', which
    // would look like an untouched cell.
    glyphs += cell.attribute == kDefaultAttribute && cell.character == ' '
                  ? '.'
                  : static_cast<char>(cell.character);
  }
  return glyphs;
}

std::string Dots(int count) { return std::string(static_cast<size_t>(count), '.'); }

// Each case draws one text on a fresh screen, then checks the glyphs of every row and the
// attributes of the text's row.
TEST(MenuScreen, WritesEachTextFromItsPlaceInItsColour) {
  // clang-format off
  const struct {
    const char* name;
    // The X and Y that the menu gives to the first cell. With origin 1, X 11, Y 6 is column 10,
    // row 5.
    int origin;
    MenuOption option;
    // Counted from 0 whatever the origin, as Row and At count.
    int row;
    std::string glyphs;  // The row, 80 cells.
  } kCases[] = {
      {"the first cell", 0, Option(0, 0, "Go"), 0, "Go" + Dots(78)},
      {"in the middle", 0, Option(10, 5, "Files"), 5, Dots(10) + "Files" + Dots(65)},
      {"origin 1: X 1, Y 1 is the first cell", 1, Option(1, 1, "Go"), 0, "Go" + Dots(78)},
      {"origin 1, in the middle", 1, Option(11, 6, "Files"), 5, Dots(10) + "Files" + Dots(65)},
      {"the last row, to the last column", 0, Option(76, 24, "Exit"), 24, Dots(76) + "Exit"},
      {"cut at the right edge, no wrap", 0, Option(77, 3, "Logoff"), 3, Dots(77) + "Log"},
      {"begun left of the screen", 0, Option(-3, 2, "Logoff"), 2, "off" + Dots(77)},
      {"blanks of the text are its cells too", 0, Option(2, 1, " a "), 1, ".. a " + Dots(75)},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    MenuScreen screen(test.origin);
    // 0x1E is neither of the option's own colours (0x70 and 0x0B), so the check below shows that
    // Draw uses the attribute it is given.
    screen.Draw(test.option, 0x1E);
    // Every row is compared, so the cut "off" of "Logoff" would be noticed if it wrapped to the
    // start of row 4.
    for (int row = 0; row < kHostRows; ++row) {
      EXPECT_EQ(RowGlyphs(screen, row), row == test.row ? test.glyphs : Dots(80)) << "row " << row;
    }
    for (int column = 0; column < kHostColumns; ++column) {
      // A '.' marks an untouched cell and a ' ' one the text drew, so the blanks around "a" must
      // have the text's attribute as well. This indexing relies on the expected row being 80
      // characters long.
      const bool drawn = test.glyphs[column] != '.';
      EXPECT_EQ(screen.At(column, test.row).attribute, drawn ? 0x1E : kDefaultAttribute)
          << "column " << column;
    }
  }
}

// "left of it" has 10 characters, so from X -11 it ends at column -2. "far right" from 32767 would
// end at 32775, more than an int16_t holds, so the clipping has to work in a wider type.
TEST(MenuScreen, DrawsNothingOfATextOffTheScreen) {
  for (const MenuOption& option :
       {Option(80, 0, "right of it"), Option(-11, 0, "left of it"), Option(0, 25, "below"),
        Option(0, -1, "above"), Option(-32768, -32768, "far"), Option(32767, 3, "far right")}) {
    SCOPED_TRACE(std::to_string(option.X) + ", " + std::to_string(option.Y));
    MenuScreen screen;
    screen.Draw(option, 0x4F);
    for (int row = 0; row < kHostRows; ++row) EXPECT_EQ(RowGlyphs(screen, row), Dots(80));
  }
}

// Each option has inactive and active colours of its own, so an attribute read back tells which
// option drew the cell and in which state.
TEST(MenuLayout, DrawsInFileOrderInactiveAndTheActiveOverAll) {
  MenuLayout layout;
  layout.Add(Option(0, 1, "AAAAAA", 0x70, 0x02));
  layout.Add(Option(2, 1, "BB", 0x71, 0x03));  // Over the middle of the first.
  layout.Add(Option(0, 2, "CCC", 0x1F, 0x04));
  layout.Add(Option(1, 2, "D", 0x2E, 0x05));
  EXPECT_EQ(RowGlyphs(layout.screen, 1), "AABBAA" + Dots(74));
  EXPECT_EQ(RowGlyphs(layout.screen, 2), "CDC" + Dots(77));
  // Column 1 belongs to "D", added later and drawn over the middle of "CCC".
  const uint8_t inactive_row_2[] = {0x04, 0x05, 0x04};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(layout.screen.At(column, 2).attribute, inactive_row_2[column]);
  }
  // The third option active comes out over the later fourth, whole, in its
  // active colour; the rest stays as laid out.
  const MenuScreen active = WithActive(layout, Option(0, 2, "CCC", 0x1F, 0x04));
  EXPECT_EQ(RowGlyphs(active, 2), "CCC" + Dots(77));
  for (int column = 0; column < 3; ++column) EXPECT_EQ(active.At(column, 2).attribute, 0x1F);
  EXPECT_EQ(active.At(2, 1).attribute, 0x03);
  EXPECT_EQ(active.At(0, 1).attribute, 0x02);
  // Counts the four calls of Add; drawing the active option adds none.
  EXPECT_EQ(layout.options, 4);
}

// An option is listed if any of its characters falls off the screen, and an empty text if its
// place does. "abcde" from X -4 fills columns -4 to 0, so 1 of 5 shows.
TEST(MenuLayout, ListsEveryOptionNotWhollyOnTheScreen) {
  // clang-format off
  const struct {
    const char* name;
    int origin;
    MenuOption option;
    bool listed;
    std::string line;  // Where listed, as number 0.
  } kCases[] = {
      {"on the screen", 0, Option(10, 5, "Files"), false, ""},
      {"to the last cell", 0, Option(75, 24, "Exit!"), false, ""},
      {"an empty text on the screen", 0, Option(3, 3, ""), false, ""},
      {"one column too far", 0, Option(76, 24, "Exit!", 0, 0, "X"), true,
       "Option #0, key \"X\", at X 76, Y 24: 4 of 5 characters on the screen"},
      {"begun left of it", 0, Option(-2, 0, "Go", 0, 0, "G"), true,
       "Option #0, key \"G\", at X -2, Y 0: outside the screen"},
      {"below it", 0, Option(3, 25, "Below", 0, 0, "BL"), true,
       "Option #0, key \"BL\", at X 3, Y 25: outside the screen"},
      {"an empty text off it", 0, Option(80, 0, ""), true,
       "Option #0, key \"\", at X 80, Y 0: outside the screen"},
      {"one character of it", 0, Option(-4, 9, "abcde"), true,
       "Option #0, key \"\", at X -4, Y 9: 1 of 5 characters on the screen"},
      {"origin 1: X 0 is left of it", 1, Option(0, 1, "a"), true,
       "Option #0, key \"\", at X 0, Y 1: outside the screen"},
      {"origin 1: X 80, Y 25 is the last cell", 1, Option(80, 25, "z"), false, ""},
      {"origin 1: Y 26 is below it", 1, Option(80, 26, "z"), true,
       "Option #0, key \"\", at X 80, Y 26: outside the screen"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    MenuLayout layout(test.origin);
    layout.Add(test.option);
    // ASSERT rather than EXPECT, since the first entry is read next and would not exist if the
    // list were empty.
    ASSERT_EQ(layout.off_screen.size(), test.listed ? 1u : 0u);
    if (test.listed) {
      // The line gives X and Y as the menu has them, without taking off the origin: X 80, Y 26
      // stays so under origin 1.
      EXPECT_EQ(DescribeOffScreen(layout.off_screen[0]), test.line);
    }
  }
}

TEST(MenuLayout, NumbersTheListedOptionsByTheirPlaceInTheFile) {
  MenuLayout layout;
  // Options on the screen are numbered too, from 0: Y 30 comes second and is number 1, Y -1 comes
  // fifth and is number 4.
  for (int16_t y : {0, 30, 1, 2, -1, 3}) layout.Add(Option(0, y, "x"));
  ASSERT_EQ(layout.off_screen.size(), 2u);
  EXPECT_EQ(layout.off_screen[0].number, 1);
  EXPECT_EQ(layout.off_screen[1].number, 4);
  EXPECT_EQ(layout.off_screen[1].y, -1);
}

}  // namespace
