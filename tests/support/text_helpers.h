// Texts that tests build.
#ifndef SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
#define SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// `text` `count` times.
inline std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int n = 0; n < count; ++n) repeated += text;
  return repeated;
}

// Bytes as a string, to compare with text.
inline std::string AsText(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

#endif  // SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
