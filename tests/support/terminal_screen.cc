/*
 * Turns the program's output into a grid of cells that tests can query. Feed hands bytes to
 * libvterm, whose state layer calls back into the static functions here; `user` carries the
 * object, and they write to cells_. The pen, meaning the colours and bold in force, stays in
 * libvterm and is copied into a cell when a glyph is put or an area erased. The queries read the
 * stored cells, but the cursor position is asked of libvterm. columns_, rows_ and cells_ must
 * change together, since every index is worked out from columns_.
 */
#include "support/terminal_screen.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <utility>

#include "support/terminal_colors.h"

namespace {

// Writes one code point in the shortest form its size allows: U+2302 takes the third branch and
// becomes E2 8C 82.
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

int ColorNumber(const VTermColor& color, bool is_default) {
  // A colour given directly as RGB has no palette number, so it also comes back as kDefaultColor.
  if (is_default || !VTERM_COLOR_IS_INDEXED(&color)) return kDefaultColor;
  return color.indexed.idx;
}

int PcColor(const VTermColor& color, bool is_default) {
  if (is_default) return kDefaultColor;
  // Numbers from 16 up must be caught here: PcColorOfTerminal would answer -1 for them, which is
  // the value of kDefaultColor. Below that the number is translated, so terminal colour 1 gives PC
  // colour 4, red on both sides.
  if (!VTERM_COLOR_IS_INDEXED(&color) || color.indexed.idx > 15) return kOtherColor;
  return PcColorOfTerminal(color.indexed.idx);
}

}  // namespace

// The initialisers run in the order the members are declared, so terminal_ exists before state_ is
// obtained from it, and cells_ has its full size before a callback can write to it.
TerminalScreen::TerminalScreen(int columns, int rows, Kind kind, ReplyHandler reply)
    : columns_(columns),
      rows_(rows),
      back_color_erase_(kind.back_color_erase),
      reply_(std::move(reply)),
      terminal_(vterm_new(rows, columns)),
      state_(vterm_obtain_state(terminal_)),
      cells_(static_cast<size_t>(columns) * rows) {
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, &TerminalScreen::Reply, this);
  callbacks_.putglyph = &TerminalScreen::PutGlyph;
  callbacks_.scrollrect = &TerminalScreen::ScrollRect;
  callbacks_.moverect = &TerminalScreen::MoveRect;
  callbacks_.erase = &TerminalScreen::Erase;
  callbacks_.settermprop = &TerminalScreen::SetTerminalProperty;
  callbacks_.resize = &TerminalScreen::ResizeCells;
  // libvterm keeps the pointer to the callbacks rather than a copy, which is why they are a member
  // and live as long as the state.
  vterm_state_set_callbacks(state_, &callbacks_, this);
  vterm_state_set_bold_highbright(state_, kind.bold_is_bright ? 1 : 0);
  // The reset erases the whole screen with the reset pen: the terminal's own
  // colours.
  vterm_state_reset(state_, 1);
  // The pen has just been reset, so its background is the terminal's own. The erase during the
  // reset ran before this was known; without back-colour erase it filled the cells with the empty
  // own_background_, so the screen is erased once more.
  own_background_ = Pen(VTERM_ATTR_BACKGROUND);
  Erase(VTermRect{0, rows_, 0, columns_}, 0, this);
}

TerminalScreen::TerminalScreen(int columns, int rows, bool bold_is_bright, ReplyHandler reply)
    : TerminalScreen(columns, rows, Kind{.bold_is_bright = bold_is_bright}, std::move(reply)) {}

// Frees state_ too, which belongs to the terminal.
TerminalScreen::~TerminalScreen() { vterm_free(terminal_); }

// The callbacks run inside this call, the reply handler included, so the cells are up to date when
// it returns. A sequence split over two calls is carried on, as the parser keeps its place.
void TerminalScreen::Feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

// libvterm takes rows before columns. It calls ResizeCells, which is where the cells and the
// stored size change.
void TerminalScreen::Resize(int columns, int rows) { vterm_set_size(terminal_, rows, columns); }

char32_t TerminalScreen::Character(int column, int row) const {
  const uint32_t character = CellAt(column, row).chars[0];
  return character == 0 ? U' ' : character;
}

std::string TerminalScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    const VTermScreenCell cell = CellAt(column, row);
    if (cell.chars[0] == 0) text += ' ';
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(cell.chars[i], text);
    }
    // Steps over the right half of a wide glyph, which would otherwise add a space: a glyph of
    // width 2 in column 4 makes the loop go on at column 6.
    if (cell.width > 1) column += cell.width - 1;
  }
  // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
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

// Searches row by row, so a text that runs over a row's end is not found, nor is one that needs
// the trailing blanks RowText drops. An empty text matches row 0.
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
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return std::nullopt;
  // Converts in place, which is why the cell is a copy: the stored one keeps its palette number
  // for the other queries.
  vterm_state_convert_color_to_rgb(state_, &cell.fg);
  return Rgb{cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue};
}

bool TerminalScreen::Bold(int column, int row) const { return CellAt(column, row).attrs.bold != 0; }

int TerminalScreen::CursorColumn() const { return Cursor().col; }

int TerminalScreen::CursorRow() const { return Cursor().row; }

int TerminalScreen::PutGlyph(VTermGlyphInfo* info, VTermPos position, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  VTermScreenCell& cell = self->Stored(position.col, position.row);
  // Emptying the cell first leaves a zero after the last character copied, where RowText stops.
  cell = VTermScreenCell{};
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && info->chars[i] != 0; ++i) {
    cell.chars[i] = info->chars[i];
  }
  cell.width = static_cast<char>(info->width);
  VTermValue bold{};
  vterm_state_get_penattr(self->state_, VTERM_ATTR_BOLD, &bold);
  cell.attrs.bold = bold.boolean ? 1 : 0;
  cell.fg = self->Pen(VTERM_ATTR_FOREGROUND);
  cell.bg = self->Pen(VTERM_ATTR_BACKGROUND);
  // The right half of a wide glyph holds nothing of its own.
  VTermScreenCell right_half{};
  // Both halves get the same colours, so a query on either column of the glyph agrees.
  right_half.fg = cell.fg;
  right_half.bg = cell.bg;
  // The bound on columns_ keeps a glyph at the right edge from spilling over: in an 80-column
  // screen, column 80 of row 0 is the same element as column 0 of row 1.
  for (int half = 1; half < info->width && position.col + half < self->columns_; ++half) {
    self->Stored(position.col + half, position.row) = right_half;
  }
  return 1;
}

// Serves libvterm's erases, the cells a scroll brings in and the constructor. The rectangle's end
// row and end column lie just outside it.
int TerminalScreen::Erase(VTermRect rect, int /*selective*/, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  VTermScreenCell blank{};
  blank.width = 1;
  blank.fg = self->Pen(VTERM_ATTR_FOREGROUND);
  blank.bg = self->back_color_erase_ ? self->Pen(VTERM_ATTR_BACKGROUND) : self->own_background_;
  for (int row = rect.start_row; row < rect.end_row && row < self->rows_; ++row) {
    for (int column = rect.start_col; column < rect.end_col && column < self->columns_; ++column) {
      self->Stored(column, row) = blank;
    }
  }
  return 1;
}

int TerminalScreen::ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
  // The cells that come in are erased as any erase is.
  vterm_scroll_rect(rect, downward, rightward, &TerminalScreen::MoveRect, &TerminalScreen::Erase,
                    user);
  return 1;
}

int TerminalScreen::MoveRect(VTermRect destination, VTermRect source, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  const int height = source.end_row - source.start_row;
  const int width = source.end_col - source.start_col;
  // Source and destination overlap in a scroll by one row, so the cells are all read before the
  // first is written.
  std::vector<VTermScreenCell> moved;
  moved.reserve(static_cast<size_t>(height) * width);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      moved.push_back(self->Stored(source.start_col + column, source.start_row + row));
    }
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      self->Stored(destination.start_col + column, destination.start_row + row) =
          moved[static_cast<size_t>(row) * width + column];
    }
  }
  return 1;
}

int TerminalScreen::ResizeCells(int rows, int columns, VTermPos* /*delta*/, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  // What was shown stays where it fits; new cells are blank in the
  // terminal's own colours.
  VTermScreenCell blank{};
  blank.width = 1;
  blank.fg = self->Pen(VTERM_ATTR_FOREGROUND);
  blank.bg = self->own_background_;
  std::vector<VTermScreenCell> cells(static_cast<size_t>(columns) * rows, blank);
  for (int row = 0; row < std::min(rows, self->rows_); ++row) {
    for (int column = 0; column < std::min(columns, self->columns_); ++column) {
      // The new index uses the new width while Stored still uses the old one: going from 80 to 100
      // columns, column 5 of row 1 moves from element 85 to 105. So columns_ and rows_ may change
      // only after this loop.
      cells[static_cast<size_t>(row) * columns + column] = self->Stored(column, row);
    }
  }
  self->cells_ = std::move(cells);
  self->columns_ = columns;
  self->rows_ = rows;
  return 1;
}

int TerminalScreen::SetTerminalProperty(VTermProp property, VTermValue* value, void* user) {
  if (property == VTERM_PROP_CURSORVISIBLE) {
    static_cast<TerminalScreen*>(user)->cursor_visible_ = value->boolean != 0;
  }
  // Accepts the other properties as well; on 0 libvterm would not take the new value over.
  return 1;
}

void TerminalScreen::Reply(const char* bytes, size_t length, void* user) {
  const ReplyHandler& reply = static_cast<TerminalScreen*>(user)->reply_;
  // Calling an empty std::function throws, and the handler is optional. The view is good just for
  // the length of the call, so a handler that needs the bytes later must copy them.
  if (reply) reply(std::string_view(bytes, length));
}

// Neither this nor Stored checks its range: column and row must lie within the current size.
VTermScreenCell TerminalScreen::CellAt(int column, int row) const {
  return cells_[static_cast<size_t>(row) * columns_ + column];
}

VTermScreenCell& TerminalScreen::Stored(int column, int row) {
  return cells_[static_cast<size_t>(row) * columns_ + column];
}

// For colour attributes only, as it reads the colour member of the value; PutGlyph fetches bold by
// itself.
VTermColor TerminalScreen::Pen(VTermAttr attribute) const {
  VTermValue value{};
  vterm_state_get_penattr(state_, attribute, &value);
  return value.color;
}

VTermPos TerminalScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(state_, &position);
  return position;
}
