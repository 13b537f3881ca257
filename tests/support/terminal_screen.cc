/*
 * Wraps a libvterm terminal: Feed pushes program output through its parser, and the readers then
 * query the resulting cells. Cell readers go through CellAt, and the text searches build on
 * RowText. Two things flow the other way, through static callbacks that get the object back as
 * `user`: answers to queries, passed to the reply handler, and cursor visibility, kept in a
 * member.
 */
#include "support/terminal_screen.h"

#include <iomanip>
#include <sstream>

#include "support/terminal_colors.h"

namespace {

// Picks the shortest UTF-8 form by range, then splits the code point into six-bit groups: 0x263A
// becomes E2 98 BA.
void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// A direct RGB colour has no palette number, so it reads like the default here; PcColor tells the
// two apart.
int ColorNumber(const VTermColor& color, bool is_default) {
  if (is_default || !VTERM_COLOR_IS_INDEXED(&color)) return kDefaultColor;
  return color.indexed.idx;
}

// The default is tested first, then RGB and indexes above 15 are set aside, so the palette lookup
// sees only 0-15. Terminal colour 4, for example, gives PC colour 1.
int PcColor(const VTermColor& color, bool is_default) {
  if (is_default) return kDefaultColor;
  if (!VTERM_COLOR_IS_INDEXED(&color) || color.indexed.idx > 15) return kOtherColor;
  return PcColorOfTerminal(color.indexed.idx);
}

}  // namespace

TerminalScreen::TerminalScreen(int columns, int rows, bool bold_is_bright, ReplyHandler reply)
    : columns_(columns),
      rows_(rows),
      reply_(std::move(reply)),
      terminal_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(terminal_)) {
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, &TerminalScreen::Reply, this);
  callbacks_.settermprop = &TerminalScreen::SetTerminalProperty;
  // libvterm keeps this pointer and `this`, so the callback table is a member and the object must
  // not be copied or moved.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(terminal_), bold_is_bright ? 1 : 0);
}

// The screen belongs to the terminal and is freed with it.
TerminalScreen::~TerminalScreen() { vterm_free(terminal_); }

void TerminalScreen::Feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

// libvterm takes rows before columns. The members must follow the new size, because the row and
// screen loops run to them.
void TerminalScreen::Resize(int columns, int rows) {
  vterm_set_size(terminal_, rows, columns);
  columns_ = columns;
  rows_ = rows;
}

char32_t TerminalScreen::Character(int column, int row) const {
  const uint32_t character = CellAt(column, row).chars[0];
  return character == 0 ? U' ' : character;
}

std::string TerminalScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    const VTermScreenCell cell = CellAt(column, row);
    // An untouched cell holds no character; a blank keeps the later columns in place.
    if (cell.chars[0] == 0) text += ' ';
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(cell.chars[i], text);
    }
    // A wide character also covers the next cell, which must not be read as text: width 2 at
    // column 4 makes the loop go on at column 6.
    if (cell.width > 1) column += cell.width - 1;
  }
  // On a blank row the search gives npos, and adding 1 wraps it to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TerminalScreen::ScreenText() const {
  std::ostringstream out;
  for (int row = 0; row < rows_; ++row) {
    out << std::setw(2) << row << "|" << RowText(row) << "\n";
  }
  return out.str();
}

// Matches within a single row, after trailing blanks are dropped, so text that wraps onto a second
// row is not found.
int TerminalScreen::FindRow(std::string_view text) const {
  for (int row = 0; row < rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return row;
  }
  return -1;
}

int TerminalScreen::TerminalForeground(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return ColorNumber(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int TerminalScreen::TerminalBackground(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return ColorNumber(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

int TerminalScreen::PcForeground(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return PcColor(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int TerminalScreen::PcBackground(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  return PcColor(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

std::optional<Rgb> TerminalScreen::ForegroundRgb(int column, int row) const {
  VTermScreenCell cell = CellAt(column, row);
  // Asked before the conversion, which rewrites the colour in place.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return std::nullopt;
  vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
  return Rgb{cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue};
}

bool TerminalScreen::Bold(int column, int row) const { return CellAt(column, row).attrs.bold != 0; }

int TerminalScreen::CursorColumn() const { return Cursor().col; }

int TerminalScreen::CursorRow() const { return Cursor().row; }

int TerminalScreen::SetTerminalProperty(VTermProp property, VTermValue* value, void* user) {
  if (property == VTERM_PROP_CURSORVISIBLE) {
    static_cast<TerminalScreen*>(user)->cursor_visible_ = value->boolean != 0;
  }
  return 1;
}

// Runs inside Feed, while libvterm is still parsing. The view covers libvterm's own bytes, so a
// handler that keeps them must copy. Without a handler the answers are dropped.
void TerminalScreen::Reply(const char* bytes, size_t length, void* user) {
  const ReplyHandler& reply = static_cast<TerminalScreen*>(user)->reply_;
  if (reply) reply(std::string_view(bytes, length));
}

VTermScreenCell TerminalScreen::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell;
}

VTermPos TerminalScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position;
}
