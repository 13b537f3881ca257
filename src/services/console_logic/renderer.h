// Brings a terminal up to date with the screen model: it remembers what the
// terminal shows and sends only the cells that changed, as one string for one
// write(), an empty one when nothing changed. It looks only at the rows in use on
// either side. On a terminal with colours every cell shows on its PC
// background (bits 4-6 of its attribute; black for all the editor writes),
// and every cell it clears on black, as on the PC screen, whatever the
// terminal's own background; without colours it leaves the terminal's own.
// Blink (bit 7) is not shown.
//
// Bytes count on slow lines, so each update is planned by a cost model over
// the terminal's capabilities: the changed cells are painted in reading
// order, and each way from one to the next is priced in bytes and the
// cheapest taken: a cursor address, home, a row or column address, a
// carriage return, line feeds (which only move down: output processing is
// off), one-step or counted moves, backspaces, or writing again the cells
// between when they already show what writing them would. Never a tab: the
// tab stops are the user's (tabs -4 in a shell's start-up, or none at all),
// and no terminal tells where they are. Every relative move starts from a
// place the renderer itself put the cursor in. Blanks to a
// line's end (el) and a stretch of blanks inside it (ech) are erased where
// that is cheaper than writing them and an erase shows black; the attributes
// of one pen change go as one sequence. Of the terminal as it stands,
// scrolled as the model was, and cleared, the update starts from the one
// with the fewest bytes to paint. The place after the last column is taken
// as unknown, so late wrapping needs no care.
//
// The cursor is hidden only where it would be seen travelling longest: in an
// update at least twenty times as long as hiding and showing it (360 bytes
// on xterm, more than a whole command screen), which costs at most a
// twentieth more. A shorter update, a command screen, a step between options
// or an echoed key, keeps the cursor showing: on a command screen a twentieth
// of its bytes, on a step a third, would go on hiding it.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/console_logic/renderer_means.h"
#include "services/console_logic/renderer_plan.h"
#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"

class Renderer {
 public:
  explicit Renderer(TerminalCapabilities capabilities);

  // The bytes that make the terminal show `screen`, cursor included; empty
  // when nothing changed. The renderer then takes the terminal to show it.
  std::string Render(const ScreenModel& screen);
  // The same appended to `out`, whose buffer a caller may keep from one
  // update to the next.
  void Render(const ScreenModel& screen, std::string& out);

  // The floor of the next Render of `screen` (UpdatePlan::fewest_bytes),
  // from the start with the lowest; cursor hiding apart. Render sends at
  // least this, plus what hiding and showing the cursor costs.
  size_t FewestBytes(const ScreenModel& screen) const;

  // Sent after the last Render of `screen` as the terminal is left: the row
  // above the cursor, the last line written (the closing line, "^C"), from
  // after its last glyph to its end in the terminal's own background, not
  // the black the renderer painted there; the pen reset on the way, the
  // cursor back where it was. Empty where no blank was painted black.
  std::string LastLineTail(const ScreenModel& screen);

  // The terminal's content is unknown (start, resize, resume): the next
  // Render repaints everything.
  void Invalidate();

  // How many rows the terminal has, where it may have more than the model
  // (the model's size is bounded): scrolling by ind then cannot move the
  // model's rows. Until told, the renderer takes it to be the model's.
  void SetTerminalRows(int rows) { terminal_rows_ = rows; }

  const TerminalCapabilities& Capabilities() const { return capabilities_; }

 private:
  // Where an update starts from: the terminal as it stands, scrolled as the
  // model was by `shift` rows, or cleared.
  struct Start {
    enum Kind { kAsShown, kScrolled, kCleared } kind;
    int shift;
  };
  // An update planned from a start: its bytes, where it leaves the terminal
  // and what the plan tells of it.
  struct Planned {
    Start start;
    std::string bytes;
    TerminalState end;
    UpdatePlan plan;
  };

  // Plans the update of `screen` from each start that may cost least and
  // keeps in `best` the one with the fewest bytes, or with `count_floor` the
  // lowest floor; `trial` holds the others.
  void PlanBest(const ScreenModel& screen, bool count_floor, Planned& best, Planned& trial) const;
  // Plans the update from `start` into `planned`.
  void PlanFrom(const ScreenModel& screen, Start start, bool count_floor, Planned& planned) const;
  // The update as `screen` compared with the terminal's rows taken `shift`
  // further down.
  UpdateInput Input(const ScreenModel& screen, int shift) const;
  // Whether the terminal can scroll the model's rows: by deleting the top
  // line on a terminal of any height, by ind on the model's bottom line only
  // where that is the terminal's.
  bool CanScroll(const ScreenModel& screen) const;
  // The bytes that blank the terminal from `state`.
  void RepaintBytes(TerminalState& state, std::string& out) const;
  // The bytes that scroll the terminal up `count` rows from `state`.
  void ScrollBytes(const ScreenModel& screen, int count, TerminalState& state,
                   std::string& out) const;
  // Takes the front buffer to show what the terminal shows after `planned`.
  void Commit(const ScreenModel& screen, const Planned& planned);

  TerminalCapabilities capabilities_;
  TerminalMeans means_;
  // What the terminal shows, row-major; empty when unknown (Invalidate).
  std::vector<Cell> front_;
  int front_columns_ = 0;
  int front_rows_ = 0;
  int front_used_rows_ = 0;    // From this row down the front buffer is blank.
  int terminal_rows_ = 0;      // 0: as many as the model has.
  uint64_t scroll_count_ = 0;  // The model's ScrollCount() the front matches.
  TerminalState state_;
  // The plans of one Render, kept so that their buffers serve the next.
  Planned best_;
  Planned trial_;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_H_
