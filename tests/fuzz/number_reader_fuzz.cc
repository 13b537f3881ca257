// The number reader on arbitrary lines: every line gives no word, a number
// or code 106, and the number is the one the C library reads from the same
// word.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "services/console_logic/number_reader.h"

namespace {

bool IsBlank(char character) { return character == ' ' || character == '\t'; }

bool AllDigits(const std::string& text, int base) {
  if (text.empty()) return false;
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    const bool digit =
        (byte >= '0' && byte <= '9') ||
        (base == 16 && ((byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F')));
    if (!digit) return false;
  }
  return true;
}

// The line's first word read by strtoll/strtoull, which take a sign and
// leading blanks or "0x" themselves: the digits are checked first, so only
// the plain forms reach them.
NumberScan LibraryScan(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size()) return {NumberScanStatus::kNoWord, 0};
  size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string word = line.substr(start, end - start);

  const bool negative = word[0] == '-';
  const std::string unsigned_word = negative || word[0] == '+' ? word.substr(1) : word;
  const NumberScan invalid{NumberScanStatus::kInvalid, 0};
  errno = 0;
  if (!unsigned_word.empty() && unsigned_word[0] == '$') {
    const std::string digits = unsigned_word.substr(1);
    if (!AllDigits(digits, 16)) return invalid;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, 16);
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull) return invalid;
    // A 32-bit pattern, negated in 32 bits.
    const auto bits = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
    return {NumberScanStatus::kNumber, static_cast<int32_t>(bits)};
  }
  if (!AllDigits(unsigned_word, 10)) return invalid;
  const long long value = std::strtoll(word.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return invalid;
  return {NumberScanStatus::kNumber, static_cast<int32_t>(value)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> line(data, size);
  const NumberScan scan = ScanNumberLine(line);
  const NumberScan expected = LibraryScan(std::string(line.begin(), line.end()));
  FuzzCheck(scan.status == expected.status, "the status is the one the C library reading gives");
  FuzzCheck(scan.status != NumberScanStatus::kNumber || scan.value == expected.value,
            "the number is the one the C library reads");
  return 0;
}
