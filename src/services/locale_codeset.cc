/*
 * Borrows the environment's LC_CTYPE to read its codeset.
 */
#include "services/locale_codeset.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <string_view>

bool LocaleIsUtf8() {
  // Copied, since the next setlocale may overwrite the returned string.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}
