// The floor of an update, counted along the plan's walk over the same
// stretches of changed cells. Whatever the ways, the changed cells want
// their colours in reading order: those pen changes are the same for every
// plan. Each move is priced at its cheapest from every place one plan or
// another may have left the cursor in: after the last stretch written, at
// its start where it was erased, at the start of the row's erased tail.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_FLOOR_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_FLOOR_H_

#include <array>
#include <cstddef>
#include <string>

#include "services/console_logic/renderer_comparison.h"
#include "services/console_logic/renderer_ways.h"

class FloorCount {
 public:
  FloorCount(const CellComparison& cells, const TerminalState& start)
      : cells_(cells), pen_(start.pen), exits_{start} {}

  void StartRow() { erasable_tail_ = false; }
  // Stretch `run` of `row`, whose blanks from `tail` on may go by one el.
  void CountRun(int row, CellComparison::Run run, int tail);
  void EndRow();
  // The floor, the cursor taken to the model's at last.
  size_t Total() const {
    return bytes_ + CheapestMove(cells_.Cursor(), OnTheWay::kPaintedAnyPen) + pen_total_;
  }

 private:
  size_t CheapestMove(CellComparison::Place to, OnTheWay rule = OnTheWay::kAnyPen) const;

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

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_FLOOR_H_
