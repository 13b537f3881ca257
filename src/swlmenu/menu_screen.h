// The menu as the host draws it: an 80 x 25 PC text screen, blank and black
// at first, with each option's text written into its cells from its place
// rightwards in one colour (a PC text attribute), as a host writes into text
// memory: no wrap at a row's end, no scroll, the cells past an edge left out.
// Plain data, no terminal: the preview shows it on the console or writes it
// as a picture.
#ifndef SWLEDIT_SWLMENU_MENU_SCREEN_H_
#define SWLEDIT_SWLMENU_MENU_SCREEN_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/console_logic/screen_model.h"

inline constexpr int kHostColumns = 80;
inline constexpr int kHostRows = 25;

// The cell where an option's text starts: its X and Y less the host's
// origin, the number its first column and row go by (0 or 1).
struct HostPlace {
  int column;
  int row;
};
HostPlace PlaceOf(const MenuOption& option, int origin);

// How much of an option's text falls on the screen.
struct Coverage {
  int length;     // The text's characters.
  int on_screen;  // Those that land in a cell of the screen.
  bool place_on_screen;
  // All of it is on the screen: every character, and for an empty text its
  // place. An option that is not is listed beside the screen.
  bool Whole() const { return on_screen == length && place_on_screen; }
};
Coverage CoverageOf(const MenuOption& option, int origin);

class MenuScreen {
 public:
  // A blank black screen of a host whose first cell is column `origin`, row
  // `origin`.
  explicit MenuScreen(int origin = 0);

  int Origin() const { return origin_; }
  const Cell& At(int column, int row) const;  // 0-based cells.
  std::span<const Cell, kHostColumns> Row(int row) const;

  // Writes `option`'s text into its cells in `attribute` (foreground bits
  // 0-3, background 4-6, blink 7), over what they held.
  void Draw(const MenuOption& option, uint8_t attribute);

 private:
  int origin_;
  std::array<Cell, kHostColumns * kHostRows> cells_;
};

// An option not wholly on the screen, as the preview lists it.
struct OffScreenOption {
  int32_t number;
  int16_t x;
  int16_t y;
  BoundedString<2> key;
  Coverage coverage;
};

// An option's command key and place as the preview names them, in code
// page 437 bytes: `key "G", at X 78, Y 3`.
std::string KeyAndPlace(const BoundedString<2>& key, int16_t x, int16_t y);

// The active option `number` of `count`, as the preview names it:
// `#3 of 12, key "G", at X 10, Y 5`.
std::string DescribeActive(int32_t number, int32_t count, const MenuOption& option);

// One line, in code page 437 bytes, for an option not wholly on the screen:
// `Option #7, key "G", at X 78, Y 3: 2 of 6 characters on the screen`, or
// `...: outside the screen` where none of it is.
std::string DescribeOffScreen(const OffScreenOption& off_screen);

// A menu laid out option by option in file order: each drawn in its
// inactive colour, a later one over an earlier, as the host draws them
// before it shows one active; those not wholly on the screen noted in order.
struct MenuLayout {
  explicit MenuLayout(int origin = 0) : screen(origin) {}
  // Lays out the next option of the file, number `options`.
  void Add(const MenuOption& option);

  MenuScreen screen;
  std::vector<OffScreenOption> off_screen;
  int32_t options = 0;
};

// The screen of `layout` with `active` drawn over it in its active colour,
// as the host shows its active option.
MenuScreen WithActive(const MenuLayout& layout, const MenuOption& active);

#endif  // SWLEDIT_SWLMENU_MENU_SCREEN_H_
