// The codeset of the operator's locale, which decides how bytes of code page
// 437 are shown and how typed characters become them: in UTF-8 every glyph
// is shown and every typed glyph taken; in a codeset of one byte a
// character, the characters it shares with code page 437.
#ifndef SWLEDIT_SERVICES_TEXT_LOCALE_CODESET_H_
#define SWLEDIT_SERVICES_TEXT_LOCALE_CODESET_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The characters that a codeset of one byte a character shares with code
// page 437, byte for byte. Printable ASCII, 0x20-0x7E, is itself in both;
// the codeset's bytes from 0xA0 up are its own characters.
class ByteCodeset {
 public:
  // ASCII alone, as the C locale has it: no byte above 127 is a character.
  ByteCodeset() = default;
  // Asks `encode` for the codeset's byte of each code page 437 glyph that is
  // not ASCII; it gives that byte, or -1 where the codeset has no one-byte
  // form of the character. Only bytes from 0xA0 up are taken, each for the
  // first glyph that has it: terminals take 0x80-0x9F as the C1 controls.
  explicit ByteCodeset(const std::function<int(char32_t)>& encode);

  // The code page 437 byte of the character that the codeset's `byte` is;
  // -1 where code page 437 has no such character, or `byte` is a control.
  int Cp437Of(uint8_t byte) const;
  // The codeset's byte for the glyph of code page 437's `cp437`; -1 where
  // the codeset has no such character.
  int ByteOf(uint8_t cp437) const;

 private:
  // 0 where there is none: no character of either is the other's 0x00.
  std::array<uint8_t, 256> cp437_of_byte_{};
  std::array<uint8_t, 256> byte_of_cp437_{};
};

// How the operator's locale writes characters.
struct LocaleCodeset {
  bool utf8 = true;
  // Where not UTF-8: what the locale's bytes share with code page 437 (ASCII
  // alone where its characters take more than one byte).
  ByteCodeset bytes{};
};

// Appends to `out` how `codeset` writes the glyph of code page 437's `byte`:
// in UTF-8 the glyph itself; in a codeset of one byte a character, the
// codeset's own byte for it, or the glyph's ASCII stand-in where the codeset
// has none (0x00 and the space both as a space). The screen and swlmenu's
// listings show a byte so, alike.
void AppendGlyphInCodeset(uint8_t byte, const LocaleCodeset& codeset, std::string& out);

// The codeset of the operator's locale (LC_ALL, LC_CTYPE, LANG), from the C
// library. The program itself keeps the "C" locale: only the codeset is
// asked for. Outside UTF-8 it costs one question to the C library for each
// non-ASCII glyph of code page 437.
LocaleCodeset OperatorCodeset();

#endif  // SWLEDIT_SERVICES_TEXT_LOCALE_CODESET_H_
