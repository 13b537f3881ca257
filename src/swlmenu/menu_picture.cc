#include "swlmenu/menu_picture.h"

#include "services/cp437.h"

namespace {

// The PC text palette as a VGA shows it: blue in bit 0, green in bit 1,
// red in bit 2, intensity in bit 3; colour 6 is brown, not dark yellow.
constexpr std::string_view kPcPaletteCss[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// How much of a picture is sent at a time.
constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

void SendWhenFull(std::string& out, const PictureSink& sink) {
  if (out.size() < kPieceBytes) return;
  sink(out);
  out.clear();
}

std::string_view PcColorCss(int color) { return kPcPaletteCss[color & 0x0F]; }

void AppendEscapedGlyphs(std::span<const uint8_t> bytes, std::string& out) {
  for (const uint8_t byte : bytes) {
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += Cp437Glyph(byte);
    }
  }
}

void AppendEscapedGlyphs(std::string_view bytes, std::string& out) {
  AppendEscapedGlyphs({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
}
