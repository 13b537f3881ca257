// Code page 437: the glyph of each byte as UTF-8, and back.
#ifndef SWLEDIT_SERVICES_CP437_H_
#define SWLEDIT_SERVICES_CP437_H_

#include <cstdint>
#include <string_view>

// The UTF-8 bytes of the glyph of `byte`, the control range included (0x01 a
// smiling face, 0x1B a left arrow, 0x7F a house); 0x00 is a blank.
std::string_view Cp437Glyph(uint8_t byte);

// A safe ASCII stand-in for `byte` where the terminal cannot show UTF-8:
// 0x20-0x7E are themselves, every other byte a printable ASCII character.
char Cp437AsciiStandIn(uint8_t byte);

// The code page 437 byte whose glyph is `code_point`, or -1 when none is.
// Bytes 0x20-0x7E map to themselves.
int Cp437FromCodePoint(char32_t code_point);

#endif  // SWLEDIT_SERVICES_CP437_H_
