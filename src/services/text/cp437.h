// Code page 437: the glyph of each byte as UTF-8, and back.
#ifndef SWLEDIT_SERVICES_TEXT_CP437_H_
#define SWLEDIT_SERVICES_TEXT_CP437_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The UTF-8 bytes of the glyph of `byte`, the control range included (0x01 a
// smiling face, 0x1B a left arrow, 0x7F a house); 0x00 is a blank.
std::string_view Cp437Glyph(uint8_t byte);

// The most UTF-8 bytes the glyph of any byte takes.
inline constexpr size_t kMaxCp437GlyphLength = 3;

// Writes the glyph of each byte of `bytes` (as Cp437Glyph gives it) into
// `out`, one after the other, as many whole glyphs as fit, and returns the
// text written. kMaxCp437GlyphLength bytes of `out` for each byte always
// suffice.
std::string_view Cp437ToUtf8(std::span<const uint8_t> bytes, std::span<char> out);

// A safe ASCII stand-in for `byte` where the terminal cannot show UTF-8:
// 0x20-0x7E are themselves, every other byte a printable ASCII character.
char Cp437AsciiStandIn(uint8_t byte);

// The code point of the glyph of `byte` (U+0020 for 0x00, whose glyph is a
// blank).
char32_t Cp437CodePoint(uint8_t byte);

// The code page 437 byte whose glyph is `code_point`, or -1 when none is.
// Bytes 0x20-0x7E map to themselves.
int Cp437FromCodePoint(char32_t code_point);

// Code page 437 as text, for files that people and scripts read and write:
// each of the 256 bytes is a character of its own, so bytes become text and
// that text becomes the same bytes again. A byte's character is its glyph,
// but for 0x00, which is U+0000: its blank glyph is the space's. So 0x7F is
// U+2302 (the house) and 0xFF U+00A0 (the no-break space), as on the screen.

// Appends the UTF-8 text of `bytes` to `out`.
void AppendCp437Text(std::span<const uint8_t> bytes, std::string& out);

// What ReadCp437Text found in a text.
struct Cp437TextReading {
  // The characters read; the first `out.size()` of them are stored.
  size_t characters = 0;
  // False where the reading stopped at a character that stands for no byte.
  bool complete = true;
  // That character's code point; U+FFFD for bytes that are not UTF-8.
  char32_t stranger = 0;
};

// The byte whose character in code page 437 text is `code_point`, or -1
// where no byte's is.
int Cp437TextByte(char32_t code_point);

// Reads the UTF-8 `text` back into bytes, one a character, storing the first
// out.size() of them in `out` and counting on past its end.
Cp437TextReading ReadCp437Text(std::string_view text, std::span<uint8_t> out);

#endif  // SWLEDIT_SERVICES_TEXT_CP437_H_
