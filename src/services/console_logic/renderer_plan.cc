#include "services/console_logic/renderer_plan.h"

#include "services/console_logic/renderer_comparison.h"
#include "services/console_logic/renderer_floor.h"
#include "services/console_logic/renderer_ways.h"

namespace {

using Place = CellComparison::Place;
using Run = CellComparison::Run;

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
