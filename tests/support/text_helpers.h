// Texts that tests build.
#ifndef SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
#define SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_

#include <string>
#include <string_view>

// `text` `count` times.
inline std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int n = 0; n < count; ++n) repeated += text;
  return repeated;
}

#endif  // SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
