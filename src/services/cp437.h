// Code page 437: the glyph of each byte as UTF-8, and back.
#ifndef SWLEDIT_SERVICES_CP437_H_
#define SWLEDIT_SERVICES_CP437_H_

#include <cstddef>
#include <cstdint>
#include <span>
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

// The code page 437 byte whose glyph is `code_point`, or -1 when none is.
// Bytes 0x20-0x7E map to themselves.
int Cp437FromCodePoint(char32_t code_point);

#endif  // SWLEDIT_SERVICES_CP437_H_
