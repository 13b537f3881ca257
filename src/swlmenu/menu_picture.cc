#include "swlmenu/menu_picture.h"

#include "services/text/cp437.h"
#include "services/text/utf8.h"

#include <optional>

namespace {

// The PC text palette as a VGA shows it: blue in bit 0, green in bit 1,
// red in bit 2, intensity in bit 3; colour 6 is brown, not dark yellow.
constexpr std::string_view kPcPaletteCss[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// How much of a picture is sent at a time.
constexpr size_t kPieceBytes = 64 * 1024;

// Whether `name` is UTF-8 characters, none of them a control character.
bool IsPrintableUtf8(std::string_view name) {
  for (size_t index = 0; index < name.size();) {
    const size_t length = Utf8Length(static_cast<uint8_t>(name[index]));
    const std::optional<char32_t> code_point =
        length == 0 ? std::nullopt : DecodeUtf8(name.substr(index, length));
    if (!code_point || *code_point < 0x20 || (*code_point >= 0x7F && *code_point < 0xA0)) {
      return false;
    }
    index += length;
  }
  return true;
}

// Appends the entity of a character that markup gives a meaning; false for
// any other.
bool AppendEntity(uint8_t character, std::string& out) {
  switch (character) {
    case '&': out += "&amp;"; return true;
    case '<': out += "&lt;"; return true;
    case '>': out += "&gt;"; return true;
    case '"': out += "&quot;"; return true;
    default: return false;
  }
}

}  // namespace

void SendWhenFull(std::string& out, const PictureSink& sink) {
  if (out.size() < kPieceBytes) return;
  sink(out);
  out.clear();
}

std::string_view PcColorCss(int color) { return kPcPaletteCss[color & 0x0F]; }

void AppendEscapedGlyphs(std::span<const uint8_t> bytes, std::string& out) {
  for (const uint8_t byte : bytes) {
    if (!AppendEntity(byte, out)) out += Cp437Glyph(byte);
  }
}

void AppendEscapedGlyphs(std::string_view bytes, std::string& out) {
  AppendEscapedGlyphs({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
}

void AppendCaptionTitle(const MenuCaption& caption, std::string& out) {
  if (IsPrintableUtf8(caption.menu_name)) {
    for (const char character : caption.menu_name) {
      if (!AppendEntity(static_cast<uint8_t>(character), out)) out += character;
    }
  } else {
    AppendEscapedGlyphs(caption.menu_name, out);
  }
  out += ": ";
  AppendEscapedGlyphs(caption.title, out);
}
