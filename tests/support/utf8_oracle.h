// The tests' own judge of UTF-8, written apart from the product's reader
// from the ranges each byte of a well-formed character may take: shortest
// forms only (0xC0 and 0xC1 never lead), no surrogate, nothing beyond
// U+10FFFF.
#ifndef SWLEDIT_TESTS_SUPPORT_UTF8_ORACLE_H_
#define SWLEDIT_TESTS_SUPPORT_UTF8_ORACLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The length of the well-formed UTF-8 character at the start of `bytes`; 0
// where none begins there (an empty text included).
inline size_t WellFormedUtf8Length(std::string_view bytes) {
  struct Range {
    uint8_t low;
    uint8_t high;
  };
  struct Form {
    Range lead;
    Range second;
    size_t length;
  };
  // The second byte is where overlongs (after 0xE0, 0xF0), surrogates (after
  // 0xED) and code points beyond U+10FFFF (after 0xF4) are cut off; every
  // later byte is any of 0x80-0xBF.
  // clang-format off
  constexpr Form kForms[] = {
      {{0x00, 0x7F}, {0x00, 0x00}, 1}, {{0xC2, 0xDF}, {0x80, 0xBF}, 2},
      {{0xE0, 0xE0}, {0xA0, 0xBF}, 3}, {{0xE1, 0xEC}, {0x80, 0xBF}, 3},
      {{0xED, 0xED}, {0x80, 0x9F}, 3}, {{0xEE, 0xEF}, {0x80, 0xBF}, 3},
      {{0xF0, 0xF0}, {0x90, 0xBF}, 4}, {{0xF1, 0xF3}, {0x80, 0xBF}, 4},
      {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
  };
  // clang-format on
  if (bytes.empty()) return 0;
  const auto at = [&](size_t index) { return static_cast<uint8_t>(bytes[index]); };
  for (const Form& form : kForms) {
    if (at(0) < form.lead.low || at(0) > form.lead.high) continue;
    if (form.length == 1) return 1;
    if (bytes.size() < form.length) return 0;
    if (at(1) < form.second.low || at(1) > form.second.high) return 0;
    for (size_t index = 2; index < form.length; ++index) {
      if (at(index) < 0x80 || at(index) > 0xBF) return 0;
    }
    return form.length;
  }
  return 0;
}

// Whether all of `bytes` is well-formed UTF-8.
inline bool IsWellFormedUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t length = WellFormedUtf8Length(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

// The characters of `text`, one a string; a byte that begins no well-formed
// character stands alone.
inline std::vector<std::string> Utf8Characters(std::string_view text) {
  std::vector<std::string> characters;
  while (!text.empty()) {
    const size_t length = std::max<size_t>(WellFormedUtf8Length(text), 1);
    characters.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

#endif  // SWLEDIT_TESTS_SUPPORT_UTF8_ORACLE_H_
