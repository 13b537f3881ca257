#include "services/console_logic/renderer_plan.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "services/console_logic/renderer_comparison.h"

namespace {

using Place = CellComparison::Place;
using Run = CellComparison::Run;

// How cells on the way may be written again.
enum class OnTheWay {
  kAsThePenWrites,  // Only where the pen writes them as they show.
  kAnyPen,          // Whatever the pen, as the floor prices them.
  kPainted,         // As the pen writes them, every cell showing the model.
  kPaintedAnyPen,   // Whatever the pen, every cell showing the model.
};

// The cells on the way along a row written again, for the moves: only cells
// that already show what the model has (all of them once the update is
// painted), the rest being painted in their own right.
class CellsOnTheWay final : public Rewriting {
 public:
  CellsOnTheWay(const CellComparison& cells, const PenState& pen, OnTheWay rule)
      : cells_(cells), pen_(pen), rule_(rule) {}
  std::optional<size_t> Cost(int row, int from_column, int column) const override {
    const TerminalMeans& means = cells_.Means();
    const CellComparison::RowPair cells(cells_, row);
    size_t bytes = 0;
    for (int i = from_column; i < column; ++i) {
      const Cell& wanted = cells.Wanted(i);
      const bool painted = rule_ == OnTheWay::kPainted || rule_ == OnTheWay::kPaintedAnyPen;
      if (!painted && cells.Changed(i)) return std::nullopt;
      // A blank written shows only the pen's background.
      const bool pen_writes_it = means.pen.BackgroundIs(pen_, means.pen.BackgroundOf(wanted)) &&
                                 (cells_.Blank(wanted) || wanted.Foreground() == pen_.color);
      const bool any_pen = rule_ == OnTheWay::kAnyPen || rule_ == OnTheWay::kPaintedAnyPen;
      if (!pen_writes_it && !any_pen) return std::nullopt;
      bytes += means.glyphs[wanted.character].size();
    }
    return bytes;
  }
  void Write(int row, int from_column, int column, std::string& out) const override {
    const CellComparison::RowPair cells(cells_, row);
    for (int i = from_column; i < column; ++i) {
      out += cells_.Means().glyphs[cells.Wanted(i).character];
    }
  }

 private:
  const CellComparison& cells_;
  const PenState& pen_;
  OnTheWay rule_;
};

CursorMoves::Way CheapestWay(const CellComparison& cells, const TerminalState& from, Place to,
                             OnTheWay rule = OnTheWay::kAsThePenWrites) {
  return cells.Means().moves.Cheapest(from.column, from.row, to.column, to.row,
                                      CellsOnTheWay(cells, from.pen, rule));
}

size_t MoveCost(const CellComparison& cells, const TerminalState& from, Place to,
                OnTheWay rule = OnTheWay::kAsThePenWrites) {
  return CheapestWay(cells, from, to, rule).cost;
}

// Takes the cursor from `state` to `to` by `way`, worked out from there.
void TakeWay(const CellComparison& cells, const CursorMoves::Way& way, Place to,
             TerminalState& state, std::string& out, OnTheWay rule = OnTheWay::kAsThePenWrites) {
  cells.Means().moves.Write(way, to.row, CellsOnTheWay(cells, state.pen, rule), out);
  state.column = to.column;
  state.row = to.row;
}

void MoveTo(const CellComparison& cells, Place to, TerminalState& state, std::string& out,
            OnTheWay rule = OnTheWay::kAsThePenWrites) {
  TakeWay(cells, CheapestWay(cells, state, to, rule), to, state, out, rule);
}

// The floor of the update, counted along the plan's walk over the same
// stretches of changed cells. Whatever the ways, the changed cells want
// their colours in reading order: those pen changes are the same for every
// plan. Each move is priced at its cheapest from every place one plan or
// another may have left the cursor in: after the last stretch written, at
// its start where it was erased, at the start of the row's erased tail.
class FloorCount {
 public:
  FloorCount(const CellComparison& cells, const TerminalState& start)
      : cells_(cells), pen_(start.pen), exits_{start} {}

  void StartRow() { erasable_tail_ = false; }
  // Stretch `run` of `row`, whose blanks from `tail` on may go by one el.
  void CountRun(int row, Run run, int tail) {
    const TerminalMeans& means = cells_.Means();
    size_t cells = 0;
    for (int column = run.first; column < run.end; ++column) {
      const Cell& wanted = cells_.Screen().At(column, row);
      pen_bytes_.clear();
      means.pen.SetFor(wanted, cells_.Blank(wanted), pen_, pen_bytes_);
      pen_total_ += pen_bytes_.size();
      cells += means.glyphs[wanted.character].size();
    }
    const size_t move = CheapestMove(Place{run.first, row});
    TerminalState at_first = exits_[0];
    at_first.column = run.first;
    at_first.row = row;
    if (run.first >= tail && !erasable_tail_) {
      erasable_tail_ = true;
      bytes_at_tail_ = bytes_;
      erase_line_ = move + means.clear_to_line_end.size();
      erased_exit_ = at_first;
    }
    const int columns = cells_.Screen().Columns();
    TerminalState at_end = at_first;
    // Past the last column the place is unknown.
    at_end.column = run.end < columns ? run.end : -1;
    at_end.row = run.end < columns ? row : -1;
    exits_[0] = at_end;
    exit_count_ = 1;
    const std::optional<size_t> erase = means.moves.Cost(MoveCapability::kEraseChars, run.end - run.first);
    if (erase && cells_.ErasableRun(row, run)) {
      cells = std::min(cells, *erase);
      exits_[exit_count_++] = at_first;
    }
    bytes_ += move + cells;
  }
  void EndRow() {
    if (!erasable_tail_) return;
    bytes_ = std::min(bytes_, bytes_at_tail_ + erase_line_);
    exits_[exit_count_++] = erased_exit_;
  }
  // The floor, the cursor taken to the model's at last.
  size_t Total() const {
    return bytes_ + CheapestMove(cells_.Cursor(), OnTheWay::kPaintedAnyPen) + pen_total_;
  }

 private:
  size_t CheapestMove(Place to, OnTheWay rule = OnTheWay::kAnyPen) const {
    size_t cheapest = std::numeric_limits<size_t>::max();
    for (size_t i = 0; i < exit_count_; ++i) {
      cheapest = std::min(cheapest, MoveCost(cells_, exits_[i], to, rule));
    }
    return cheapest;
  }

  const CellComparison& cells_;
  PenState pen_;
  std::string pen_bytes_;
  size_t pen_total_ = 0;
  size_t bytes_ = 0;
  std::array<TerminalState, 3> exits_;
  size_t exit_count_ = 1;
  bool erasable_tail_ = false;
  size_t bytes_at_tail_ = 0;
  size_t erase_line_ = 0;
  TerminalState erased_exit_;
};

// The walk: every changed stretch once, in reading order, its bytes
// appended to the output as it goes. Where erasing and writing compete,
// both are appended and the dearer taken out again.
class Plan {
 public:
  Plan(const UpdateInput& input, TerminalState& state, std::string& out)
      : cells_(input), means_(input.means), state_(state), out_(out) {}

  int Paint(FloorCount* floor) {
    const int columns = cells_.Screen().Columns();
    const int rows = cells_.RowsToPaint();
    for (int row = 0; row < rows; ++row) {
      if (cells_.RowHolds(row) || cells_.NextRun(row, 0, columns).first == columns) continue;
      if (floor != nullptr) floor->StartRow();
      PaintRow(row, floor);
      if (floor != nullptr) floor->EndRow();
    }
    MoveTo(cells_, cells_.Cursor(), state_, out_, OnTheWay::kPainted);
    return rows;
  }

 private:
  // Paints the changed cells of `row`; blanks to the line's end may go by
  // el.
  void PaintRow(int row, FloorCount* floor) {
    const int columns = cells_.Screen().Columns();
    const int tail = cells_.ErasableTail(row);
    bool in_tail = false;
    size_t tail_start = 0;
    TerminalState at_tail;
    for (Run run = cells_.NextRun(row, 0, tail); run.first < columns;
         run = cells_.NextRun(row, run.end, tail)) {
      if (floor != nullptr) floor->CountRun(row, run, tail);
      MoveToRun(row, run);
      if (run.first >= tail && !in_tail) {
        in_tail = true;
        tail_start = out_.size();
        at_tail = state_;
      }
      PaintRun(row, run);
    }
    if (!in_tail) return;
    // Of erasing the tail and writing it, the cheaper with the move that
    // comes next.
    const size_t written_end = out_.size();
    TerminalState erased = at_tail;
    means_.pen.SetBackground(TerminalMeans::kBlack, erased.pen, out_, out_.size());
    out_ += means_.clear_to_line_end;
    KeepCheaper(tail_start, written_end, erased, cells_.NextPlace(columns - 1, row));
  }

  // Writes `run`, or erases it where an erase gives its cells and costs less.
  void PaintRun(int row, Run run) {
    const size_t start = out_.size();
    TerminalState erased = state_;
    WriteCells(row, run);
    const int count = run.end - run.first;
    if (!cells_.ErasableRun(row, run) || !means_.moves.Cost(MoveCapability::kEraseChars, count)) {
      return;
    }
    const size_t written_end = out_.size();
    means_.pen.SetBackground(TerminalMeans::kBlack, erased.pen, out_, out_.size());
    means_.moves.AppendBytes(MoveCapability::kEraseChars, count, 0, out_);
    KeepCheaper(start, written_end, erased, cells_.NextPlace(run.end - 1, row));
  }

  // Of the bytes written in [start, written_end) leaving the terminal at
  // state_, and the erase after them leaving it at `erased`, keeps the
  // cheaper with the move to `next`; the written on a tie.
  void KeepCheaper(size_t start, size_t written_end, const TerminalState& erased, Place next) {
    const size_t erase_bytes = out_.size() - written_end;
    const bool erase_cheaper = erase_bytes + MoveCost(cells_, erased, next) <
                               written_end - start + MoveCost(cells_, state_, next);
    if (erase_cheaper) {
      out_.erase(start, written_end - start);
      state_ = erased;
    } else {
      out_.resize(written_end);
    }
  }

  void WriteCells(int row, Run run) {
    for (int column = run.first; column < run.end; ++column) {
      const Cell& wanted = cells_.Screen().At(column, row);
      means_.pen.SetFor(wanted, cells_.Blank(wanted), state_.pen, out_);
      out_ += means_.glyphs[wanted.character];
    }
    // Terminals wrap late: after the last column the cursor's place is
    // unknown until an address.
    const bool past_end = run.end == cells_.Screen().Columns();
    state_.column = past_end ? -1 : run.end;
    state_.row = past_end ? -1 : row;
  }

  // Takes the cursor to the first cell of `run`, setting the pen on the way
  // where that lets the move write cells again.
  void MoveToRun(int row, Run run) {
    const Place to{run.first, row};
    CursorMoves::Way way = CheapestWay(cells_, state_, to);
    const Cell& first = cells_.Screen().At(run.first, row);
    if (!cells_.Blank(first) && way.cost > 0) {
      // The run's first glyph needs its colour anyway: set before the move,
      // the cells on the way in that colour may be written again.
      const size_t start = out_.size();
      TerminalState pen_set = state_;
      means_.pen.Set(first.Foreground(), means_.pen.BackgroundOf(first), pen_set.pen, out_);
      const CursorMoves::Way pen_set_way =
          out_.size() > start ? CheapestWay(cells_, pen_set, to) : way;
      if (pen_set_way.cost < way.cost) {
        state_ = pen_set;
        way = pen_set_way;
      } else {
        out_.resize(start);
      }
    }
    TakeWay(cells_, way, to, state_, out_);
  }

  const CellComparison cells_;
  const TerminalMeans& means_;
  TerminalState& state_;
  std::string& out_;
};

}  // namespace

UpdatePlan PlanUpdate(const UpdateInput& input, bool count_floor, TerminalState& state,
                      std::string& out) {
  UpdatePlan plan;
  if (!count_floor) {
    plan.painted_rows = Plan(input, state, out).Paint(nullptr);
    return plan;
  }
  const CellComparison cells(input);
  FloorCount floor(cells, state);
  plan.painted_rows = Plan(input, state, out).Paint(&floor);
  plan.fewest_bytes = floor.Total();
  return plan;
}

void MoveCursor(const UpdateInput& input, int column, int row, TerminalState& state,
                std::string& out) {
  MoveTo(CellComparison(input), Place{column, row}, state, out);
}

bool ChangedCellsReach(const UpdateInput& input, size_t count) {
  const CellComparison cells(input);
  size_t changed = 0;
  const int rows = cells.RowsToPaint();
  for (int row = 0; row < rows; ++row) {
    if (cells.RowHolds(row)) continue;
    const CellComparison::RowPair pair(cells, row);
    for (int column = 0; column < input.screen.Columns(); ++column) {
      changed += pair.Changed(column) ? 1 : 0;
      if (changed >= count) return true;
    }
  }
  return false;
}
