#include "services/console_logic/renderer_means.h"

#include "services/text/cp437.h"

TerminalMeans::TerminalMeans(const TerminalCapabilities& capabilities)
    : clear_to_line_end(capabilities.clear_to_line_end), moves(capabilities), pen(capabilities) {
  erase_black = pen.PaintsBackground() && capabilities.background_color_erase;
  if (pen.PaintsBackground() && !erase_black) cleared_cell = Cell{' ', kTerminalOwnColors};
  erase_shows_blank = cleared_cell.attribute != kTerminalOwnColors;
  for (int byte = 0; byte < 256; ++byte) {
    const auto character = static_cast<uint8_t>(byte);
    // 0x00 shows as a blank like the space; both are sent as a space.
    blank[byte] = character == ' ' || character == 0x00;
    const int codeset_byte = capabilities.byte_codeset.ByteOf(character);
    if (blank[byte]) {
      glyphs[byte] = std::string(1, ' ');
    } else if (capabilities.utf8) {
      glyphs[byte] = std::string(Cp437Glyph(character));
    } else if (codeset_byte >= 0) {
      glyphs[byte] = std::string(1, static_cast<char>(codeset_byte));
    } else {
      glyphs[byte] = std::string(1, Cp437AsciiStandIn(character));
    }
  }
}
