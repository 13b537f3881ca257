#include "services/console_logic/number_reader.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// The largest magnitudes a word may have: any 32-bit pattern in
// hexadecimal, the range of a 32-bit signed number in decimal.
constexpr uint64_t kLargestPattern = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kLargestPositive = std::numeric_limits<int32_t>::max();
constexpr uint64_t kLargestNegative = kLargestPositive + 1;

bool IsBlank(uint8_t character) { return character == ' ' || character == '\t'; }

// The value of a digit in `base` (10 or 16), or -1 when it is none.
int DigitValue(uint8_t character, int base) {
  if (character >= '0' && character <= '9') {
    return character - '0';
  }
  if (base == 16 && character >= 'a' && character <= 'f') {
    return character - 'a' + 10;
  }
  if (base == 16 && character >= 'A' && character <= 'F') {
    return character - 'A' + 10;
  }
  return -1;
}

// Reads the digits of a whole word in `base`; true where the word is digits
// alone, at least one, with a value of at most `limit`.
bool ReadDigits(std::span<const uint8_t> word, int base, uint64_t limit, uint64_t& value) {
  if (word.empty()) {
    return false;
  }
  value = 0;
  for (uint8_t character : word) {
    const int digit = DigitValue(character, base);
    if (digit < 0) {
      return false;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked at every digit, so the value stays within 64 bits.
    if (value > limit) {
      return false;
    }
  }
  return true;
}

}  // namespace

NumberScan ScanNumberLine(std::span<const uint8_t> line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) {
    ++start;
  }
  if (start == line.size()) {
    return {NumberScanStatus::kNoWord, 0};
  }
  size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) {
    ++end;
  }
  std::span<const uint8_t> word = line.subspan(start, end - start);

  const bool negative = word[0] == '-';
  if (negative || word[0] == '+') {
    word = word.subspan(1);
  }
  uint64_t magnitude = 0;
  const bool hexadecimal = !word.empty() && word[0] == '$';
  const bool read =
      hexadecimal ? ReadDigits(word.subspan(1), 16, kLargestPattern, magnitude)
                  : ReadDigits(word, 10, negative ? kLargestNegative : kLargestPositive, magnitude);
  if (!read) {
    return {NumberScanStatus::kInvalid, 0};
  }
  // A hexadecimal word is a 32-bit pattern ($FFFFFFFF is -1); the sign then
  // negates it in 32 bits, as decimal values are.
  const auto bits = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
  return {NumberScanStatus::kNumber, static_cast<int32_t>(bits)};
}
