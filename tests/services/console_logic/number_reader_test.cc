/*
 * Checks how a line of text is read as one signed 32-bit number, decimal or hexadecimal after "$".
 * A single table drives it: each row's line goes through Scan, and the resulting status, and for
 * numbers the value, is compared with the row.
 */
#include "services/console_logic/number_reader.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Passes the length along with the pointer, so the empty line needs no special case and no
// terminator is relied on.
NumberScan Scan(std::string_view line) {
  return ScanNumberLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()});
}

TEST(ScanNumberLine, Table) {
  constexpr auto kNoWord = NumberScanStatus::kNoWord;
  constexpr auto kNumber = NumberScanStatus::kNumber;
  constexpr auto kInvalid = NumberScanStatus::kInvalid;
  // clang-format off
  const struct {
    std::string_view line;
    NumberScanStatus status;
    // Decimal must fit the signed range, but "$" digits fill 32 bits: "$FFFFFFFF" is -1, while
    // "2147483648" is invalid. The minimum is spelled -2147483647 - 1 because 2147483648 does not
    // fit an int32_t.
    int32_t value;
  } kCases[] = {
      {"", kNoWord, 0},
      {"   \t ", kNoWord, 0},
      {"12", kNumber, 12},
      {"12 abc", kNumber, 12},
      {" \t 42\tand the rest", kNumber, 42},
      {"+7", kNumber, 7},
      {"-5", kNumber, -5},
      {"007", kNumber, 7},
      {"0", kNumber, 0},
      {"-0", kNumber, 0},
      {"2147483647", kNumber, 2147483647},
      {"-2147483648", kNumber, -2147483647 - 1},
      {"00000000000000000000012", kNumber, 12},
      {"$1F", kNumber, 31},
      {"$1f", kNumber, 31},
      {"$aBcD", kNumber, 0xABCD},
      {"$7FFFFFFF", kNumber, 2147483647},
      {"$80000000", kNumber, -2147483647 - 1},
      {"$FFFFFFFF", kNumber, -1},
      {"$0000000000FF", kNumber, 255},
      {"-$1F", kNumber, -31},
      {"+$10", kNumber, 16},
      {"12abc", kInvalid, 0},
      {"1.5", kInvalid, 0},
      {"abc 12", kInvalid, 0},
      {"+", kInvalid, 0},
      {"-", kInvalid, 0},
      {"- 5", kInvalid, 0},
      {"$", kInvalid, 0},
      {"$G", kInvalid, 0},
      {"$1G", kInvalid, 0},
      {"$-1", kInvalid, 0},
      {"--1", kInvalid, 0},
      {"1-", kInvalid, 0},
      {"2147483648", kInvalid, 0},
      {"+2147483648", kInvalid, 0},
      {"-2147483649", kInvalid, 0},
      {"99999999999999999999999", kInvalid, 0},
      {"$100000000", kInvalid, 0},
      {"$FFFFFFFFFFFFFFFFFFFF", kInvalid, 0},
      {"1\r", kInvalid, 0},  // Only space and tab end a word.
  };
  // clang-format on
  for (const auto& test : kCases) {
    // The quotes keep empty and blank lines visible in a failure message.
    SCOPED_TRACE(testing::Message() << '"' << test.line << '"');
    const NumberScan scan = Scan(test.line);
    EXPECT_EQ(scan.status, test.status);
    // The 0 in rows of other statuses is only filler, so the value is not compared there.
    if (test.status == kNumber) {
      EXPECT_EQ(scan.value, test.value);
    }
  }
}

}  // namespace
