// The cursor's ways during an update: the cheapest from one place to
// another, where the cells on the way may be written again as the model has
// them, priced or taken.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_WAYS_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_WAYS_H_

#include <cstddef>
#include <string>

#include "services/console_logic/renderer_comparison.h"
#include "services/console_logic/renderer_moves.h"
#include "services/console_logic/renderer_plan.h"

// How cells on the way may be written again.
enum class OnTheWay {
  kAsThePenWrites,  // Only where the pen writes them as they show.
  kAnyPen,          // Whatever the pen, as the floor prices them.
  kPainted,         // As the pen writes them, every cell showing the model.
  kPaintedAnyPen,   // Whatever the pen, every cell showing the model.
};

// The cheapest way from `from` to `to`, and what it costs.
CursorMoves::Way CheapestWay(const CellComparison& cells, const TerminalState& from,
                             CellComparison::Place to, OnTheWay rule = OnTheWay::kAsThePenWrites);
size_t MoveCost(const CellComparison& cells, const TerminalState& from, CellComparison::Place to,
                OnTheWay rule = OnTheWay::kAsThePenWrites);
// Takes the cursor from `state` to `to` by `way`, worked out from there.
void TakeWay(const CellComparison& cells, const CursorMoves::Way& way, CellComparison::Place to,
             TerminalState& state, std::string& out, OnTheWay rule = OnTheWay::kAsThePenWrites);
// Takes the cursor from `state` to `to` by the cheapest way.
void MoveTo(const CellComparison& cells, CellComparison::Place to, TerminalState& state,
            std::string& out, OnTheWay rule = OnTheWay::kAsThePenWrites);

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_WAYS_H_
