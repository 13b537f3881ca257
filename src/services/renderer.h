// Brings a terminal up to date with the screen model: it remembers what the
// terminal shows and sends only the cells that changed, as one string for one
// write(). It places the cursor itself, so late wrapping and the last cell
// need no care; a scroll of the model is sent as a scroll. On a terminal with
// colours every cell it writes or clears shows on black, as on the PC screen,
// whatever the terminal's own background; without colours it sets none.
#ifndef SWLEDIT_SERVICES_RENDERER_H_
#define SWLEDIT_SERVICES_RENDERER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "services/screen_model.h"
#include "services/terminal_capabilities.h"

class Renderer {
 public:
  explicit Renderer(TerminalCapabilities capabilities);

  // The bytes that make the terminal show `screen`, cursor included; empty
  // when nothing changed. The renderer then takes the terminal to show it.
  std::string Render(const ScreenModel& screen);

  // The terminal's content is unknown (start, resize, resume): the next
  // Render repaints everything.
  void Invalidate();

  // How many rows the terminal has, where it may have more than the model
  // (the model's size is bounded): scrolling by ind then cannot move the
  // model's rows. Until told, the renderer takes it to be the model's.
  void SetTerminalRows(int rows) { terminal_rows_ = rows; }

  // The bytes that leave the terminal in its own state at exit: attributes
  // reset, cursor visible, at the model's cursor.
  std::string Reset(const ScreenModel& screen);

  const TerminalCapabilities& Capabilities() const { return capabilities_; }

 private:
  // Whether the terminal can scroll the model's rows: by deleting the top
  // line on a terminal of any height, by ind on the model's bottom line only
  // where that is the terminal's.
  bool CanScroll(const ScreenModel& screen) const;
  // Blanks the terminal and the front buffer at the model's size.
  void Repaint(const ScreenModel& screen, std::string& out);
  // Cells of `screen` that differ from the front buffer moved up `shift` rows,
  // counted up to `limit` at most: past that the count does not matter.
  // Rows blank on both sides are not looked at.
  int ChangedCells(const ScreenModel& screen, int shift, int limit) const;
  // Whether the front buffer's row `row` holds exactly `cells`: a quick test
  // that leaves most rows of an update out of the cell by cell comparison.
  bool FrontRowHolds(int row, std::span<const Cell> cells) const;
  // Scrolls the terminal and the front buffer up `count` rows.
  void Scroll(int count, std::string& out);
  // Sends the cells of `screen` that the terminal does not show yet; the
  // front buffer then holds the model.
  void PaintChanges(const ScreenModel& screen, std::string& out);
  // Takes the terminal's cursor to (column, row) by the cheapest means.
  void MoveTo(const ScreenModel& screen, int column, int row, std::string& out);
  void CursorAddress(int column, int row, std::string& out);
  // Makes later glyphs show in PC colour `colour` (0-15), on black.
  void SetPen(int color, std::string& out);
  // Makes later output, blanks included, show on black where the terminal
  // has colours.
  void SetBlackBackground(std::string& out);
  void ResetPen(std::string& out);
  // Whether two cells look the same on the terminal: blanks do when both
  // show the same background.
  bool LooksSame(const Cell& shown, const Cell& wanted) const;
  const Cell& Front(int column, int row) const;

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
  // The terminal's cursor; -1 when unknown (after the last column).
  int cursor_column_ = -1;
  int cursor_row_ = -1;
  int pen_color_ = -1;  // PC colour glyphs show in; -1 after sgr0.
  bool pen_bold_ = false;
  bool pen_black_ = false;  // Later output shows on black; false after sgr0.
  // The terminal has colours and a way to set its background: blanks are
  // painted black.
  bool paint_background_ = false;
  // Clearing and scrolling give black blanks (back-colour erase); without
  // it they show the terminal's own background until written.
  bool erase_black_ = false;
  // What a cell shows right after a clear or a scroll brought it in.
  Cell cleared_cell_{' ', 7};
  int jumps_ = 0;  // Cursor addresses sent in the update being built.
};

#endif  // SWLEDIT_SERVICES_RENDERER_H_
