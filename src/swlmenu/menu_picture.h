// The menu's screen as a picture for reviews, wikis and browsers: an SVG
// image or a self-contained HTML page, each cell's glyph (code page 437 as
// its Unicode character) in a monospace font at its place, in the colours of
// the PC palette, a blinking one blinking; under the screen a caption with
// the title and a line for each option not wholly on it.
#ifndef SWLEDIT_SWLMENU_MENU_PICTURE_H_
#define SWLEDIT_SWLMENU_MENU_PICTURE_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "swlmenu/menu_screen.h"

// What a picture says besides its screen.
struct MenuCaption {
  std::string_view menu_name;  // As the file system has it.
  std::string title;           // What follows the name: code page 437 bytes, one line.
  // The options not wholly on the screen, a line each (DescribeOffScreen).
  std::span<const OffScreenOption> off_screen;
};

// Where a picture goes, piece after piece, so that a caption of thousands
// of lines is never held whole.
using PictureSink = std::function<void(std::string_view)>;

// The size of a cell in the SVG image, in pixels: the PC's 9 x 16 font.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
// Where a glyph's baseline lies below its cell's top.
inline constexpr int kBaseline = 12;

void WriteMenuSvg(const MenuScreen& screen, const MenuCaption& caption, const PictureSink& sink);
void WriteMenuHtml(const MenuScreen& screen, const MenuCaption& caption, const PictureSink& sink);

// Appends the caption's first line, the menu's name, ": " and its title,
// escaped. The name is its own characters where it is UTF-8 without a
// control character, else each byte its code page 437 glyph, so any name
// makes a well-formed picture.
void AppendCaptionTitle(const MenuCaption& caption, std::string& out);

// Hands `out` to `sink` and empties it once it holds a piece's worth.
void SendWhenFull(std::string& out, const PictureSink& sink);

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
