// Reading a number from a typed line: pure.
//
// Blanks before the word are skipped; the word runs up to a blank or the line
// end, and the rest of the line is dropped. The word is an optional "+" or
// "-", then decimal digits up to 2^31 - 1 (2^31 with "-"), or "$" and
// hexadecimal digits of either case, at most 32 bits.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_NUMBER_READER_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_NUMBER_READER_H_

#include <cstdint>
#include <span>

enum class NumberScanStatus {
  kNoWord,   // The line is empty or only blanks: the reader waits for another.
  kNumber,   // `value` holds the number.
  kInvalid,  // Not a number, or out of range: code 106.
};

struct NumberScan {
  NumberScanStatus status = NumberScanStatus::kNoWord;
  int32_t value = 0;
};

NumberScan ScanNumberLine(std::span<const uint8_t> line);

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_NUMBER_READER_H_
