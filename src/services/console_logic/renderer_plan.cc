// The renderer's plan: the changed cells of an update in reading order,
// each way from one to the next priced by the moves and the cheapest taken,
// erases where they cost less than writing, and the floor of an update from
// a given start.
#include "services/console_logic/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

void Renderer::PaintRow(const Target& target, int row, int column, bool may_erase_line,
                        TerminalState& state, std::string& out) const {
  const int columns = target.screen.Columns();
  const int tail = may_erase_line ? ErasableTail(target, row) : columns;
  for (Run run = NextRun(target, row, column, tail); run.first < columns;
       run = NextRun(target, row, run.end, tail)) {
    MoveToRun(target, row, run, state, out);
    // Only blanks from here to the line's end: el may take them all.
    const bool to_line_end = run.first >= tail;
    if (!to_line_end && !(ErasableRun(target, row, run) && EraseCost(run.end - run.first))) {
      WriteCells(target, row, run, state, out);
      continue;
    }
    // Of erasing and writing, the cheaper with the move that comes next.
    TerminalState erased = state;
    std::string erase;
    pen_.SetBackground(kBlack, erased.pen, erase, erase.size());
    erase += to_line_end ? capabilities_.clear_to_line_end
                         : moves_.Bytes(MoveCapability::kEraseChars, run.end - run.first);
    TerminalState written = state;
    std::string write;
    if (to_line_end) {
      PaintRow(target, row, run.first, false, written, write);
    } else {
      WriteCells(target, row, run, written, write);
    }
    const Place next = NextPlace(target, to_line_end ? columns - 1 : run.end - 1, row);
    const bool erase_cheaper = erase.size() + MoveCost(target, erased, next) <
                               write.size() + MoveCost(target, written, next);
    out += erase_cheaper ? erase : write;
    state = erase_cheaper ? erased : written;
    if (to_line_end) {
      return;
    }
  }
}

size_t Renderer::PaintFloor(const Target& target, const TerminalState& start) const {
  const ScreenModel& screen = target.screen;
  const int columns = screen.Columns();
  // Whatever the ways, the changed cells want their colours in reading
  // order: those pen changes are the same for every plan.
  PenState pen = start.pen;
  std::string pen_bytes;
  size_t bytes = 0;
  // Every place one plan or another may have left the cursor in: after the
  // last stretch written, at its start where it was erased, at the start of
  // the row's erased tail.
  std::array<TerminalState, 3> exits{start};
  size_t exit_count = 1;
  const auto cheapest_move = [&](Place to) {
    size_t cheapest = std::numeric_limits<size_t>::max();
    for (size_t i = 0; i < exit_count; ++i) {
      cheapest = std::min(cheapest, MoveCost(target, exits[i], to));
    }
    return cheapest;
  };
  const int rows = RowsToPaint(target);
  for (int row = 0; row < rows; ++row) {
    if (RowHolds(target, row) || NextRun(target, row, 0, columns).first == columns) {
      continue;
    }
    const int tail = ErasableTail(target, row);
    // The row's changes from the tail on may go by one el.
    bool erasable_tail = false;
    size_t bytes_at_tail = 0;
    size_t erase_line = 0;
    TerminalState erased_exit;
    for (Run run = NextRun(target, row, 0, tail); run.first < columns;
         run = NextRun(target, row, run.end, tail)) {
      size_t cells = PriceCells(target, row, run, pen, pen_bytes);
      const size_t move = cheapest_move(Place{run.first, row});
      TerminalState at_first = start;
      at_first.column = run.first;
      at_first.row = row;
      if (run.first >= tail && !erasable_tail) {
        erasable_tail = true;
        bytes_at_tail = bytes;
        erase_line = move + capabilities_.clear_to_line_end.size();
        erased_exit = at_first;
      }
      TerminalState at_end = at_first;
      // Past the last column the place is unknown.
      at_end.column = run.end < columns ? run.end : -1;
      at_end.row = run.end < columns ? row : -1;
      exits[0] = at_end;
      exit_count = 1;
      const std::optional<size_t> erase = EraseCost(run.end - run.first);
      if (erase && ErasableRun(target, row, run)) {
        cells = std::min(cells, *erase);
        exits[exit_count++] = at_first;
      }
      bytes += move + cells;
    }
    if (erasable_tail) {
      bytes = std::min(bytes, bytes_at_tail + erase_line);
      exits[exit_count++] = erased_exit;
    }
  }
  bytes += cheapest_move(Place{screen.CursorColumn(), screen.CursorRow()});
  return bytes + pen_bytes.size();
}

size_t Renderer::PriceCells(const Target& target, int row, Run run, PenState& pen,
                            std::string& pen_bytes) const {
  size_t glyph_bytes = 0;
  for (int column = run.first; column < run.end; ++column) {
    const Cell& wanted = target.screen.At(column, row);
    pen_.SetFor(wanted, blank_[wanted.character], pen, pen_bytes);
    glyph_bytes += glyphs_[wanted.character].size();
  }
  return glyph_bytes;
}

void Renderer::WriteCells(const Target& target, int row, Run run, TerminalState& state,
                          std::string& out) const {
  for (int column = run.first; column < run.end; ++column) {
    const Cell& wanted = target.screen.At(column, row);
    pen_.SetFor(wanted, blank_[wanted.character], state.pen, out);
    out += glyphs_[wanted.character];
  }
  // Terminals wrap late: after the last column the cursor's place is
  // unknown until an address.
  const bool past_end = run.end == target.screen.Columns();
  state.column = past_end ? -1 : run.end;
  state.row = past_end ? -1 : row;
}

Renderer::Run Renderer::NextRun(const Target& target, int row, int column, int tail) const {
  const int columns = target.screen.Columns();
  int first = column;
  while (first < columns && !Changed(target, first, row)) {
    ++first;
  }
  const int last = first < tail ? tail : columns;
  int end = first;
  while (end < last && Changed(target, end, row)) {
    ++end;
  }
  return Run{first, end};
}

int Renderer::ErasableTail(const Target& target, int row) const {
  int tail = target.screen.Columns();
  if (capabilities_.clear_to_line_end.empty() || !erase_shows_blank_) {
    return tail;
  }
  while (tail > 0 && BlankOnBlack(target.screen.At(tail - 1, row))) {
    --tail;
  }
  return tail;
}

size_t Renderer::MostBytes(const Target& target) const {
  const ScreenModel& screen = target.screen;
  // The longest address is the one with the most digits.
  const size_t address =
      moves_.Cost(MoveCapability::kCursorAddress, screen.Rows() - 1, screen.Columns() - 1)
          .value_or(0);
  PenState pen = state_.pen;
  std::string pen_bytes;
  size_t bytes = address;
  const int rows = RowsToPaint(target);
  for (int row = 0; row < rows; ++row) {
    if (RowHolds(target, row)) continue;
    for (Run run = NextRun(target, row, 0, screen.Columns()); run.first < screen.Columns();
         run = NextRun(target, row, run.end, screen.Columns())) {
      bytes += address + PriceCells(target, row, run, pen, pen_bytes);
    }
  }
  return bytes + pen_bytes.size();
}

bool Renderer::ChangedCellsReach(const Target& target, size_t count) const {
  size_t changed = 0;
  const int rows = RowsToPaint(target);
  for (int row = 0; row < rows; ++row) {
    if (RowHolds(target, row)) continue;
    for (int column = 0; column < target.screen.Columns(); ++column) {
      changed += Changed(target, column, row) ? 1 : 0;
      if (changed >= count) return true;
    }
  }
  return false;
}

bool Renderer::ErasableRun(const Target& target, int row, Run run) const {
  for (int column = run.first; column < run.end; ++column) {
    if (!BlankOnBlack(target.screen.At(column, row))) return false;
  }
  return erase_shows_blank_;
}

Renderer::Place Renderer::NextPlace(const Target& target, int column, int row) const {
  const ScreenModel& screen = target.screen;
  const int rows = RowsToPaint(target);
  for (int next_column = column + 1; row < rows; ++row, next_column = 0) {
    if (RowHolds(target, row)) continue;
    for (; next_column < screen.Columns(); ++next_column) {
      if (Changed(target, next_column, row)) return Place{next_column, row};
    }
  }
  return Place{screen.CursorColumn(), screen.CursorRow()};
}

void Renderer::MoveToRun(const Target& target, int row, Run run, TerminalState& state,
                         std::string& out) const {
  const Place to{run.first, row};
  const Cell& first = target.screen.At(run.first, row);
  if (!blank_[first.character]) {
    // The run's first glyph needs its colour anyway: set before the move,
    // the cells on the way in that colour may be written again.
    TerminalState pen_set = state;
    std::string pen;
    pen_.Set(first.Foreground(), pen_.BackgroundOf(first), pen_set.pen, pen);
    if (!pen.empty() && MoveCost(target, pen_set, to) < MoveCost(target, state, to)) {
      out += pen;
      state = pen_set;
    }
  }
  MoveTo(target, to, state, out);
}

class Renderer::CellsOnTheWay final : public Rewriting {
 public:
  CellsOnTheWay(const Renderer& renderer, const Target& target, const TerminalState& state)
      : renderer_(renderer), target_(target), state_(state) {}
  std::optional<size_t> Cost(int row, int from_column, int column) const override {
    return renderer_.RewriteCost(target_, row, from_column, column, state_);
  }
  void Write(int row, int from_column, int column, std::string& out) const override {
    for (int i = from_column; i < column; ++i) {
      out += renderer_.glyphs_[target_.screen.At(i, row).character];
    }
  }

 private:
  const Renderer& renderer_;
  const Target& target_;
  const TerminalState& state_;
};

void Renderer::MoveTo(const Target& target, Place to, TerminalState& state,
                      std::string& out) const {
  const CellsOnTheWay cells(*this, target, state);
  moves_.Write(moves_.Cheapest(state.column, state.row, to.column, to.row, cells), to.row, cells,
               out);
  state.column = to.column;
  state.row = to.row;
}

size_t Renderer::MoveCost(const Target& target, const TerminalState& from, Place to) const {
  return moves_.Cheapest(from.column, from.row, to.column, to.row, CellsOnTheWay(*this, target, from))
      .cost;
}

std::optional<size_t> Renderer::RewriteCost(const Target& target, int row, int from_column,
                                            int column, const TerminalState& state) const {
  size_t bytes = 0;
  for (int i = from_column; i < column; ++i) {
    const Cell& wanted = target.screen.At(i, row);
    // Only cells that already show what the model has: the rest are painted
    // in their own right.
    if (Changed(target, i, row)) {
      return std::nullopt;
    }
    // A blank written shows only the pen's background.
    const bool pen_writes_it =
        pen_.BackgroundIs(state.pen, pen_.BackgroundOf(wanted)) &&
        (blank_[wanted.character] || wanted.Foreground() == state.pen.color);
    if (!pen_writes_it && !target.any_pen) {
      return std::nullopt;
    }
    bytes += glyphs_[wanted.character].size();
  }
  return bytes;
}

// LooksSame, Shown and Changed run for every cell of every update: inline.
inline bool Renderer::LooksSame(const Cell& shown, const Cell& wanted) const {
  if (blank_[shown.character] && blank_[wanted.character]) {
    return !pen_.PaintsBackground() ||
           (shown.attribute != kTerminalOwnColors && shown.Background() == wanted.Background());
  }
  return shown.character == wanted.character && shown.Foreground() == wanted.Foreground() &&
         pen_.BackgroundOf(shown) == pen_.BackgroundOf(wanted);
}

inline bool Renderer::BlankOnBlack(const Cell& cell) const {
  return blank_[cell.character] && pen_.BackgroundOf(cell) == kBlack;
}

int Renderer::RowsToPaint(const Target& target) const {
  const int rows = target.screen.Rows();
  // Rows a clear or a scroll brings in the terminal's own colours all have
  // to be painted.
  if (target.shift > 0 && !erase_shows_blank_) return rows;
  return std::min(rows, std::max(target.screen.UsedRows(), front_used_rows_ - target.shift));
}

bool Renderer::RowHolds(const Target& target, int row) const {
  const int front_row = row + target.shift;
  if (front_row >= front_rows_) return false;
  const std::span<const Cell> cells = target.screen.Row(row);
  return std::memcmp(&front_[static_cast<size_t>(front_row) * front_columns_], cells.data(),
                     cells.size_bytes()) == 0;
}

inline const Cell& Renderer::Shown(const Target& target, int column, int row) const {
  const int front_row = row + target.shift;
  return front_row < front_rows_
             ? front_[static_cast<size_t>(front_row) * front_columns_ + column]
             : cleared_cell_;
}

inline bool Renderer::Changed(const Target& target, int column, int row) const {
  return !LooksSame(Shown(target, column, row), target.screen.At(column, row));
}
