#include "services/console_logic/renderer.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "services/text/cp437.h"

namespace {

// Hiding and showing the cursor is paid for by updates at least this many
// times as long.
constexpr size_t kHideCursorShare = 20;

// The front's rows taken past its end: the terminal as a clear leaves it.
constexpr int kClearedShift = std::numeric_limits<int>::max() / 2;

}  // namespace

Renderer::Renderer(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)), moves_(capabilities_), pen_(capabilities_) {
  erase_black_ = pen_.PaintsBackground() && capabilities_.background_color_erase;
  if (pen_.PaintsBackground() && !erase_black_) cleared_cell_ = Cell{' ', kTerminalOwnColors};
  erase_shows_blank_ = cleared_cell_.attribute != kTerminalOwnColors;
  for (int byte = 0; byte < 256; ++byte) {
    const auto character = static_cast<uint8_t>(byte);
    // 0x00 shows as a blank like the space; both are sent as a space.
    blank_[byte] = character == ' ' || character == 0x00;
    const int codeset_byte = capabilities_.byte_codeset.ByteOf(character);
    if (blank_[byte]) {
      glyphs_[byte] = std::string(1, ' ');
    } else if (capabilities_.utf8) {
      glyphs_[byte] = std::string(Cp437Glyph(character));
    } else if (codeset_byte >= 0) {
      glyphs_[byte] = std::string(1, static_cast<char>(codeset_byte));
    } else {
      glyphs_[byte] = std::string(1, Cp437AsciiStandIn(character));
    }
  }
}

std::string Renderer::Render(const ScreenModel& screen) {
  // Whoever had the terminal before may have left the cursor hidden.
  const bool visibility_unknown = front_.empty();
  const Start start = BestStart(screen, false);
  std::string body;
  if (start.kind == Start::kCleared) {
    Repaint(screen, body);
  } else if (start.kind == Start::kScrolled) {
    Scroll(screen, start.shift, body);
  }
  scroll_count_ = screen.ScrollCount();
  PaintChanges(screen, body);
  MoveTo(Target{screen, 0, false}, Place{screen.CursorColumn(), screen.CursorRow()}, state_, body);
  const std::string& hide = capabilities_.cursor_invisible;
  const std::string& show = capabilities_.cursor_normal;
  if (!hide.empty() && !show.empty() &&
      body.size() >= kHideCursorShare * (hide.size() + show.size())) {
    return hide + body + show;
  }
  return visibility_unknown ? body + show : body;
}

size_t Renderer::FewestBytes(const ScreenModel& screen) const {
  return BestStart(screen, true).fewest_bytes;
}

std::string Renderer::LastLineTail(const ScreenModel& screen) {
  const int row = screen.CursorRow() - 1;
  if (!pen_.PaintsBackground() || front_.empty() || row < 0 || row >= front_rows_ ||
      capabilities_.clear_to_line_end.empty() || state_.row < 0 || state_.column < 0) {
    return "";
  }
  int end = screen.Columns();
  while (end > 0 && blank_[screen.At(end - 1, row).character]) --end;
  if (end == screen.Columns()) return "";
  const Target target{screen, 0, false};
  std::string out;
  // With back-colour erase el takes the background in force: the
  // terminal's own only once the pen is reset.
  pen_.Reset(state_.pen, out, out.size());
  MoveTo(target, Place{end, row}, state_, out);
  out += capabilities_.clear_to_line_end;
  MoveTo(target, Place{screen.CursorColumn(), screen.CursorRow()}, state_, out);
  const auto first = front_.begin() + static_cast<std::ptrdiff_t>(row) * front_columns_;
  std::fill(first + end, first + front_columns_, Cell{' ', kTerminalOwnColors});
  return out;
}

void Renderer::Invalidate() {
  front_.clear();
  state_.column = -1;
  state_.row = -1;
}

Renderer::Start Renderer::BestStart(const ScreenModel& screen, bool priced) const {
  const int rows = screen.Rows();
  const Target cleared_target{screen, kClearedShift, true};
  TerminalState cleared = state_;
  std::string clear_bytes;
  RepaintBytes(cleared, clear_bytes);
  const auto from_clear = [&] {
    return Start{Start::kCleared, kClearedShift,
                 clear_bytes.size() + PaintFloor(cleared_target, cleared)};
  };
  if (front_.empty() || screen.Columns() != front_columns_ || rows != front_rows_ ||
      screen.ScrollCount() < scroll_count_) {
    return from_clear();
  }
  const Target as_shown{screen, 0, true};
  const uint64_t scrolled = screen.ScrollCount() - scroll_count_;
  const bool may_scroll =
      scrolled > 0 && scrolled < static_cast<uint64_t>(rows) && CanScroll(screen);
  if (!priced && !may_scroll) {
    // Each stretch of changed cells reached by an address, the changed cells
    // cost at most so much; where a clear costs that at least, the terminal
    // as it stands is left unpriced.
    const size_t most = MostBytes(as_shown);
    if (clear_bytes.size() >= most ||
        ChangedCellsReach(cleared_target, most - clear_bytes.size())) {
      return Start{Start::kAsShown, 0, 0};
    }
  }
  // Of the terminal as it stands, scrolled as the model was, and cleared,
  // the first with the fewest bytes.
  Start best{Start::kAsShown, 0, PaintFloor(as_shown, state_)};
  if (may_scroll) {
    const int shift = static_cast<int>(scrolled);
    TerminalState after_scroll = state_;
    std::string scroll_bytes;
    ScrollBytes(screen, shift, after_scroll, scroll_bytes);
    const size_t bytes =
        scroll_bytes.size() + PaintFloor(Target{screen, shift, true}, after_scroll);
    if (bytes < best.fewest_bytes) best = Start{Start::kScrolled, shift, bytes};
  }
  // After a clear every changed cell costs a byte at least (none of them is
  // a blank an erase could give), so most updates skip pricing it.
  if (clear_bytes.size() < best.fewest_bytes &&
      !ChangedCellsReach(cleared_target, best.fewest_bytes - clear_bytes.size())) {
    const Start clear = from_clear();
    if (clear.fewest_bytes < best.fewest_bytes) best = clear;
  }
  return best;
}

bool Renderer::CanScroll(const ScreenModel& screen) const {
  if (!capabilities_.delete_line.empty()) return true;
  return !capabilities_.scroll_forward.empty() &&
         (terminal_rows_ == 0 || terminal_rows_ == screen.Rows());
}

void Renderer::Repaint(const ScreenModel& screen, std::string& out) {
  RepaintBytes(state_, out);
  front_columns_ = screen.Columns();
  front_rows_ = screen.Rows();
  front_.assign(static_cast<size_t>(front_columns_) * front_rows_, cleared_cell_);
  // Blanks in the terminal's own colours are still to be painted black.
  front_used_rows_ = erase_shows_blank_ ? 0 : front_rows_;
}

void Renderer::RepaintBytes(TerminalState& state, std::string& out) const {
  // From a known pen: with back-colour erase the clear paints the screen
  // black; without it the blanks are written black as they are painted.
  const size_t since = out.size();
  pen_.Reset(state.pen, out, since);
  if (erase_black_) pen_.SetBackground(kBlack, state.pen, out, since);
  out += capabilities_.clear_screen;
  state.column = 0;
  state.row = 0;
}

void Renderer::Scroll(const ScreenModel& screen, int count, std::string& out) {
  ScrollBytes(screen, count, state_, out);
  const auto shifted = static_cast<std::ptrdiff_t>(count) * front_columns_;
  std::move(front_.begin() + shifted, front_.end(), front_.begin());
  std::fill(front_.end() - shifted, front_.end(), cleared_cell_);
  front_used_rows_ = erase_shows_blank_ ? std::max(front_used_rows_ - count, 0) : front_rows_;
}

void Renderer::ScrollBytes(const ScreenModel& screen, int count, TerminalState& state,
                           std::string& out) const {
  // Deleting the top line scrolls the model's rows on a terminal of any
  // height; the lines that come up from below the model were cleared and
  // never written. Without it, ind on the model's bottom line scrolls a
  // terminal of the model's height. Either way the cursor stays in column 0
  // of the row it was sent to.
  const bool delete_top = !capabilities_.delete_line.empty();
  if (erase_black_) pen_.SetBackground(kBlack, state.pen, out, out.size());
  MoveTo(Target{screen, 0, false}, Place{0, delete_top ? 0 : front_rows_ - 1}, state, out);
  for (int i = 0; i < count; ++i) {
    out += delete_top ? capabilities_.delete_line : capabilities_.scroll_forward;
  }
}

void Renderer::PaintChanges(const ScreenModel& screen, std::string& out) {
  const Target target{screen, 0, false};
  const int rows = RowsToPaint(target);
  for (int row = 0; row < rows; ++row) {
    if (RowHolds(target, row)) {
      continue;
    }
    if (NextRun(target, row, 0, front_columns_).first < front_columns_) {
      PaintRow(target, row, 0, true, state_, out);
    }
    // The whole row now shows what the model has, kept as the model has it
    // so the row compares equal next time.
    const std::span<const Cell> cells = screen.Row(row);
    std::copy(cells.begin(), cells.end(), front_.begin() + static_cast<std::ptrdiff_t>(row) * front_columns_);
  }
  front_used_rows_ = screen.UsedRows();
}
