#include "services/text/cp437.h"

#include <algorithm>
#include <array>

#include "services/text/utf8.h"

namespace {

// The glyph of every byte as UTF-8, row by row of eight. Byte 0x00 shows as a
// blank, as on the PC screen.
// clang-format off
constexpr std::array<std::string_view, 256> kCp437Glyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•",  // 0x00
    "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 0x08
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨",  // 0x10
    "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 0x18
    " ", "!", "\"", "#", "$", "%", "&", "'",  // 0x20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 0x28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 0x30
    "8", "9", ":", ";", "<", "=", ">", "?",  // 0x38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 0x40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 0x48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 0x50
    "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 0x58
    "`", "a", "b", "c", "d", "e", "f", "g",  // 0x60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 0x68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 0x70
    "x", "y", "z", "{", "|", "}", "~", "⌂",  // 0x78
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç",  // 0x80
    "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 0x88
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù",  // 0x90
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 0x98
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",  // 0xA0
    "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // 0xA8
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖",  // 0xB0
    "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // 0xB8
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟",  // 0xC0
    "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // 0xC8
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫",  // 0xD0
    "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // 0xD8
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ",  // 0xE0
    "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // 0xE8
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈",  // 0xF0
    "°", "∙", "·", "√", "ⁿ", "²", "■", "\xC2\xA0",  // 0xF8; 0xFF the no-break space
};
// clang-format on
static_assert(std::ranges::all_of(kCp437Glyphs, [](std::string_view glyph) {
  return glyph.size() <= kMaxCp437GlyphLength;
}));

// What a terminal without UTF-8 shows for each byte: the byte itself where it
// is printable ASCII, else the nearest printable ASCII look-alike, so no byte
// ever reaches the terminal as a control. Rows of sixteen.
constexpr char kAsciiStandIns[] =
    " oo****.#o#????*"  // 0x00: faces, suits, bullets, notes, sun
    "><|!PS-|^v><L-^v"  // 0x10: arrows and triangles
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"  // 0x7F: the house
    "CueaaaaceeeiiiAA"  // 0x80: accented letters
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"  // 0xA0: the fractions as per cent signs
    "###|++++++|+++++"  // 0xB0: shades and box drawing
    "++++-++++++++=++"
    "+++++++++++#####"   // 0xD0: box drawing and blocks
    "aBGpSsutFOOd8fen"   // 0xE0: Greek letters and signs
    "=+><||/~o..vn2# ";  // 0xF0: signs; 0xFF the no-break space
static_assert(sizeof(kAsciiStandIns) == 256 + 1);

// The code point of a glyph or text character, each one well-formed UTF-8
// character (a malformed one would stop the build where it is evaluated).
constexpr char32_t CodePointOf(std::string_view character) { return DecodeUtf8(character).value(); }

// The code point of each byte's glyph.
constexpr std::array<char32_t, 256> kGlyphCodePoints = [] {
  std::array<char32_t, 256> code_points{};
  for (size_t byte = 0; byte < kCp437Glyphs.size(); ++byte) {
    code_points[byte] = CodePointOf(kCp437Glyphs[byte]);
  }
  return code_points;
}();

// The UTF-8 of each byte's character as text: its glyph, but U+0000 for
// 0x00, whose blank glyph belongs to the space.
constexpr std::string_view TextCharacter(size_t byte) {
  return byte == 0 ? std::string_view("\0", 1) : kCp437Glyphs[byte];
}

// One past the largest code point of a text character (U+266B, the notes).
constexpr size_t kTextCodePoints = [] {
  char32_t largest = 0;
  for (size_t byte = 0; byte < kCp437Glyphs.size(); ++byte) {
    largest = std::max(largest, CodePointOf(TextCharacter(byte)));
  }
  return static_cast<size_t>(largest) + 1;
}();

// The byte of each code point that is a text character, -1 for the others;
// -2 would mark one that two bytes shared. The assertion after it counts 256
// code points with a byte each, so a text leads back to its bytes alone.
constexpr std::array<int16_t, kTextCodePoints> kTextBytes = [] {
  std::array<int16_t, kTextCodePoints> bytes{};
  bytes.fill(-1);
  for (size_t byte = 0; byte < kCp437Glyphs.size(); ++byte) {
    int16_t& entry = bytes[CodePointOf(TextCharacter(byte))];
    entry = entry < 0 ? static_cast<int16_t>(byte) : int16_t{-2};
  }
  return bytes;
}();
static_assert(std::count(kTextBytes.begin(), kTextBytes.end(), -1) == kTextCodePoints - 256);

}  // namespace

std::string_view Cp437Glyph(uint8_t byte) { return kCp437Glyphs[byte]; }

std::string_view Cp437ToUtf8(std::span<const uint8_t> bytes, std::span<char> out) {
  size_t length = 0;
  for (const uint8_t byte : bytes) {
    const std::string_view glyph = kCp437Glyphs[byte];
    if (glyph.size() > out.size() - length) break;
    std::copy(glyph.begin(), glyph.end(), out.begin() + static_cast<std::ptrdiff_t>(length));
    length += glyph.size();
  }
  return {out.data(), length};
}

char Cp437AsciiStandIn(uint8_t byte) { return kAsciiStandIns[byte]; }

char32_t Cp437CodePoint(uint8_t byte) { return kGlyphCodePoints[byte]; }

int Cp437FromCodePoint(char32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) {
    return static_cast<int>(code_point);
  }
  // Byte 0x00 is skipped: its blank glyph is the space, which is 0x20.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    if (kGlyphCodePoints[static_cast<size_t>(byte)] == code_point) {
      return byte;
    }
  }
  return -1;
}

void AppendCp437Text(std::span<const uint8_t> bytes, std::string& out) {
  // No character takes more than three bytes of UTF-8.
  out.reserve(out.size() + 3 * bytes.size());
  for (const uint8_t byte : bytes) out += TextCharacter(byte);
}

int Cp437TextByte(char32_t code_point) {
  return code_point < kTextBytes.size() ? kTextBytes[code_point] : -1;
}

Cp437TextReading ReadCp437Text(std::string_view text, std::span<uint8_t> out) {
  Cp437TextReading reading;
  while (!text.empty()) {
    // A byte that begins no character is taken alone, and stands for none.
    const size_t length = std::max<size_t>(Utf8Length(static_cast<uint8_t>(text[0])), 1);
    const char32_t code_point = DecodeUtf8(text.substr(0, length)).value_or(U'\uFFFD');
    const int byte = Cp437TextByte(code_point);
    if (byte < 0) {
      reading.complete = false;
      reading.stranger = code_point;
      return reading;
    }
    if (reading.characters < out.size()) out[reading.characters] = static_cast<uint8_t>(byte);
    ++reading.characters;
    text.remove_prefix(length);
  }
  return reading;
}
