// Our model of the PC text screen: cells of one code page 437 byte and a PC
// attribute, a cursor and the current colours. Plain data, no terminal: the
// console writes into it and the renderer brings the terminal up to date
// from it.
//
// The screen keeps everything written at the largest size the terminal has
// had, while the terminal shows as much of it as fits: its size (Columns,
// Rows) is the terminal's, at the top left, moved down just enough to show
// the cursor. So a terminal that shrinks keeps what it cannot show and shows
// it again when it grows back. Writing wraps at the terminal's width, and a
// line feed scrolls once the whole kept screen is full. Positions (At,
// CursorRow, Put, MoveCursor) are the terminal's.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_SCREEN_MODEL_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_SCREEN_MODEL_H_

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The PC text attribute of a cell: foreground colour in bits 0-3 (0-15 of
// the PC palette), background in bits 4-6, blink in bit 7.
inline constexpr uint8_t kForegroundBits = 0x0F;
inline constexpr uint8_t kBackgroundBits = 0x70;
// The top bit of a PC text attribute: the foreground blinks.
inline constexpr uint8_t kBlinkBit = 0x80;
// Light grey on black, the attribute of a screen nothing has coloured yet.
inline constexpr uint8_t kDefaultAttribute = 0x07;

struct Cell {
  uint8_t character = ' ';  // Code page 437 byte.
  uint8_t attribute = kDefaultAttribute;
  // The foreground colour, 0-15 of the PC palette.
  uint8_t Foreground() const { return static_cast<uint8_t>(attribute & kForegroundBits); }
  // The background colour, 0-7 of the PC palette; 0 is black.
  uint8_t Background() const { return static_cast<uint8_t>((attribute & kBackgroundBits) >> 4); }
  bool operator==(const Cell&) const = default;
};
// No padding: rows of cells compare equal byte for byte (memcmp) exactly
// when every cell does.
static_assert(std::has_unique_object_representations_v<Cell>);

inline constexpr int kDefaultColumns = 80;
inline constexpr int kDefaultRows = 25;

// The largest screen the model takes, whatever size the terminal claims; the
// rest of a larger terminal stays blank. 400 columns hold the longest line
// the editor writes (an option's text of 255 characters behind its label and
// quotes, 290 in all) on one row, 150 rows the tallest screen several times
// over. A clear and a render only look at the rows in use, so a turn of the
// command loop costs about what it does at 80 x 25 up to this size
// (BM_UnchangedRedraw); beyond it the cost grows with the width.
inline constexpr int kMaxColumns = 400;
inline constexpr int kMaxRows = 150;

class ScreenModel {
 public:
  // A size outside 1 to kMaxColumns by 1 to kMaxRows is taken as the nearest
  // inside, here and in Resize.
  ScreenModel(int columns = kDefaultColumns, int rows = kDefaultRows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const Cell& At(int column, int row) const;  // 0-based.
  // The cells of row `row`, left to right.
  std::span<const Cell> Row(int row) const;
  // Where the next character goes, as the terminal shows it: past the
  // terminal's width (it shrank under the cursor) that is the start of the
  // next line.
  int CursorColumn() const { return WrapPending() ? 0 : cursor_column_; }
  int CursorRow() const { return ShownCursorRow() - view_top_; }

  // The attribute later writes and clears use.
  uint8_t Attribute() const { return attribute_; }
  // Foreground 0-15 of the PC palette; the background is kept, blink off.
  void SetForeground(int color);
  // Foreground 0-15 and background 0-7 of the PC attribute `attribute`; its
  // blink bit is dropped, as no terminal here shows it.
  void SetAttribute(uint8_t attribute) {
    attribute_ = static_cast<uint8_t>(attribute & (kForegroundBits | kBackgroundBits));
  }

  // Blanks every cell in the current attribute; cursor to the top left.
  void Clear();
  // Writes one byte as a glyph at the cursor and advances it; after the last
  // column the cursor goes to the start of the next line, scrolling on the
  // bottom line. Control bytes are glyphs too, written like any other.
  void Write(uint8_t character);
  // The same for each byte of `text` in turn.
  void Write(std::span<const uint8_t> text);
  // Cursor to column 0 of its row.
  void CarriageReturn();
  // Cursor one row down; on the bottom row the screen scrolls up one line,
  // the new line blank in the current attribute.
  void LineFeed();
  // CarriageReturn and LineFeed.
  void EndLine();
  // Sets one cell without moving the cursor (used by line editing to erase);
  // a row above the terminal's top that is still kept may be set too.
  void Put(int column, int row, uint8_t character);
  // Cursor to (column, row), on what is kept: a column past the terminal's
  // width is where a shrink would have left the cursor there.
  void MoveCursor(int column, int row);

  // Takes the terminal's new size. Everything written is kept, the new cells
  // blank in the current attribute. The cursor keeps its place behind what
  // was written: past the new width it shows at the start of the next line,
  // where the next character would go, and a terminal grown back before that
  // character shows it behind the text again.
  void Resize(int columns, int rows);
  // A cursor past the terminal's width starts the next line now, as the next
  // Write would: its position is then the cell that Write fills.
  void WrapPastWidth();

  // How far the terminal's rows have moved up over what was written since
  // the screen was made: scrolls, and the terminal showing rows further down.
  // It falls where the terminal shows rows further up again. The renderer and
  // the line editor compare it with an earlier reading.
  uint64_t ScrollCount() const { return scroll_count_ + view_top_; }

  // The size of what is kept; at least the terminal's.
  int KeptColumns() const { return kept_columns_; }
  int KeptRows() const { return kept_rows_; }

  // The rows from this one down are blank, untouched since the last clear.
  // A clear and a render skip them, so a large screen costs little more than
  // the rows in use.
  int UsedRows() const;

  // Row `row` as bytes, trailing blanks dropped (for tests and golden screens).
  std::string RowText(int row) const;
  // All rows joined by '\n', trailing blanks and trailing empty rows dropped.
  std::string ToString() const;

 private:
  void ScrollUp();
  // The terminal shrank under the cursor since the last write.
  bool WrapPending() const { return cursor_column_ >= columns_; }
  // The kept row the cursor shows on: the next one where the wrap is
  // pending, on the bottom row the row the scroll brings up.
  int ShownCursorRow() const {
    return WrapPending() ? std::min(cursor_row_ + 1, kept_rows_ - 1) : cursor_row_;
  }
  // The terminal's rows start at the top, or just low enough to show the
  // cursor.
  void FollowCursor();
  Cell& KeptAt(int column, int kept_row);
  const Cell& KeptAt(int column, int kept_row) const;

  int columns_;  // The terminal's size.
  int rows_;
  int kept_columns_;  // What is kept: the largest size seen.
  int kept_rows_;
  std::vector<Cell> cells_;  // Row-major, kept_columns_ x kept_rows_.
  // Below kept_columns_; at or past columns_ only after a shrink, until the
  // next write.
  int cursor_column_ = 0;
  int cursor_row_ = 0;  // A kept row, below kept_rows_.
  int view_top_ = 0;    // The kept row the terminal's top row shows.
  uint8_t attribute_ = kDefaultAttribute;
  uint64_t scroll_count_ = 0;
  int used_rows_ = 0;
  uint8_t blank_attribute_ = kDefaultAttribute;  // What the rows from used_rows_ down are blank in.
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_SCREEN_MODEL_H_
