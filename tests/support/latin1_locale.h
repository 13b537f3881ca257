// The ISO-8859-1 locale that the build makes for the tests (LOCPATH names
// its folder), and its codeset as the code page 437 mapping sees it.
#ifndef SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_
#define SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_

#include <string_view>

#include "services/locale_codeset.h"

inline constexpr std::string_view kTestLocalePath = SWLEDIT_TEST_LOCALES;
inline constexpr std::string_view kLatin1Locale = "en_US.ISO-8859-1";

// ISO-8859-1's printable characters above 127 are the code points
// U+00A0-U+00FF, each the byte of its number.
inline ByteCodeset Latin1Codeset() {
  return ByteCodeset([](char32_t code_point) {
    return code_point >= 0xA0 && code_point <= 0xFF ? static_cast<int>(code_point) : -1;
  });
}

#endif  // SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_
