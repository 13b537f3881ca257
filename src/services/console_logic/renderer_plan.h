// The plan of one update: the cells of the screen model that differ from
// what the terminal shows, painted in reading order, each way from one to
// the next priced by the moves and the cheapest taken, and erases where they
// cost less than writing. The plan is made once and is the bytes sent; where
// asked, the same walk also counts the update's floor.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PLAN_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PLAN_H_

#include <cstddef>
#include <span>
#include <string>

#include "services/console_logic/renderer_means.h"
#include "services/console_logic/renderer_pen.h"
#include "services/console_logic/screen_model.h"

// Where the terminal's cursor is and what its pen paints.
struct TerminalState {
  int column = -1;  // -1 when unknown (after the last column).
  int row = -1;
  PenState pen;
};

// What the terminal shows, as an update is planned against it: its cells
// row-major, with the model's rows taken `shift` rows further down them (a
// scroll being planned; past their end for a clear). Rows past their end
// show what a clear leaves.
struct ShownCells {
  std::span<const Cell> cells;
  int columns = 0;
  int rows = 0;
  int used_rows = 0;  // From this row down every cell is blank.
  int shift = 0;
};

// One update to plan: the model against what the terminal shows, on a
// terminal painted by `means`.
struct UpdateInput {
  const TerminalMeans& means;
  const ScreenModel& screen;
  ShownCells shown;
};

struct UpdatePlan {
  // The rows the update covers: from there on both sides are blank and look
  // the same.
  int painted_rows = 0;
  // Where the floor was asked for, the fewest bytes the cost model allows
  // for the update: the changed glyphs, the moves between them each priced
  // at its cheapest from wherever some plan may have left the cursor (cells
  // on the way written again whatever the pen; on the last move to the
  // model's cursor those just painted too), the erases and the colour
  // changes. 0 otherwise. The plan's bytes are never fewer.
  size_t fewest_bytes = 0;
};

// Appends to `out` the bytes that make the terminal, its cursor and pen at
// `state`, show `input.screen`, cursor included, and leaves `state` as they
// leave the terminal.
UpdatePlan PlanUpdate(const UpdateInput& input, bool count_floor, TerminalState& state,
                      std::string& out);

// Appends the cheapest way of taking the cursor to (column, row); cells on
// the way may be written again where they already show what the pen writes.
void MoveCursor(const UpdateInput& input, int column, int row, TerminalState& state,
                std::string& out);

// Whether at least `count` cells of the model differ from what the terminal
// shows: after a clear none of them costs less than a byte, so the count
// bounds what painting from a clear costs.
bool ChangedCellsReach(const UpdateInput& input, size_t count);

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PLAN_H_
