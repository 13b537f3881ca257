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
#include <optional>
#include <string>
#include <vector>

#include "services/console_logic/renderer_moves.h"
#include "services/console_logic/renderer_pen.h"
#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"

class Renderer {
 public:
  explicit Renderer(TerminalCapabilities capabilities);

  // The bytes that make the terminal show `screen`, cursor included; empty
  // when nothing changed. The renderer then takes the terminal to show it.
  std::string Render(const ScreenModel& screen);

  // The floor of the next Render of `screen`: the fewest bytes the cost
  // model allows for the changed glyphs, the moves between them, the erases
  // and the colour changes, each move priced at its cheapest from wherever
  // some plan may have left the cursor, cells on the way written again
  // whatever the pen; cursor hiding apart. Render sends at least this, plus
  // what hiding and showing the cursor costs.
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
  // Where the terminal's cursor is and what its pen paints; copied to price
  // a way before taking it.
  struct TerminalState {
    int column = -1;  // -1 when unknown (after the last column).
    int row = -1;
    PenState pen;
  };
  // The cells to paint: the model against the front buffer, whose rows are
  // taken `shift` rows further up (a scroll being priced), rows past its end
  // cleared.
  struct Target {
    const ScreenModel& screen;
    int shift;
    // Cells may be priced as written again whatever the pen (the floor);
    // otherwise only those the pen writes as they show.
    bool any_pen;
  };
  // Where an update starts from.
  struct Start {
    enum Kind { kAsShown, kScrolled, kCleared } kind;
    int shift;
    size_t fewest_bytes;  // The update's floor from there; 0 where not priced.
  };
  // A stretch of changed cells in one row: [first, end).
  struct Run {
    int first;
    int end;
  };
  struct Place {
    int column;
    int row;
  };

  // Where to start the update of `screen` from; `priced` asks for its floor
  // even where the choice is clear without.
  Start BestStart(const ScreenModel& screen, bool priced) const;
  // What painting the changed cells of `target` from the terminal as it
  // stands costs at most: each stretch of them reached by an address.
  size_t MostBytes(const Target& target) const;
  // Whether the terminal can scroll the model's rows: by deleting the top
  // line on a terminal of any height, by ind on the model's bottom line only
  // where that is the terminal's.
  bool CanScroll(const ScreenModel& screen) const;
  // The rows of `target` from which on both sides are blank and look the
  // same: the rows from there on are skipped.
  int RowsToPaint(const Target& target) const;
  // Whether row `row` of `target` shows exactly what the model has: a quick
  // test that leaves most rows of an update out of the cell by cell
  // comparison.
  bool RowHolds(const Target& target, int row) const;
  // Blanks the terminal and the front buffer at the model's size.
  void Repaint(const ScreenModel& screen, std::string& out);
  void RepaintBytes(TerminalState& state, std::string& out) const;
  // Scrolls the terminal and the front buffer up `count` rows.
  void Scroll(const ScreenModel& screen, int count, std::string& out);
  void ScrollBytes(const ScreenModel& screen, int count, TerminalState& state,
                   std::string& out) const;

  // Sends the cells of `screen` that differ from what the terminal shows.
  void PaintChanges(const ScreenModel& screen, std::string& out);
  // Paints the changed cells of `row` from `column` on; `may_erase_line`
  // lets blanks to the line's end go by el.
  void PaintRow(const Target& target, int row, int column, bool may_erase_line,
                TerminalState& state, std::string& out) const;
  // The floor of painting `target` from `start` (FewestBytes).
  size_t PaintFloor(const Target& target, const TerminalState& start) const;
  void WriteCells(const Target& target, int row, Run run, TerminalState& state,
                  std::string& out) const;
  // WriteCells priced: the pen changes go to `pen_bytes`, and the glyphs'
  // bytes are counted.
  size_t PriceCells(const Target& target, int row, Run run, PenState& pen,
                    std::string& pen_bytes) const;
  // The next stretch of changed cells in `row` at or after `column`, split
  // at `tail`; first is the row's width when there is none.
  Run NextRun(const Target& target, int row, int column, int tail) const;
  // Where every cell from on to the line's end is blank and may be erased;
  // the row's width when none is.
  int ErasableTail(const Target& target, int row) const;
  // Whether at least `count` cells of `target` changed.
  bool ChangedCellsReach(const Target& target, size_t count) const;
  // Whether an erase gives every cell of `run` what the model wants.
  bool ErasableRun(const Target& target, int row, Run run) const;
  // The place of the next changed cell after (column, row) in reading order,
  // or the model's cursor when there is none: where the cursor goes next.
  Place NextPlace(const Target& target, int column, int row) const;

  // Takes the cursor to the first cell of `run`, setting the pen on the way
  // where that lets the move write cells again.
  void MoveToRun(const Target& target, int row, Run run, TerminalState& state,
                 std::string& out) const;
  // Takes the cursor to `to` by the cheapest means.
  void MoveTo(const Target& target, Place to, TerminalState& state, std::string& out) const;
  size_t MoveCost(const Target& target, const TerminalState& from, Place to) const;
  // The cells on the way along a row written again, for the moves.
  class CellsOnTheWay;
  // What writing the cells [from_column, column) of `row` again costs, where
  // they show what writing them with the pen gives; none where one does not.
  std::optional<size_t> RewriteCost(const Target& target, int row, int from_column, int column,
                                    const TerminalState& state) const;
  // The bytes of erasing `count` cells; none where the terminal cannot.
  std::optional<size_t> EraseCost(int count) const {
    return moves_.Cost(MoveCapability::kEraseChars, count);
  }

  // Whether two cells look the same on the terminal: blanks do when both
  // show the same background.
  bool LooksSame(const Cell& shown, const Cell& wanted) const;
  // A blank on black: what an erase gives, so one may stand for it.
  bool BlankOnBlack(const Cell& cell) const;
  // What the terminal shows where `target` wants (column, row).
  const Cell& Shown(const Target& target, int column, int row) const;
  bool Changed(const Target& target, int column, int row) const;

  // The front buffer's attribute for a cell in the terminal's own colours, a
  // value of the front buffer alone (no cell of the model has it: the model
  // keeps no blink).
  static constexpr uint8_t kTerminalOwnColors = 0xFF;
  // The background of every cell the editor writes, and the one erases
  // show: black, colour 0 on PC and terminal.
  static constexpr int kBlack = 0;

  TerminalCapabilities capabilities_;
  std::string glyphs_[256];  // What each code page 437 byte is sent as.
  bool blank_[256];          // The byte shows as a blank.
  // What the terminal shows, row-major; empty when unknown (Invalidate).
  std::vector<Cell> front_;
  int front_columns_ = 0;
  int front_rows_ = 0;
  int front_used_rows_ = 0;  // From this row down the front buffer is blank.
  int terminal_rows_ = 0;  // 0: as many as the model has.
  uint64_t scroll_count_ = 0;  // The model's ScrollCount() the front matches.
  TerminalState state_;
  // Clearing and scrolling give black blanks (back-colour erase); without
  // it they show the terminal's own background until written.
  bool erase_black_ = false;
  // What a cell shows right after a clear, a scroll or an erase.
  Cell cleared_cell_{' ', 7};
  // An erase leaves the blank the model wants: black, or without colours
  // the terminal's own.
  bool erase_shows_blank_ = true;
  CursorMoves moves_;
  Pen pen_;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_H_
