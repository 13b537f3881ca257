// The tests judge the product's UTF-8 with a reader of their own; the two
// must draw the line in the same place, or a test would pass bytes the
// product refuses.
#include "support/utf8_oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/text/utf8.h"

namespace {

// Where the oracle and the product's reader disagree on `character` taken
// as one character, or empty.
std::string Disagreement(const std::string& character) {
  const bool oracle = WellFormedUtf8Length(character) == character.size();
  const bool product = DecodeUtf8(character).has_value();
  if (oracle == product) return "";
  std::string hex;
  for (const char byte : character) {
    hex += " " + std::to_string(static_cast<uint8_t>(byte));
  }
  return (oracle ? "only the oracle takes" : "only the product takes") + hex;
}

// Every lead byte with every second byte; a third and fourth byte from
// the edges of the follower range and just beyond them.
TEST(Utf8Oracle, AgreesWithTheProductOnEveryLeadAndSecondByte) {
  const std::vector<uint8_t> kEdges = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF};
  std::vector<std::string> disagreements;
  const auto check = [&](const std::string& character) {
    const std::string disagreement = Disagreement(character);
    if (!disagreement.empty() && disagreements.size() < 10) disagreements.push_back(disagreement);
  };
  for (int lead = 0; lead < 256; ++lead) {
    const char first = static_cast<char>(lead);
    check(std::string(1, first));
    for (int second = 0; second < 256; ++second) {
      const std::string two = {first, static_cast<char>(second)};
      check(two);
      for (const uint8_t third : kEdges) {
        check(two + static_cast<char>(third));
        for (const uint8_t fourth : kEdges) {
          check(two + static_cast<char>(third) + static_cast<char>(fourth));
        }
      }
    }
  }
  EXPECT_EQ(disagreements, std::vector<std::string>{});
}

TEST(Utf8Oracle, SplitsTextIntoCharactersWithEachStrayByteAlone) {
  // clang-format off
  const struct {
    std::string text;
    std::vector<std::string> characters;
    bool well_formed;
  } kCases[] = {
      {"", {}, true},
      {"a\xC3\xA9\xE2\x8C\x82\xF0\x9F\x98\x80",
       {"a", "\xC3\xA9", "\xE2\x8C\x82", "\xF0\x9F\x98\x80"},
       true},
      {"\xC0\x80z", {"\xC0", "\x80", "z"}, false},
      {"\xC1\xBF", {"\xC1", "\xBF"}, false},
      {"\xED\xA0\x80", {"\xED", "\xA0", "\x80"}, false},
      {"a\xE2\x8C", {"a", "\xE2", "\x8C"}, false},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.text));
    EXPECT_EQ(Utf8Characters(test.text), test.characters);
    EXPECT_EQ(IsWellFormedUtf8(test.text), test.well_formed);
  }
}

}  // namespace
