/*
 * Derives from a terminal's capabilities what a cleared cell looks like and how each of the 256
 * character values is sent.
 */
#include "services/console_logic/renderer_means.h"

#include "services/text/locale_codeset.h"

TerminalMeans::TerminalMeans(const TerminalCapabilities& capabilities)
    : clear_to_line_end(capabilities.clear_to_line_end), moves(capabilities), pen(capabilities) {
  erase_black = pen.PaintsBackground() && capabilities.background_color_erase;
  // Only colours without back-colour erase change the default cell; its attribute then makes
  // erase_shows_blank false, so this has to come first.
  if (pen.PaintsBackground() && !erase_black) cleared_cell = Cell{' ', kTerminalOwnColors};
  erase_shows_blank = cleared_cell.attribute != kTerminalOwnColors;
  const LocaleCodeset codeset{.utf8 = capabilities.utf8, .bytes = capabilities.byte_codeset};
  for (int byte = 0; byte < 256; ++byte) {
    const auto character = static_cast<uint8_t>(byte);
    // 0x00 shows as a blank like the space; both are sent as a space.
    blank[byte] = character == ' ' || character == 0x00;
    AppendGlyphInCodeset(character, codeset, glyphs[byte]);
  }
}
