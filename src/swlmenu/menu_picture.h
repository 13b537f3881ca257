// The menu's screen as a picture for reviews, wikis and browsers: an SVG
// image or a self-contained HTML page, each cell's glyph (code page 437 as
// its Unicode character) in a monospace font at its place, in the colours of
// the PC palette, a blinking one blinking; under the screen a caption with
// the title and a line for each option not wholly on it.
#ifndef SWLEDIT_SWLMENU_MENU_PICTURE_H_
#define SWLEDIT_SWLMENU_MENU_PICTURE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "swlmenu/menu_screen.h"

// What a picture says besides its screen.
struct MenuCaption {
  std::string title;                 // Code page 437 bytes, one line.
  std::vector<std::string> lines;    // Code page 437 bytes, one line each.
};

// The size of a cell in the SVG image, in pixels: the PC's 9 x 16 font.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
// Where a glyph's baseline lies below its cell's top.
inline constexpr int kBaseline = 12;

std::string MenuSvg(const MenuScreen& screen, const MenuCaption& caption);
std::string MenuHtml(const MenuScreen& screen, const MenuCaption& caption);

// The colour of PC palette number `color` (0-15) as CSS writes it:
// "#0000AA" for blue.
std::string_view PcColorCss(int color);

// Appends the glyphs of `bytes` (services/cp437.h; 0x00 a blank) with the
// characters that XML and HTML give a meaning escaped.
void AppendEscapedGlyphs(std::span<const uint8_t> bytes, std::string& out);
void AppendEscapedGlyphs(std::string_view bytes, std::string& out);

// Calls `visit(first, end, attribute)` for each stretch [first, end) of the
// cells of `row` that share one attribute, left to right.
template <typename Visit>
void ForEachAttributeRun(std::span<const Cell, kHostColumns> row, Visit&& visit) {
  int first = 0;
  for (int column = 1; column <= kHostColumns; ++column) {
    if (column == kHostColumns || row[column].attribute != row[first].attribute) {
      visit(first, column, row[first].attribute);
      first = column;
    }
  }
}

// Whether a cell's glyph is a blank: the space and 0x00.
inline bool IsBlankGlyph(uint8_t character) { return character == ' ' || character == 0x00; }

#endif  // SWLEDIT_SWLMENU_MENU_PICTURE_H_
