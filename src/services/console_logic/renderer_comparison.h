// The model against what the terminal shows, cell by cell, as an update is
// planned: which cells changed, where the stretches of them are, which may
// be erased. Each question here runs for every cell of every update: the
// class is inline.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_COMPARISON_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_COMPARISON_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "services/console_logic/renderer_plan.h"

class CellComparison {
 public:
  // A stretch of changed cells in one row: [first, end).
  struct Run {
    int first;
    int end;
  };
  struct Place {
    int column;
    int row;
  };

  explicit CellComparison(const UpdateInput& input)
      : means_(input.means), screen_(input.screen), shown_(input.shown) {}

  const TerminalMeans& Means() const { return means_; }
  const ScreenModel& Screen() const { return screen_; }

  // The rows from which on both sides are blank and look the same: the rows
  // from there on are skipped.
  int RowsToPaint() const {
    const int rows = screen_.Rows();
    // Rows a clear or a scroll brings in the terminal's own colours all have
    // to be painted.
    if (shown_.shift > 0 && !means_.erase_shows_blank) return rows;
    return std::min(rows, std::max(screen_.UsedRows(), shown_.used_rows - shown_.shift));
  }
  // Whether row `row` shows exactly what the model has: a quick test that
  // leaves most rows of an update out of the cell by cell comparison.
  bool RowHolds(int row) const {
    const int shown_row = row + shown_.shift;
    if (shown_row >= shown_.rows) return false;
    const std::span<const Cell> cells = screen_.Row(row);
    return std::memcmp(&shown_.cells[static_cast<size_t>(shown_row) * shown_.columns], cells.data(),
                       cells.size_bytes()) == 0;
  }
  // One row on both sides, for questions about its cells.
  class RowPair {
   public:
    RowPair(const CellComparison& cells, int row)
        : cells_(cells), wanted_(cells.screen_.Row(row).data()), shown_(cells.ShownRow(row)) {}
    const Cell& Wanted(int column) const { return wanted_[column]; }
    bool Changed(int column) const {
      const Cell& shown = shown_ != nullptr ? shown_[column] : cells_.means_.cleared_cell;
      // A cell the same byte for byte looks the same: most are.
      return !(shown == wanted_[column] || cells_.LooksSame(shown, wanted_[column]));
    }

   private:
    const CellComparison& cells_;
    const Cell* wanted_;
    const Cell* shown_;  // Null past the end of what the terminal shows.
  };

  // The next stretch of changed cells in `row` at or after `column`, split
  // at `tail`; first is the row's width when there is none.
  Run NextRun(int row, int column, int tail) const {
    const RowPair cells(*this, row);
    const int columns = screen_.Columns();
    int first = column;
    while (first < columns && !cells.Changed(first)) ++first;
    const int last = first < tail ? tail : columns;
    int end = first;
    while (end < last && cells.Changed(end)) ++end;
    return Run{first, end};
  }
  // Where every cell from on to the line's end is blank and may be erased;
  // the row's width when none is.
  int ErasableTail(int row) const {
    int tail = screen_.Columns();
    if (means_.clear_to_line_end.empty() || !means_.erase_shows_blank) return tail;
    const Cell* wanted = screen_.Row(row).data();
    while (tail > 0 && BlankOnBlack(wanted[tail - 1])) --tail;
    return tail;
  }
  // Whether an erase gives every cell of `run` what the model wants.
  bool ErasableRun(int row, Run run) const {
    const Cell* wanted = screen_.Row(row).data();
    for (int column = run.first; column < run.end; ++column) {
      if (!BlankOnBlack(wanted[column])) return false;
    }
    return means_.erase_shows_blank;
  }
  // The place of the next changed cell after (column, row) in reading order,
  // or the model's cursor when there is none: where the cursor goes next.
  Place NextPlace(int column, int row) const {
    const int rows = RowsToPaint();
    for (int next_column = column + 1; row < rows; ++row, next_column = 0) {
      if (RowHolds(row)) continue;
      const RowPair cells(*this, row);
      for (; next_column < screen_.Columns(); ++next_column) {
        if (cells.Changed(next_column)) return Place{next_column, row};
      }
    }
    return Cursor();
  }
  Place Cursor() const { return Place{screen_.CursorColumn(), screen_.CursorRow()}; }
  bool Blank(const Cell& cell) const { return means_.blank[cell.character]; }

 private:
  // Whether two cells look the same on the terminal: blanks do when both
  // show the same background.
  bool LooksSame(const Cell& shown, const Cell& wanted) const {
    if (Blank(shown) && Blank(wanted)) {
      return !means_.pen.PaintsBackground() ||
             (shown.attribute != TerminalMeans::kTerminalOwnColors &&
              shown.Background() == wanted.Background());
    }
    return shown.character == wanted.character && shown.Foreground() == wanted.Foreground() &&
           means_.pen.BackgroundOf(shown) == means_.pen.BackgroundOf(wanted);
  }
  // A blank on black: what an erase gives, so one may stand for it.
  bool BlankOnBlack(const Cell& cell) const {
    return Blank(cell) && means_.pen.BackgroundOf(cell) == TerminalMeans::kBlack;
  }
  // What the terminal shows where the model has row `row`; null where that
  // is past the end of its rows, which show what a clear leaves.
  const Cell* ShownRow(int row) const {
    const int shown_row = row + shown_.shift;
    return shown_row < shown_.rows ? &shown_.cells[static_cast<size_t>(shown_row) * shown_.columns]
                                   : nullptr;
  }

  const TerminalMeans& means_;
  const ScreenModel& screen_;
  const ShownCells& shown_;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_COMPARISON_H_
