// What the renderer paints one terminal with, worked out once for it: the
// bytes each code page 437 byte is sent as, the pen, the cursor moves and
// erases, and what a clear, a scroll or an erase leaves in a cell.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MEANS_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MEANS_H_

#include <cstdint>
#include <string>

#include "services/console_logic/renderer_moves.h"
#include "services/console_logic/renderer_pen.h"
#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"

struct TerminalMeans {
  explicit TerminalMeans(const TerminalCapabilities& capabilities);

  // The front buffer's attribute for a cell in the terminal's own colours, a
  // value of the front buffer alone (no cell of the model has it: the model
  // keeps no blink).
  static constexpr uint8_t kTerminalOwnColors = 0xFF;
  // The background of every cell the editor writes, and the one erases
  // show: black, colour 0 on PC and terminal.
  static constexpr int kBlack = 0;

  std::string glyphs[256];        // What each code page 437 byte is sent as.
  bool blank[256];                // The byte shows as a blank.
  std::string clear_to_line_end;  // el; empty where the terminal lacks it.
  CursorMoves moves;
  Pen pen;
  // Clearing and scrolling give black blanks (back-colour erase); without
  // it they show the terminal's own background until written.
  bool erase_black = false;
  // What a cell shows right after a clear, a scroll or an erase.
  Cell cleared_cell{' ', 7};
  // An erase leaves the blank the model wants: black, or without colours
  // the terminal's own.
  bool erase_shows_blank = true;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MEANS_H_
