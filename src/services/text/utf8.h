// UTF-8 characters: their length from the lead byte, and their code point.
// The one reader of UTF-8 for typed keys and for code page 437 text.
#ifndef SWLEDIT_SERVICES_TEXT_UTF8_H_
#define SWLEDIT_SERVICES_TEXT_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Whether `byte` goes on with a character begun before it (10xxxxxx).
constexpr bool IsUtf8Follower(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the character that `lead` begins: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a byte that begins none (a follower; 0xC0 and 0xC1, which
// begin only overlong forms; 0xF5-0xFF, beyond U+10FFFF).
constexpr size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of `character`, which should be one whole UTF-8 character;
// nothing when it is not one in its shortest form (a byte too many or too
// few, a follower missing, an overlong form, a surrogate, beyond U+10FFFF).
constexpr std::optional<char32_t> DecodeUtf8(std::string_view character) {
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character.empty() || character.size() != Utf8Length(static_cast<uint8_t>(character[0]))) {
    return std::nullopt;
  }
  // The lead byte keeps 7 - length bits of the value (ASCII all 7), each
  // follower six.
  const size_t length = character.size();
  char32_t code_point = static_cast<uint8_t>(character[0]) & (length == 1 ? 0x7F : 0x7F >> length);
  for (size_t index = 1; index < length; ++index) {
    const auto follower = static_cast<uint8_t>(character[index]);
    if (!IsUtf8Follower(follower)) return std::nullopt;
    code_point = (code_point << 6) | (follower & 0x3F);
  }
  if (code_point < kSmallest[length] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return code_point;
}

#endif  // SWLEDIT_SERVICES_TEXT_UTF8_H_
