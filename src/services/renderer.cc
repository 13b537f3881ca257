#include "services/renderer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "services/cp437.h"

namespace {

// The terminal colour of each PC palette number: the PC puts blue in bit 0
// and red in bit 2, ANSI the other way round. 8-15 are the bright versions.
constexpr int kTerminalColors[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// An update that places the cursor this many times or more paints in several
// places; the cursor is hidden meanwhile so it does not flicker across them.
constexpr int kHideCursorJumps = 2;

// The front buffer's attribute for a cell in the terminal's own colours,
// which the model never uses (its background is always black).
constexpr uint8_t kTerminalOwnColors = 0xFF;

// The background every cell shows on: black, colour 0 on PC and terminal.
constexpr int kBlack = 0;

}  // namespace

Renderer::Renderer(TerminalCapabilities capabilities) : capabilities_(std::move(capabilities)) {
  paint_background_ = capabilities_.color_count >= 8 && !capabilities_.set_foreground.empty() &&
                      !capabilities_.set_background.empty();
  erase_black_ = paint_background_ && capabilities_.background_color_erase;
  if (paint_background_ && !erase_black_) cleared_cell_ = Cell{' ', kTerminalOwnColors};
  for (int byte = 0; byte < 256; ++byte) {
    const auto character = static_cast<uint8_t>(byte);
    // 0x00 shows as a blank like the space; both are sent as a space.
    blank_[byte] = character == ' ' || character == 0x00;
    if (capabilities_.utf8 && !blank_[byte]) {
      glyphs_[byte] = std::string(Cp437Glyph(character));
    } else {
      glyphs_[byte] = std::string(1, blank_[byte] ? ' ' : Cp437AsciiStandIn(character));
    }
  }
}

std::string Renderer::Render(const ScreenModel& screen) {
  std::string body;
  jumps_ = 0;
  const int rows = screen.Rows();
  // Whoever had the terminal before may have left the cursor hidden.
  const bool visibility_unknown = front_.empty();
  if (front_.empty() || screen.Columns() != front_columns_ || rows != front_rows_ ||
      screen.ScrollCount() < scroll_count_) {
    Repaint(screen, body);
  } else {
    // Of diffing as it stands, scrolling as the model did, and starting from
    // a cleared screen, take the one that leaves the fewest cells to send.
    int best = ChangedCells(screen, 0, INT_MAX);
    int shift = 0;
    const uint64_t scrolled = screen.ScrollCount() - scroll_count_;
    if (scrolled > 0 && scrolled < static_cast<uint64_t>(rows) && CanScroll(screen)) {
      const int changed = ChangedCells(screen, static_cast<int>(scrolled), best);
      if (changed < best) {
        best = changed;
        shift = static_cast<int>(scrolled);
      }
    }
    if (ChangedCells(screen, rows, best) < best) {
      Repaint(screen, body);
    } else if (shift > 0) {
      Scroll(shift, body);
    }
  }
  scroll_count_ = screen.ScrollCount();
  PaintChanges(screen, body);
  const int jumps = jumps_;
  MoveTo(screen, screen.CursorColumn(), screen.CursorRow(), body);
  if (jumps >= kHideCursorJumps && !capabilities_.cursor_invisible.empty() &&
      !capabilities_.cursor_normal.empty()) {
    return capabilities_.cursor_invisible + body + capabilities_.cursor_normal;
  }
  return visibility_unknown ? body + capabilities_.cursor_normal : body;
}

void Renderer::Invalidate() {
  front_.clear();
  cursor_column_ = -1;
  cursor_row_ = -1;
}

std::string Renderer::Reset(const ScreenModel& screen) {
  std::string out;
  ResetPen(out);
  out += capabilities_.cursor_normal;
  CursorAddress(screen.CursorColumn(), screen.CursorRow(), out);
  return out;
}

bool Renderer::CanScroll(const ScreenModel& screen) const {
  if (!capabilities_.delete_line.empty()) return true;
  return !capabilities_.scroll_forward.empty() &&
         (terminal_rows_ == 0 || terminal_rows_ == screen.Rows());
}

void Renderer::Repaint(const ScreenModel& screen, std::string& out) {
  // From a known pen: with back-colour erase the clear paints the screen
  // black; without it the blanks are written black as they are painted.
  ResetPen(out);
  if (erase_black_) SetBlackBackground(out);
  out += capabilities_.clear_screen;
  front_columns_ = screen.Columns();
  front_rows_ = screen.Rows();
  front_.assign(static_cast<size_t>(front_columns_) * front_rows_, cleared_cell_);
  // Blanks in the terminal's own colours are still to be painted black.
  front_used_rows_ = cleared_cell_.attribute != kTerminalOwnColors ? 0 : front_rows_;
  cursor_column_ = 0;
  cursor_row_ = 0;
}

int Renderer::ChangedCells(const ScreenModel& screen, int shift, int limit) const {
  // Rows brought in by a clear or a scroll in the terminal's own colours
  // would all have to be painted.
  const bool cleared_rows_cost = cleared_cell_.attribute == kTerminalOwnColors;
  const int rows = cleared_rows_cost ? screen.Rows()
                                     : std::min(screen.Rows(), std::max(screen.UsedRows(),
                                                                        front_used_rows_ - shift));
  int changed = 0;
  for (int row = 0; row < rows && changed < limit; ++row) {
    const bool shown = row + shift < front_rows_;
    if (shown && FrontRowHolds(row + shift, screen.Row(row))) continue;
    for (int column = 0; column < screen.Columns(); ++column) {
      const Cell& front = shown ? Front(column, row + shift) : cleared_cell_;
      changed += LooksSame(front, screen.At(column, row)) ? 0 : 1;
    }
  }
  return std::min(changed, limit);
}

bool Renderer::FrontRowHolds(int row, std::span<const Cell> cells) const {
  return std::memcmp(&Front(0, row), cells.data(), cells.size_bytes()) == 0;
}

void Renderer::Scroll(int count, std::string& out) {
  // Deleting the top line scrolls the model's rows on a terminal of any
  // height; the lines that come up from below the model were cleared and
  // never written. Without it, ind on the model's bottom line scrolls a
  // terminal of the model's height. Either way the cursor ends in column 0
  // of the row it was sent to.
  const bool delete_top = !capabilities_.delete_line.empty();
  if (erase_black_) SetBlackBackground(out);
  CursorAddress(0, delete_top ? 0 : front_rows_ - 1, out);
  for (int i = 0; i < count; ++i) {
    out += delete_top ? capabilities_.delete_line : capabilities_.scroll_forward;
  }
  const auto shifted = static_cast<std::ptrdiff_t>(count) * front_columns_;
  std::move(front_.begin() + shifted, front_.end(), front_.begin());
  std::fill(front_.end() - shifted, front_.end(), cleared_cell_);
  front_used_rows_ = cleared_cell_.attribute != kTerminalOwnColors ? std::max(front_used_rows_ - count, 0)
                                                   : front_rows_;
}

void Renderer::PaintChanges(const ScreenModel& screen, std::string& out) {
  const int rows = std::max(screen.UsedRows(), front_used_rows_);
  for (int row = 0; row < rows; ++row) {
    if (FrontRowHolds(row, screen.Row(row))) continue;
    for (int column = 0; column < front_columns_; ++column) {
      const Cell& wanted = screen.At(column, row);
      Cell& shown = front_[static_cast<size_t>(row) * front_columns_ + column];
      if (LooksSame(shown, wanted)) {
        // Kept as the model has it, so the row compares equal next time.
        shown = wanted;
        continue;
      }
      MoveTo(screen, column, row, out);
      if (!blank_[wanted.character]) {
        SetPen(wanted.attribute & 0x0F, out);
      } else {
        SetBlackBackground(out);
      }
      out += glyphs_[wanted.character];
      shown = wanted;
      // Terminals wrap late: after the last column the cursor's place is
      // unknown until the next address.
      cursor_column_ = column + 1 < front_columns_ ? column + 1 : -1;
      cursor_row_ = column + 1 < front_columns_ ? row : -1;
    }
  }
  front_used_rows_ = screen.UsedRows();
}

void Renderer::MoveTo(const ScreenModel& screen, int column, int row, std::string& out) {
  if (cursor_row_ == row && cursor_column_ == column) {
    return;
  }
  std::string address = ExpandCapability(capabilities_.cursor_address, row, column);
  if (cursor_row_ == row && cursor_column_ >= 0 && cursor_column_ < column) {
    // Writing again the few cells up to the target, when they show in the
    // pen's colour, costs less than an address.
    std::string cells;
    bool cheaper = true;
    for (int i = cursor_column_; i < column && cheaper; ++i) {
      const Cell& cell = screen.At(i, row);
      cells += glyphs_[cell.character];
      // A blank rewritten shows the pen's background, which must be black.
      const bool blank_shows_right = !paint_background_ || pen_black_;
      cheaper = cells.size() < address.size() &&
                (blank_[cell.character] ? blank_shows_right
                                        : (cell.attribute & 0x0F) == pen_color_);
    }
    if (cheaper) {
      out += cells;
      cursor_column_ = column;
      return;
    }
  }
  out += address;
  ++jumps_;
  cursor_column_ = column;
  cursor_row_ = row;
}

void Renderer::CursorAddress(int column, int row, std::string& out) {
  out += ExpandCapability(capabilities_.cursor_address, row, column);
  ++jumps_;
  cursor_column_ = column;
  cursor_row_ = row;
}

void Renderer::SetPen(int color, std::string& out) {
  if (pen_color_ == color) {
    return;
  }
  const int terminal_color = kTerminalColors[color];
  if (capabilities_.color_count >= 16) {
    out += ExpandCapability(capabilities_.set_foreground, terminal_color);
  } else {
    // Eight colours: the bright half is the base colour in bold, and only
    // sgr0 turns bold off again.
    const bool bright = terminal_color >= 8;
    if (pen_bold_ && !bright) {
      ResetPen(out);
    }
    out += ExpandCapability(capabilities_.set_foreground, terminal_color & 7);
    if (bright && !pen_bold_ && !capabilities_.bold.empty()) {
      out += capabilities_.bold;
      pen_bold_ = true;
    }
  }
  pen_color_ = color;
  SetBlackBackground(out);
}

void Renderer::SetBlackBackground(std::string& out) {
  if (!paint_background_ || pen_black_) {
    return;
  }
  out += ExpandCapability(capabilities_.set_background, kBlack);
  pen_black_ = true;
}

void Renderer::ResetPen(std::string& out) {
  out += capabilities_.reset_attributes;
  pen_color_ = -1;
  pen_bold_ = false;
  pen_black_ = false;
}

bool Renderer::LooksSame(const Cell& shown, const Cell& wanted) const {
  if (blank_[shown.character] && blank_[wanted.character]) {
    return !paint_background_ || shown.attribute != kTerminalOwnColors;
  }
  return shown.character == wanted.character &&
         (shown.attribute & 0x0F) == (wanted.attribute & 0x0F);
}

const Cell& Renderer::Front(int column, int row) const {
  return front_[static_cast<size_t>(row) * front_columns_ + column];
}
