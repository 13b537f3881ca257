/*
 * Adds up the least an update can cost, row by row: StartRow, CountRun for the row's stretches
 * from left to right, then EndRow. The places different choices could leave the cursor in are kept
 * in exits_, and each move takes the cheapest of them.
 */
#include "services/console_logic/renderer_floor.h"

#include <algorithm>
#include <limits>
#include <optional>

void FloorCount::CountRun(int row, CellComparison::Run run, int tail) {
  const TerminalMeans& means = cells_.Means();
  size_t cells = 0;
  for (int column = run.first; column < run.end; ++column) {
    const Cell& wanted = cells_.Screen().At(column, row);
    pen_bytes_.clear();
    means.pen.SetFor(wanted, cells_.Blank(wanted), pen_, pen_bytes_);
    pen_total_ += pen_bytes_.size();
    cells += means.glyphs[wanted.character].size();
  }
  // Priced before exits_ is overwritten below: the move starts where the previous stretch may have
  // ended.
  const size_t move = CheapestMove(CellComparison::Place{run.first, row});
  TerminalState at_first = exits_[0];
  at_first.column = run.first;
  at_first.row = row;
  if (run.first >= tail && !erasable_tail_) {
    erasable_tail_ = true;
    // Taken before this stretch is added, so that EndRow can weigh one el against all that
    // follows.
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
  const std::optional<size_t> erase =
      means.moves.Cost(MoveCapability::kEraseChars, run.end - run.first);
  if (erase && cells_.ErasableRun(row, run)) {
    cells = std::min(cells, *erase);
    exits_[exit_count_++] = at_first;
  }
  bytes_ += move + cells;
}

void FloorCount::EndRow() {
  if (!erasable_tail_) return;
  // With 40 bytes before the tail, 9 to move and erase, and 55 written out, 49 is kept; pen_total_
  // is unaffected.
  bytes_ = std::min(bytes_, bytes_at_tail_ + erase_line_);
  exits_[exit_count_++] = erased_exit_;
}

size_t FloorCount::CheapestMove(CellComparison::Place to, OnTheWay rule) const {
  size_t cheapest = std::numeric_limits<size_t>::max();
  for (size_t i = 0; i < exit_count_; ++i) {
    cheapest = std::min(cheapest, MoveCost(cells_, exits_[i], to, rule));
  }
  return cheapest;
}
