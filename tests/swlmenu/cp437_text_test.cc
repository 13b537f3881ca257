// Code page 437 as text: the one mapping that menu text rests on.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "services/text/cp437.h"

namespace {

// AppendCp437Text adds to what the string holds, so each call starts from an empty one.
std::string TextOf(const std::vector<uint8_t>& bytes) {
  std::string text;
  AppendCp437Text(bytes, text);
  return text;
}

// The set drops duplicates, so its size is 256 only if no two bytes share a text. The same bytes
// are then written as one text and read back, which shows that the characters also part correctly
// when they stand side by side.
TEST(Cp437Text, EveryByteIsACharacterOfItsOwnAndReadsBack) {
  std::vector<uint8_t> every_byte;
  std::set<std::string> characters;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    every_byte.push_back(static_cast<uint8_t>(byte));
    characters.insert(TextOf({static_cast<uint8_t>(byte)}));
  }
  EXPECT_EQ(characters.size(), 256u);
  const std::string text = TextOf(every_byte);
  std::array<uint8_t, 256> read{};
  const Cp437TextReading reading = ReadCp437Text(text, read);
  EXPECT_TRUE(reading.complete);
  EXPECT_EQ(reading.characters, 256u);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), every_byte.begin()));
}

TEST(Cp437Text, TheCharactersThatAreNotTheScreensGlyphAndThoseNearThem) {
  // clang-format off
  const struct {
    uint8_t byte;
    // A view rather than a C string, so that the case for byte 0 can hold a NUL with its length
    // given.
    std::string_view text;
  } kCases[] = {
      {0x00, std::string_view("\0", 1)},  // Its glyph, a blank, is the space's.
      {0x20, " "},
      {0x01, "\u263A"},
      {0x7F, "\u2302"},
      {0xFF, "\u00A0"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    // As an int the byte prints as a hex number; a uint8_t would print as a character.
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{test.byte});
    EXPECT_EQ(TextOf({test.byte}), test.text);
  }
}

// A well-formed character without a byte is reported as itself: E2 82 AC gives U+20AC. Malformed
// bytes give U+FFFD, even where a lax decoder would find a character that has a byte: C1 81 would
// come out as 0x41, "A", and F0 82 8C 82 as U+2302.
TEST(Cp437Text, StopsAtTheFirstCharacterThatStandsForNoByte) {
  // clang-format off
  const struct {
    const char* name;
    std::string_view text;
    size_t characters;  // Read before it.
    char32_t stranger;
  } kCases[] = {
      {"a control character", "ab\x01", 2, 0x01},
      {"a tab", "\t", 0, 0x09},
      {"DEL", "\x7F", 0, 0x7F},
      {"a C1 control", "\xC2\x80", 0, 0x80},
      {"a euro sign", "x\xE2\x82\xAC", 1, 0x20AC},
      {"beyond the basic plane", "\xF0\x9F\x98\x80", 0, 0x1F600},
      {"a byte that begins no character", "\xFF", 0, 0xFFFD},
      {"a lone follower byte", "\x80", 0, 0xFFFD},
      {"a character cut short", "\xE2\x82", 0, 0xFFFD},
      {"an overlong form of a letter", "\xC1\x81", 0, 0xFFFD},
      {"an overlong form of the house", "\xF0\x82\x8C\x82", 0, 0xFFFD},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Longer than the texts above, so a reading that stops does so for the character and not for
    // lack of room.
    std::array<uint8_t, 8> read{};
    const Cp437TextReading reading = ReadCp437Text(test.text, read);
    EXPECT_FALSE(reading.complete);
    EXPECT_EQ(reading.characters, test.characters);
    EXPECT_EQ(reading.stranger, test.stranger);
  }
}

TEST(Cp437Text, CountsOnPastTheRoomItStoresIn) {
  std::array<uint8_t, 2> read{};
  const Cp437TextReading reading = ReadCp437Text("\u2302bc", read);
  EXPECT_TRUE(reading.complete);
  EXPECT_EQ(reading.characters, 3u);
  EXPECT_EQ(read[0], 0x7F);
  EXPECT_EQ(read[1], 'b');
}

}  // namespace
