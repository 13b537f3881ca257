// ISO-8859-1 as the code page 437 mapping sees it, for tests that need its
// characters without the locale.
#ifndef SWLEDIT_TESTS_SUPPORT_LATIN1_CODESET_H_
#define SWLEDIT_TESTS_SUPPORT_LATIN1_CODESET_H_

#include "services/text/locale_codeset.h"

// ISO-8859-1's printable characters above 127 are the code points
// U+00A0-U+00FF, each the byte of its number.
inline ByteCodeset Latin1Codeset() {
  return ByteCodeset([](char32_t code_point) {
    return code_point >= 0xA0 && code_point <= 0xFF ? static_cast<int>(code_point) : -1;
  });
}

#endif  // SWLEDIT_TESTS_SUPPORT_LATIN1_CODESET_H_
