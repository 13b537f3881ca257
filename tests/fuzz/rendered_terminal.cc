/*
 * Replays a stream of terminal output into a grid of cells and then compares that grid with a
 * screen model. Take splits the stream into control bytes, escape sequences and glyphs; each
 * handler returns or implies how many bytes it used, so the next piece starts right after. The
 * handlers share the cursor, the pen colour and the background flag, and a painted or blanked cell
 * copies what is in force at that moment. A cursor coordinate of -1 means unknown and has to be
 * set again before anything depends on it. CheckShows comes last, once the bytes of a present have
 * been taken.
 */
#include "rendered_terminal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "services/text/cp437.h"
#include "support/terminal_colors.h"

namespace {

constexpr char kEscape = '\033';

// The length of the well-formed UTF-8 character at the start of `bytes`
// (none overlong, no surrogate, at most U+10FFFF) and its code point; 0 when
// there is none.
size_t DecodeUtf8(std::string_view bytes, char32_t& code_point) {
  // `bytes` must hold at least one byte. `code_point` is written even when the result is 0, so it
  // means something only with a length above 0.
  const auto lead = static_cast<uint8_t>(bytes[0]);
  code_point = lead;
  if (lead < 0x80) return 1;
  // Lead bytes 0xC2-0xDF begin two bytes, 0xE0-0xEF three, 0xF0-0xF4 four.
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || bytes.size() < length) return 0;
  // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to 0,
  // below 0x800, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. C3 A9 gives 3 from the lead, then 3 << 6 | 0x29 = 0xE9.
  code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto follower = static_cast<uint8_t>(bytes[i]);
    if (follower < 0x80 || follower > 0xBF) return 0;
    code_point = (code_point << 6) | (follower & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return code_point < kSmallest[length] || code_point > 0x10FFFF || surrogate ? 0 : length;
}

// A decimal parameter of at most three digits, -1 when it is not one.
int SmallNumber(std::string_view text) {
  // Three digits keep the value at 999 or less, so the sum below cannot overflow. The -1 falls
  // outside the ranges the callers accept, so they need no separate test for malformed text.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

// The code point a model byte shows as: its code page 437 glyph, decoded
// once for all bytes rather than once a cell at every check.
char32_t GlyphCodePoint(uint8_t character) {
  static const std::array<char32_t, 256> code_points = [] {
    std::array<char32_t, 256> decoded{};
    for (size_t byte = 0; byte < decoded.size(); ++byte) {
      DecodeUtf8(Cp437Glyph(static_cast<uint8_t>(byte)), decoded[byte]);
    }
    return decoded;
  }();
  return code_points[character];
}

}  // namespace

RenderedTerminal::RenderedTerminal(int columns, int rows) { Resize(columns, rows); }

void RenderedTerminal::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // Fresh cells hold kUnknown, which is above any Unicode code point, and are not on black, so a
  // cell the renderer forgets to repaint fails CheckShows. Pen, background and cursor visibility
  // carry over a resize.
  cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), Shown{});
  cursor_column_ = -1;
  cursor_row_ = -1;
}

void RenderedTerminal::Take(std::string_view bytes) {
  size_t position = 0;
  while (position < bytes.size()) {
    const std::string_view rest = bytes.substr(position);
    const auto byte = static_cast<uint8_t>(rest[0]);
    if (byte == kEscape) {
      FuzzCheck(rest.size() >= 2 && rest[1] == '[', "every escape starts a control sequence");
      // The 2 covers ESC and '['. For ESC[5;10H the handler sees "5;10H" and returns 5, so the
      // position moves on by 7.
      position += 2 + TakeControlSequence(rest.substr(2));
    } else if (byte < 0x20 || byte == 0x7F) {
      TakeControl(rest[0]);
      ++position;
    } else {
      position += TakeGlyph(rest);
    }
  }
}

void RenderedTerminal::TakeControl(char control) {
  switch (control) {
    // Makes the column known even after a wrap, but leaves the row as it was: a line feed straight
    // after still needs a row address first.
    case '\r': cursor_column_ = 0; break;
    case '\n':
      FuzzCheck(cursor_row_ >= 0, "a line feed from a known row");
      if (cursor_row_ + 1 < rows_) {
        ++cursor_row_;
      } else {
        // On the bottom row the screen scrolls: each row moves up by one, the top one is lost, and
        // the last is blanked. The cursor keeps its row and column.
        std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
        std::fill(cells_.end() - columns_, cells_.end(), Shown{' ', -1, black_});
      }
      break;
    case '\b': MoveColumn(-1); break;
    default: FuzzCheck(false, "no control byte outside the renderer's moves and sequences");
  }
}

void RenderedTerminal::MoveRow(int distance) {
  // Must come before the addition: from an unknown row of -1, a move of 3 would land on row 2 and
  // pass the check below.
  FuzzCheck(cursor_row_ >= 0, "a row move from a known row");
  cursor_row_ += distance;
  FuzzCheck(cursor_row_ >= 0 && cursor_row_ < rows_, "a row move stays on the screen");
}

void RenderedTerminal::MoveColumn(int distance) {
  FuzzCheck(cursor_column_ >= 0, "a column move from a known column");
  cursor_column_ += distance;
  FuzzCheck(cursor_column_ >= 0 && cursor_column_ < columns_, "a column move stays on the screen");
}

void RenderedTerminal::Erase(int count) {
  FuzzCheck(cursor_column_ >= 0 && cursor_row_ >= 0, "an erase where the cursor is known");
  // Ending exactly at the edge is allowed: on 80 columns with the cursor at 75, a count of 5 fits
  // and 6 does not. A count of -1 from malformed parameters fails here too.
  FuzzCheck(count >= 1 && cursor_column_ + count <= columns_, "an erase stays on the line");
  for (int column = cursor_column_; column < cursor_column_ + count; ++column) {
    At(column, cursor_row_) = Shown{' ', -1, black_};
  }
}

size_t RenderedTerminal::TakeControlSequence(std::string_view bytes) {
  size_t final_index = 0;
  // This range holds the digits, ';' and '?', so both "5;10" and "?25" are gathered whole before
  // the final byte is looked at.
  while (final_index < bytes.size() && bytes[final_index] >= 0x30 && bytes[final_index] <= 0x3F) {
    ++final_index;
  }
  FuzzCheck(final_index < bytes.size() && bytes[final_index] >= 0x40 && bytes[final_index] <= 0x7E,
            "a control sequence ends in a final byte");
  const std::string_view parameters = bytes.substr(0, final_index);
  const char final_byte = bytes[final_index];
  // A move or erase without a count takes one.
  const int count = parameters.empty() ? 1 : SmallNumber(parameters);
  if (final_byte == 'H' && parameters.empty()) {
    cursor_column_ = 0;
    cursor_row_ = 0;
  } else if (final_byte == 'H') {
    // Addresses count from 1 and cells from 0: "5;10" puts the cursor at row 4, column 9. A lone
    // row number leaves the column at -1 and is refused.
    const size_t separator = parameters.find(';');
    const int row = SmallNumber(parameters.substr(0, separator));
    const int column =
        separator == std::string_view::npos ? -1 : SmallNumber(parameters.substr(separator + 1));
    FuzzCheck(row >= 1 && row <= rows_ && column >= 1 && column <= columns_,
              "the cursor address is on the screen");
    cursor_row_ = row - 1;
    cursor_column_ = column - 1;
  } else if (final_byte == 'G') {
    // Sets the column alone, so after a wrap the row stays unknown until it is addressed as well.
    FuzzCheck(count >= 1 && count <= columns_, "the column address is on the screen");
    cursor_column_ = count - 1;
  } else if (final_byte == 'd') {
    FuzzCheck(count >= 1 && count <= rows_, "the row address is on the screen");
    cursor_row_ = count - 1;
  } else if (final_byte >= 'A' && final_byte <= 'D') {
    FuzzCheck(count >= 1, "a move has a count");
    if (final_byte == 'A') MoveRow(-count);
    if (final_byte == 'B') MoveRow(count);
    if (final_byte == 'C') MoveColumn(count);
    if (final_byte == 'D') MoveColumn(-count);
  } else if (final_byte == 'X') {
    Erase(count);
  } else if (final_byte == 'K' && parameters.empty()) {
    FuzzCheck(cursor_column_ >= 0, "an erase where the cursor is known");
    Erase(columns_ - cursor_column_);
  } else if (final_byte == 'J' && parameters == "2") {
    // The cursor stays where it was, known or not; only the cells change.
    std::fill(cells_.begin(), cells_.end(), Shown{' ', -1, black_});
  } else if (final_byte == 'M' && parameters.empty()) {
    FuzzCheck(cursor_row_ >= 0, "a line is deleted where the cursor is known");
    // Rows below the cursor move up over its row and the last row is blanked. With 3 rows of 80
    // and the cursor on row 1, cells 160-239 move to 80-159. On the last row nothing moves and the
    // row is just blanked.
    const auto row_start = cells_.begin() + static_cast<std::ptrdiff_t>(cursor_row_) * columns_;
    std::move(row_start + columns_, cells_.end(), row_start);
    std::fill(cells_.end() - columns_, cells_.end(), Shown{' ', -1, black_});
    cursor_column_ = 0;
  } else if (final_byte == 'l' && parameters == "?25") {
    cursor_visible_ = false;
  } else if (final_byte == 'h' && parameters == "?25") {
    cursor_visible_ = true;
  } else if (final_byte == 'm') {
    TakeAttributes(parameters);
  } else {
    FuzzCheck(false, "the control sequence is one of the renderer's");
  }
  return final_index + 1;
}

void RenderedTerminal::TakeAttributes(std::string_view parameters) {
  // Several attributes may come in one sequence, taken in order.
  std::vector<std::string_view> numbers;
  for (size_t start = 0;;) {
    const size_t separator = parameters.find(';', start);
    // Empty parameters still give one empty entry, which the loop below takes as a reset.
    numbers.push_back(parameters.substr(start, separator - start));
    if (separator == std::string_view::npos) break;
    start = separator + 1;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string_view number = numbers[i];
    if (number.empty() || number == "0") {
      // A reset drops the black background too, so cells painted after it fail CheckShows until a
      // 40 is sent again.
      pen_ = -1;
      black_ = false;
    } else if (number == "40") {
      black_ = true;
    } else if (number == "1") {
      // Bold: the bright half on eight-colour terminals; colours stay.
    } else if (number.size() == 2 && (number[0] == '3' || number[0] == '9') && number[1] >= '0' &&
               number[1] <= '7') {
      // 30-37 give colours 0-7 and 90-97 give 8-15: "31" is 1, "91" is 9.
      pen_ = (number[1] - '0') + (number[0] == '9' ? 8 : 0);
    } else if (number == "38" && i + 2 < numbers.size() && numbers[i + 1] == "5" &&
               SmallNumber(numbers[i + 2]) >= 0 && SmallNumber(numbers[i + 2]) <= 255) {
      pen_ = SmallNumber(numbers[i + 2]);
      // Steps over the "5" and the colour number, which would otherwise be read as attributes of
      // their own.
      i += 2;
    } else {
      FuzzCheck(false, "the attributes are a colour or a reset");
    }
  }
}

size_t RenderedTerminal::TakeGlyph(std::string_view bytes) {
  char32_t code_point = 0;
  const size_t length = DecodeUtf8(bytes, code_point);
  FuzzCheck(length > 0, "the glyphs are well-formed UTF-8");
  // U+0080-U+009F are well-formed as two bytes, but a terminal may obey them as controls instead
  // of drawing them.
  FuzzCheck(code_point < 0x80 || code_point > 0x9F, "no C1 control among the glyphs");
  FuzzCheck(cursor_row_ >= 0 && cursor_column_ >= 0, "a glyph is sent where the cursor is known");
  At(cursor_column_, cursor_row_) = Shown{code_point, pen_, black_};
  // Terminals wrap late: past the last column the place is unknown.
  if (++cursor_column_ == columns_) {
    cursor_column_ = -1;
    cursor_row_ = -1;
  }
  return length;
}

void RenderedTerminal::CheckShows(const ScreenModel& screen) const {
  // Comes first because the loops use this terminal's size to index both grids.
  FuzzCheck(screen.Columns() == columns_ && screen.Rows() == rows_,
            "the terminal has the model's size");
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const Cell& cell = screen.At(column, row);
      const Shown& shown = At(column, row);
      FuzzCheck(shown.black, "every cell shows on black");
      if (cell.character == ' ' || cell.character == 0x00) {
        // The colour is not compared, since a blank has no visible foreground and an erase stores
        // -1 for it.
        FuzzCheck(shown.code_point == ' ', "a blank cell shows blank");
        continue;
      }
      FuzzCheck(shown.code_point == GlyphCodePoint(cell.character),
                "a cell shows the model's glyph");
      FuzzCheck(shown.color == kTerminalColorOfPc[cell.Foreground()],
                "a glyph shows in its colour");
    }
  }
  FuzzCheck(cursor_column_ == screen.CursorColumn() && cursor_row_ == screen.CursorRow(),
            "the cursor is at the model's cursor");
  FuzzCheck(cursor_visible_, "the cursor is visible after a present");
}

RenderedTerminal::Shown& RenderedTerminal::At(int column, int row) {
  // Rows lie one after another: at 80 columns, column 5 of row 2 is cell 165. Nothing is checked
  // here, so callers must pass a known place on the screen.
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                static_cast<size_t>(column)];
}

const RenderedTerminal::Shown& RenderedTerminal::At(int column, int row) const {
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                static_cast<size_t>(column)];
}
