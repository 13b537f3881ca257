// The host's text screen, as swlmenu sees it: 80 columns of 25 rows, and
// where an option's text stands on it.
#ifndef SWLEDIT_SWLMENU_SCREEN_GEOMETRY_H_
#define SWLEDIT_SWLMENU_SCREEN_GEOMETRY_H_

#include <cstdint>

#include "menu_data/menu_option.h"
#include "services/screen_model.h"

inline constexpr int kScreenColumns = kDefaultColumns;
inline constexpr int kScreenRows = kDefaultRows;

// Where a host's screen starts counting: most count the first cell as
// column 0, row 0 (the default option stands there); some count from 1.
inline constexpr int kDefaultOrigin = 0;

// The cell an option's text starts in, counted from 0 whatever the origin;
// it may lie off the screen.
struct ScreenCell {
  int column = 0;
  int row = 0;
};

inline ScreenCell OptionCell(const MenuOption& option, int origin) {
  return {option.X - origin, option.Y - origin};
}

inline bool OnScreen(ScreenCell cell) {
  return cell.column >= 0 && cell.column < kScreenColumns && cell.row >= 0 &&
         cell.row < kScreenRows;
}

// The parts of a colour number, a PC text attribute (services/screen_model.h).
inline int ForegroundOf(uint8_t colour) { return colour & kForegroundBits; }
inline int BackgroundOf(uint8_t colour) { return (colour & kBackgroundBits) >> 4; }

#endif  // SWLEDIT_SWLMENU_SCREEN_GEOMETRY_H_
