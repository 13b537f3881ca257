// What the terminal understands, as terminfo describes it (TERM), with
// ANSI/xterm sequences where TERM is unset or unknown.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_TERMINAL_CAPABILITIES_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_TERMINAL_CAPABILITIES_H_

#include <string>
#include <utility>
#include <vector>

#include "services/console_logic/pc_keys.h"
#include "services/text/locale_codeset.h"

// Strings are terminfo-format (parameters expanded with tiparm).
struct TerminalCapabilities {
  std::string clear_screen;      // clear: home and erase all.
  std::string cursor_address;    // cup: row, column (0-based).
  std::string set_foreground;    // setaf: colour number.
  std::string set_background;    // setab: colour number, may be empty.
  std::string bold;              // bold: for colours 8-15 on 8-colour terminals.
  std::string reset_attributes;  // sgr0.
  std::string cursor_invisible;  // civis, may be empty.
  std::string cursor_normal;     // cnorm, may be empty.
  std::string scroll_forward;    // ind: scrolls up when on the bottom line.
  std::string delete_line;       // dl1: lines below move up, may be empty.
  // Cheaper ways to move the cursor and to blank cells, each may be empty.
  // The one-step forms move one cell or row; the parameter forms take a
  // count. In raw mode no carriage return is added to a line feed, so "\n"
  // as cursor_down only moves down (it scrolls on the bottom line, where the
  // renderer never sends it as a move).
  std::string cursor_home;        // home: to the top left.
  std::string column_address;     // hpa: column (0-based), same row.
  std::string row_address;        // vpa: row (0-based), same column.
  std::string carriage_return;    // cr: to column 0.
  std::string cursor_down;        // cud1.
  std::string cursor_up;          // cuu1.
  std::string cursor_right;       // cuf1.
  std::string cursor_left;        // cub1: a backspace on most terminals.
  std::string parm_down;          // cud: count.
  std::string parm_up;            // cuu: count.
  std::string parm_right;         // cuf: count.
  std::string parm_left;          // cub: count.
  std::string erase_chars;        // ech: count cells blanked, cursor stays.
  std::string clear_to_line_end;  // el: from the cursor to the line's end.
  // ed: from the cursor to the screen's end.
  std::string clear_to_screen_end;
  int color_count = 8;  // colors.
  // bce: clearing and scrolling fill with the current background colour;
  // without it they leave the terminal's own background.
  bool background_color_erase = false;
  bool utf8 = true;  // The locale's codeset is UTF-8.
  // Where not UTF-8: the glyphs the locale's bytes show (ASCII alone by
  // default); the others are shown as ASCII stand-ins.
  ByteCodeset byte_codeset{};
  // Bracketed paste on and off: the entry's BE and BD, else, for a terminal
  // of ANSI strings, the private mode 2004, which a terminal without
  // bracketed paste ignores; empty for other terminals.
  std::string paste_mode_on;
  std::string paste_mode_off;
  // Key strings the terminal declares (kf1, khome, ...), for the key
  // decoder's fallback.
  std::vector<std::pair<std::string, Key>> key_strings;
};

// Reads terminfo for `term` (may be null or empty). An unknown or missing
// terminal gets the ANSI fallback.
TerminalCapabilities LoadTerminalCapabilities(const char* term, bool utf8);

// ANSI/xterm sequences with 16 colours.
TerminalCapabilities AnsiFallbackCapabilities(bool utf8);

// `capability` with its parameters filled in (tiparm): a row and column for
// cursor_address, a colour for set_foreground, a count, row or column for
// the moves and erases. Empty stays empty.
std::string ExpandCapability(const std::string& capability, int first, int second = 0);
// The same appended to `out`, building no string of its own.
void AppendCapability(const std::string& capability, int first, int second, std::string& out);

// The bytes that set the modes the editor runs the terminal in: bracketed
// paste, so that a paste comes as text and not as keys. Sent before the
// first screen, and again on every return from a stop.
std::string StartBytes(const TerminalCapabilities& capabilities);

// The bytes that give the terminal its own attributes and modes back, leave
// the rest of the cursor's row and every row below it in the terminal's own
// background (they were painted black, and a light terminal would keep them
// so), and show the cursor where it stands: the last bytes of every way out,
// the crash handler's too. What stands above the cursor stays as shown.
std::string ResetBytes(const TerminalCapabilities& capabilities);

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_TERMINAL_CAPABILITIES_H_
