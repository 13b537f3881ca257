// What the terminal understands, as terminfo describes it (TERM), with
// ANSI/xterm sequences where TERM is unset or unknown.
#ifndef SWLEDIT_SERVICES_TERMINAL_CAPABILITIES_H_
#define SWLEDIT_SERVICES_TERMINAL_CAPABILITIES_H_

#include <string>
#include <utility>
#include <vector>

#include "services/key_decoder.h"

// Strings are terminfo-format (parameters expanded with tiparm).
struct TerminalCapabilities {
  std::string clear_screen;       // clear: home and erase all.
  std::string cursor_address;     // cup: row, column (0-based).
  std::string set_foreground;     // setaf: colour number.
  std::string set_background;     // setab: colour number, may be empty.
  std::string bold;               // bold: for colours 8-15 on 8-colour terminals.
  std::string reset_attributes;   // sgr0.
  std::string cursor_invisible;   // civis, may be empty.
  std::string cursor_normal;      // cnorm, may be empty.
  std::string scroll_forward;     // ind: scrolls up when on the bottom line.
  std::string delete_line;        // dl1: lines below move up, may be empty.
  int color_count = 8;              // colors.
  // bce: clearing and scrolling fill with the current background colour;
  // without it they leave the terminal's own background.
  bool background_color_erase = false;
  bool utf8 = true;               // The locale's codeset is UTF-8.
  // Key strings the terminal declares (kf1, khome, ...), for the key
  // decoder's fallback.
  std::vector<std::pair<std::string, Key>> key_sequences;
};

// Reads terminfo for `term` (may be null or empty). An unknown or missing
// terminal gets the ANSI fallback.
TerminalCapabilities LoadTerminalCapabilities(const char* term, bool utf8);

// ANSI/xterm sequences with 16 colours.
TerminalCapabilities AnsiFallbackCapabilities(bool utf8);

// `capability` with its parameters filled in (tiparm): a row and column for
// cursor_address, a colour for set_foreground. Empty stays empty.
std::string ExpandCapability(const std::string& capability, int first, int second = 0);

#endif  // SWLEDIT_SERVICES_TERMINAL_CAPABILITIES_H_
