#include "services/text/locale_codeset.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "services/text/cp437.h"

// A wide character is then its Unicode code point, which the C library
// encodes in the locale's codeset.
#ifndef __STDC_ISO_10646__
#error "wchar_t must hold Unicode code points"
#endif

namespace {

// Terminals take the bytes 0x80-0x9F as the C1 controls, and so does the key
// decoder, whatever the codeset: no character there is sent or read.
constexpr int kFirstCharacterByte = 0xA0;

// Runs `ask` with LC_CTYPE set from the operator's environment, then puts
// the program's own back; `ask` is not run where the environment names no
// locale the system has.
void WithOperatorLocale(const std::function<void()>& ask) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "") != nullptr) ask();
  std::setlocale(LC_CTYPE, previous.c_str());
}

bool CodesetIsUtf8() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

// The one byte that the current locale writes `code_point` as, or -1.
int EncodeInLocale(char32_t code_point) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code_point), &state);
  return length == 1 ? static_cast<uint8_t>(bytes[0]) : -1;
}

}  // namespace

ByteCodeset::ByteCodeset(const std::function<int(char32_t)>& encode) {
  for (int cp437 = 0x01; cp437 <= 0xFF; ++cp437) {
    if (cp437 >= 0x20 && cp437 <= 0x7E) continue;  // ASCII is itself.
    const int byte = encode(Cp437CodePoint(static_cast<uint8_t>(cp437)));
    if (byte < kFirstCharacterByte || byte > 0xFF || cp437_of_byte_[byte] != 0) continue;
    cp437_of_byte_[byte] = static_cast<uint8_t>(cp437);
    byte_of_cp437_[cp437] = static_cast<uint8_t>(byte);
  }
}

int ByteCodeset::Cp437Of(uint8_t byte) const {
  if (byte >= 0x20 && byte <= 0x7E) return byte;
  return cp437_of_byte_[byte] != 0 ? cp437_of_byte_[byte] : -1;
}

int ByteCodeset::ByteOf(uint8_t cp437) const {
  if (cp437 >= 0x20 && cp437 <= 0x7E) return cp437;
  return byte_of_cp437_[cp437] != 0 ? byte_of_cp437_[cp437] : -1;
}

void AppendGlyphInCodeset(uint8_t byte, const LocaleCodeset& codeset, std::string& out) {
  if (codeset.utf8) {
    out += Cp437Glyph(byte);
  } else if (const int own = codeset.bytes.ByteOf(byte); own >= 0) {
    out += static_cast<char>(own);
  } else {
    out += Cp437AsciiStandIn(byte);
  }
}

LocaleCodeset OperatorCodeset() {
  LocaleCodeset codeset{.utf8 = false, .bytes = {}};
  WithOperatorLocale([&codeset] {
    codeset.utf8 = CodesetIsUtf8();
    // In a codeset of several bytes a character a byte above 127 starts one
    // that the key decoder cannot tell: such a codeset keeps to ASCII.
    if (!codeset.utf8 && MB_CUR_MAX == 1) codeset.bytes = ByteCodeset(EncodeInLocale);
  });
  return codeset;
}
