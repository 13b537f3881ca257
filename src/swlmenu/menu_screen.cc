/*
 * Places each option's text on an in-memory grid of character and attribute cells, and words the
 * lines that describe options. Drawing and coverage start from the same origin-adjusted place and
 * clip at the same edges, so the characters counted as visible are the ones drawn. Adding an
 * option to a layout draws it and notes it if part of it falls outside. The active option is later
 * drawn over a copy of the screen, so one layout can serve for any choice of active option.
 */
#include "swlmenu/menu_screen.h"

#include <algorithm>

#include "swlmenu/counted.h"

HostPlace PlaceOf(const MenuOption& option, int origin) {
  return HostPlace{option.X - origin, option.Y - origin};
}

Coverage CoverageOf(const MenuOption& option, int origin) {
  const HostPlace place = PlaceOf(option, origin);
  const int length = static_cast<int>(option.OptionText.Value().size());
  const bool row_on_screen = place.row >= 0 && place.row < kHostRows;
  // The columns [first, end) of the text that lie in [0, kHostColumns).
  const int first = std::max(place.column, 0);
  // Six characters at column 78 give first 78 and end 80, so 2 land; five at column -3 give 0 and
  // 2, also 2. Four at column 90 give 90 and 80, a negative width that the max below turns into 0.
  const int end = std::min(place.column + length, kHostColumns);
  return Coverage{length, row_on_screen ? std::max(end - first, 0) : 0,
                  row_on_screen && place.column >= 0 && place.column < kHostColumns};
}

MenuScreen::MenuScreen(int origin) : origin_(origin) { cells_.fill(Cell{' ', kDefaultAttribute}); }

// Nothing is checked here: column must be in [0, 80) and row in [0, 25). Cells lie row by row, so
// column 5 of row 2 is index 165.
const Cell& MenuScreen::At(int column, int row) const {
  return cells_[static_cast<size_t>(row) * kHostColumns + column];
}

std::span<const Cell, kHostColumns> MenuScreen::Row(int row) const {
  return std::span<const Cell, kHostColumns>(&cells_[static_cast<size_t>(row) * kHostColumns],
                                             kHostColumns);
}

void MenuScreen::Draw(const MenuOption& option, uint8_t attribute) {
  const HostPlace place = PlaceOf(option, origin_);
  if (place.row < 0 || place.row >= kHostRows) return;
  int column = place.column;
  for (const uint8_t character : option.OptionText.Value()) {
    if (column >= kHostColumns) return;
    // Characters left of the screen are skipped but still move the column on: a text at column -3
    // shows from its fourth character, in column 0.
    if (column >= 0) {
      cells_[static_cast<size_t>(place.row) * kHostColumns + column] = {character, attribute};
    }
    ++column;
  }
}

std::string KeyAndPlace(const BoundedString<2>& key, int16_t x, int16_t y) {
  std::string text = "key \"";
  for (const uint8_t character : key.Value()) text += static_cast<char>(character);
  return text + "\", at X " + std::to_string(x) + ", Y " + std::to_string(y);
}

std::string DescribeActive(int32_t number, int32_t count, const MenuOption& option) {
  return "#" + std::to_string(number) + " of " + std::to_string(count) + ", " +
         KeyAndPlace(option.CmdKey, option.X, option.Y);
}

std::string DescribeOffScreen(const OffScreenOption& off_screen) {
  const std::string line = "Option #" + std::to_string(off_screen.number) + ", " +
                           KeyAndPlace(off_screen.key, off_screen.x, off_screen.y) + ": ";
  const Coverage& coverage = off_screen.coverage;
  if (coverage.on_screen == 0) return line + "outside the screen";
  return line + std::to_string(coverage.on_screen) + " of " +
         Counted(coverage.length, "character") + " on the screen";
}

void MenuLayout::Add(const MenuOption& option) {
  screen.Draw(option, option.InactiveColor);
  const Coverage coverage = CoverageOf(option, screen.Origin());
  if (!coverage.Whole()) {
    // The count has not yet gone up, so it is this option's own number, from 0.
    off_screen.push_back(OffScreenOption{options, option.X, option.Y, option.CmdKey, coverage});
  }
  ++options;
}

MenuScreen WithActive(const MenuLayout& layout, const MenuOption& active) {
  MenuScreen screen = layout.screen;
  screen.Draw(active, active.ActiveColor);
  return screen;
}
