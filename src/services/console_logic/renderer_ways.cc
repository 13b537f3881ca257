/*
 * Prices and emits cursor moves that may cross cells by printing them again. CheapestWay hands the
 * moves a CellsOnTheWay bound to the current pen; TakeWay hands them another to append the chosen
 * way's bytes, then records the new position. The pen is only read, so the state's colours stay as
 * they were.
 */
#include "services/console_logic/renderer_ways.h"

#include <optional>

namespace {

// The cells on the way along a row written again, for the moves: only cells
// that already show what the model has (all of them once the update is
// painted), the rest being painted in their own right.
class CellsOnTheWay final : public Rewriting {
 public:
  CellsOnTheWay(const CellComparison& cells, const PenState& pen, OnTheWay rule)
      : cells_(cells), pen_(pen), rule_(rule) {}
  // The range is half open: from column 3 to 6 it adds up the glyph bytes of cells 3, 4 and 5,
  // leaving out the target cell. An empty range costs 0, while a single cell that may not be
  // written rules out the whole stretch.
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
  // Applies no rule of its own, so the range must be one that Cost accepts under the same pen and
  // rule.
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

}  // namespace

CursorMoves::Way CheapestWay(const CellComparison& cells, const TerminalState& from,
                             CellComparison::Place to, OnTheWay rule) {
  return cells.Means().moves.Cheapest(from.column, from.row, to.column, to.row,
                                      CellsOnTheWay(cells, from.pen, rule));
}

size_t MoveCost(const CellComparison& cells, const TerminalState& from, CellComparison::Place to,
                OnTheWay rule) {
  return CheapestWay(cells, from, to, rule).cost;
}

void TakeWay(const CellComparison& cells, const CursorMoves::Way& way, CellComparison::Place to,
             TerminalState& state, std::string& out, OnTheWay rule) {
  cells.Means().moves.Write(way, to.row, CellsOnTheWay(cells, state.pen, rule), out);
  state.column = to.column;
  state.row = to.row;
}

void MoveTo(const CellComparison& cells, CellComparison::Place to, TerminalState& state,
            std::string& out, OnTheWay rule) {
  // The way is worked out as an argument, while state still holds the starting place; TakeWay
  // overwrites that place.
  TakeWay(cells, CheapestWay(cells, state, to, rule), to, state, out, rule);
}
