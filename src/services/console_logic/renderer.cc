#include "services/console_logic/renderer.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace {

// Hiding and showing the cursor is paid for by updates at least this many
// times as long.
constexpr size_t kHideCursorShare = 20;

// The front's rows taken past its end: the terminal as a clear leaves it.
constexpr int kClearedShift = std::numeric_limits<int>::max() / 2;

}  // namespace

Renderer::Renderer(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)), means_(capabilities_) {}

std::string Renderer::Render(const ScreenModel& screen) {
  std::string bytes;
  Render(screen, bytes);
  return bytes;
}

void Renderer::Render(const ScreenModel& screen, std::string& out) {
  // Whoever had the terminal before may have left the cursor hidden.
  const bool visibility_unknown = front_.empty();
  PlanBest(screen, false, best_, trial_);
  Commit(screen, best_);
  const std::string& body = best_.bytes;
  const std::string& hide = capabilities_.cursor_invisible;
  const std::string& show = capabilities_.cursor_normal;
  const bool hidden = !hide.empty() && !show.empty() &&
                      body.size() >= kHideCursorShare * (hide.size() + show.size());
  if (body.empty() && !visibility_unknown) return;
  out.reserve(out.size() + hide.size() + body.size() + show.size());
  if (hidden) out += hide;
  out += body;
  if (hidden || visibility_unknown) out += show;
}

size_t Renderer::FewestBytes(const ScreenModel& screen) const {
  Planned best;
  Planned trial;
  PlanBest(screen, true, best, trial);
  return best.plan.fewest_bytes;
}

std::string Renderer::LastLineTail(const ScreenModel& screen) {
  const int row = screen.CursorRow() - 1;
  if (!means_.pen.PaintsBackground() || front_.empty() || row < 0 || row >= front_rows_ ||
      means_.clear_to_line_end.empty() || state_.row < 0 || state_.column < 0) {
    return "";
  }
  int end = screen.Columns();
  while (end > 0 && means_.blank[screen.At(end - 1, row).character]) --end;
  if (end == screen.Columns()) return "";
  const UpdateInput input = Input(screen, 0);
  std::string out;
  // With back-colour erase el takes the background in force: the
  // terminal's own only once the pen is reset.
  means_.pen.Reset(state_.pen, out, out.size());
  MoveCursor(input, end, row, state_, out);
  out += means_.clear_to_line_end;
  MoveCursor(input, screen.CursorColumn(), screen.CursorRow(), state_, out);
  const auto first = front_.begin() + static_cast<std::ptrdiff_t>(row) * front_columns_;
  std::fill(first + end, first + front_columns_, Cell{' ', TerminalMeans::kTerminalOwnColors});
  return out;
}

void Renderer::Invalidate() {
  front_.clear();
  state_.column = -1;
  state_.row = -1;
}

void Renderer::PlanBest(const ScreenModel& screen, bool count_floor, Planned& best,
                        Planned& trial) const {
  // What each plan is judged by: its bytes, or its floor.
  const auto cost = [count_floor](const Planned& planned) {
    return count_floor ? planned.plan.fewest_bytes : planned.bytes.size();
  };
  const int rows = screen.Rows();
  if (front_.empty() || screen.Columns() != front_columns_ || rows != front_rows_ ||
      screen.ScrollCount() < scroll_count_) {
    PlanFrom(screen, Start{Start::kCleared, kClearedShift}, count_floor, best);
    return;
  }
  // Of the terminal as it stands, scrolled as the model was, and cleared,
  // the first with the fewest bytes.
  PlanFrom(screen, Start{Start::kAsShown, 0}, count_floor, best);
  const uint64_t scrolled = screen.ScrollCount() - scroll_count_;
  if (scrolled > 0 && scrolled < static_cast<uint64_t>(rows) && CanScroll(screen)) {
    PlanFrom(screen, Start{Start::kScrolled, static_cast<int>(scrolled)}, count_floor, trial);
    if (cost(trial) < cost(best)) std::swap(best, trial);
  }
  // After a clear every changed cell costs a byte at least (none of them is
  // a blank an erase could give), so most updates skip planning it.
  TerminalState cleared = state_;
  trial.bytes.clear();
  RepaintBytes(cleared, trial.bytes);
  const size_t clear_bytes = trial.bytes.size();
  if (clear_bytes < cost(best) &&
      !ChangedCellsReach(Input(screen, kClearedShift), cost(best) - clear_bytes)) {
    PlanFrom(screen, Start{Start::kCleared, kClearedShift}, count_floor, trial);
    if (cost(trial) < cost(best)) std::swap(best, trial);
  }
}

void Renderer::PlanFrom(const ScreenModel& screen, Start start, bool count_floor,
                        Planned& planned) const {
  planned.start = start;
  planned.end = state_;
  planned.bytes.clear();
  if (start.kind == Start::kCleared) {
    RepaintBytes(planned.end, planned.bytes);
  } else if (start.kind == Start::kScrolled) {
    ScrollBytes(screen, start.shift, planned.end, planned.bytes);
  }
  const size_t before = planned.bytes.size();
  planned.plan = PlanUpdate(Input(screen, start.shift), count_floor, planned.end, planned.bytes);
  planned.plan.fewest_bytes += count_floor ? before : 0;
}

UpdateInput Renderer::Input(const ScreenModel& screen, int shift) const {
  return UpdateInput{means_, screen,
                     ShownCells{front_, front_columns_, front_rows_, front_used_rows_, shift}};
}

bool Renderer::CanScroll(const ScreenModel& screen) const {
  if (!capabilities_.delete_line.empty()) return true;
  return !capabilities_.scroll_forward.empty() &&
         (terminal_rows_ == 0 || terminal_rows_ == screen.Rows());
}

void Renderer::RepaintBytes(TerminalState& state, std::string& out) const {
  // From a known pen: with back-colour erase the clear paints the screen
  // black; without it the blanks are written black as they are painted.
  const size_t since = out.size();
  means_.pen.Reset(state.pen, out, since);
  if (means_.erase_black) means_.pen.SetBackground(TerminalMeans::kBlack, state.pen, out, since);
  out += capabilities_.clear_screen;
  state.column = 0;
  state.row = 0;
}

void Renderer::ScrollBytes(const ScreenModel& screen, int count, TerminalState& state,
                           std::string& out) const {
  // Deleting the top line scrolls the model's rows on a terminal of any
  // height; the lines that come up from below the model were cleared and
  // never written. Without it, ind on the model's bottom line scrolls a
  // terminal of the model's height. Either way the cursor stays in column 0
  // of the row it was sent to.
  const bool delete_top = !capabilities_.delete_line.empty();
  if (means_.erase_black) {
    means_.pen.SetBackground(TerminalMeans::kBlack, state.pen, out, out.size());
  }
  MoveCursor(Input(screen, 0), 0, delete_top ? 0 : front_rows_ - 1, state, out);
  for (int i = 0; i < count; ++i) {
    out += delete_top ? capabilities_.delete_line : capabilities_.scroll_forward;
  }
}

void Renderer::Commit(const ScreenModel& screen, const Planned& planned) {
  if (planned.start.kind == Start::kCleared) {
    front_columns_ = screen.Columns();
    front_rows_ = screen.Rows();
    front_.assign(static_cast<size_t>(front_columns_) * front_rows_, means_.cleared_cell);
  } else if (planned.start.kind == Start::kScrolled) {
    const auto shifted = static_cast<std::ptrdiff_t>(planned.start.shift) * front_columns_;
    std::move(front_.begin() + shifted, front_.end(), front_.begin());
    std::fill(front_.end() - shifted, front_.end(), means_.cleared_cell);
  }
  // The rows painted now show what the model has, kept as the model has
  // them so that they compare equal next time.
  for (int row = 0; row < planned.plan.painted_rows; ++row) {
    const std::span<const Cell> cells = screen.Row(row);
    std::copy(cells.begin(), cells.end(),
              front_.begin() + static_cast<std::ptrdiff_t>(row) * front_columns_);
  }
  front_used_rows_ = screen.UsedRows();
  scroll_count_ = screen.ScrollCount();
  state_ = planned.end;
}
