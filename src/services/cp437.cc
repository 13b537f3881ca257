#include "services/cp437.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The glyph of every byte as UTF-8, row by row of eight. Byte 0x00 shows as a
// blank, as on the PC screen.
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
    "+++++++++++#####"  // 0xD0: box drawing and blocks
    "aBGpSsutFOOd8fen"  // 0xE0: Greek letters and signs
    "=+><||/~o..vn2# ";  // 0xF0: signs; 0xFF the no-break space
static_assert(sizeof(kAsciiStandIns) == 256 + 1);

// The code point of one well-formed UTF-8 character.
constexpr char32_t DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (text.size() == 1) {
    return lead;
  }
  // The lead byte keeps 7 - length bits of the value, each later byte six.
  char32_t code_point = lead & (0x7F >> text.size());
  for (size_t index = 1; index < text.size(); ++index) {
    code_point = (code_point << 6) | (static_cast<uint8_t>(text[index]) & 0x3F);
  }
  return code_point;
}

// The UTF-8 of each byte's character as text: its glyph, but U+0000 for
// 0x00, whose blank glyph belongs to the space.
constexpr std::string_view TextCharacter(size_t byte) {
  return byte == 0 ? std::string_view("\0", 1) : kCp437Glyphs[byte];
}

// The UTF-8 bytes of one character, at most four, as one number: the key by
// which a character of a text finds its byte.
constexpr uint32_t Utf8Key(std::string_view character) {
  uint32_t key = 0;
  for (const char unit : character) key = (key << 8) | static_cast<uint8_t>(unit);
  return key;
}

struct TextKey {
  uint32_t utf8;
  uint8_t byte;
};

constexpr bool KeyBefore(const TextKey& key, const TextKey& other) { return key.utf8 < other.utf8; }
constexpr bool SameKey(const TextKey& key, const TextKey& other) { return key.utf8 == other.utf8; }

// Every byte by the key of its text character, in key order.
constexpr std::array<TextKey, 256> kTextKeys = [] {
  std::array<TextKey, 256> keys{};
  for (size_t byte = 0; byte < keys.size(); ++byte) {
    keys[byte] = {Utf8Key(TextCharacter(byte)), static_cast<uint8_t>(byte)};
  }
  std::sort(keys.begin(), keys.end(), KeyBefore);
  return keys;
}();
// No two bytes share a character, so a text leads back to its bytes alone.
static_assert(std::adjacent_find(kTextKeys.begin(), kTextKeys.end(), SameKey) == kTextKeys.end());

// Whether `character` is one whole UTF-8 character of `length` bytes: a lead
// byte of that many high one bits (none for ASCII), then follower bytes.
bool WellFormedUtf8(std::string_view character, size_t length) {
  if (character.size() != length || length > 4) return false;
  return std::all_of(character.begin() + 1, character.end(), [](char unit) {
    return (static_cast<uint8_t>(unit) & 0xC0) == 0x80;
  });
}

}  // namespace

std::string_view Cp437Glyph(uint8_t byte) { return kCp437Glyphs[byte]; }

char Cp437AsciiStandIn(uint8_t byte) { return kAsciiStandIns[byte]; }

int Cp437FromCodePoint(char32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) {
    return static_cast<int>(code_point);
  }
  // Byte 0x00 is skipped: its blank glyph is the space, which is 0x20.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    if (DecodeUtf8(kCp437Glyphs[static_cast<size_t>(byte)]) == code_point) {
      return byte;
    }
  }
  return -1;
}

void AppendCp437Text(std::span<const uint8_t> bytes, std::string& out) {
  for (const uint8_t byte : bytes) out += TextCharacter(byte);
}

Cp437TextReading ReadCp437Text(std::string_view text, std::span<uint8_t> out) {
  Cp437TextReading reading;
  while (!text.empty()) {
    // The lead byte's high one bits count the character's bytes; ASCII has
    // none, and a follower byte (one bit) begins no character.
    const int ones = std::countl_one(static_cast<uint8_t>(text[0]));
    const size_t length = ones == 0 ? 1 : static_cast<size_t>(ones);
    const std::string_view character = text.substr(0, length);
    const bool well_formed = ones != 1 && WellFormedUtf8(character, length);
    const TextKey wanted = {well_formed ? Utf8Key(character) : 0, 0};
    const auto found = std::lower_bound(kTextKeys.begin(), kTextKeys.end(), wanted, KeyBefore);
    if (!well_formed || found == kTextKeys.end() || found->utf8 != wanted.utf8) {
      reading.complete = false;
      reading.stranger = well_formed ? DecodeUtf8(character) : U'\uFFFD';
      return reading;
    }
    if (reading.characters < out.size()) out[reading.characters] = found->byte;
    ++reading.characters;
    text.remove_prefix(length);
  }
  return reading;
}
