// Texts that tests build.
#ifndef SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
#define SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// `text` `count` times.
inline std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int n = 0; n < count; ++n) repeated += text;
  return repeated;
}

// Bytes as a string, to compare with text.
inline std::string AsText(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// The UTF-8 characters of `text`, one a string: a lead byte with the
// followers after it.
inline std::vector<std::string> Utf8Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t index = 0; index < text.size();) {
    size_t length = 1;
    while (index + length < text.size() && (text[index + length] & 0xC0) == 0x80) ++length;
    characters.emplace_back(text.substr(index, length));
    index += length;
  }
  return characters;
}

#endif  // SWLEDIT_TESTS_SUPPORT_TEXT_HELPERS_H_
