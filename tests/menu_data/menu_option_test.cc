/*
 * Pins the byte layout of a menu record and the way its strings are bounded. Records are encoded
 * into a buffer and compared at fixed offsets, decoded back, or built by hand with lengths no
 * field can hold. Since the offsets are written out as numbers, a field that moves or changes size
 * fails here even if encoding and decoding still agree with each other.
 */
#include "menu_data/menu_option.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>

namespace {

using Bytes = std::array<uint8_t, kMenuOptionSize>;

Bytes Encode(const MenuOption& option) {
  Bytes bytes;
  bytes.fill(0xAA);  // Every byte must be written, none left as it was.
  EncodeMenuOption(option, bytes);
  return bytes;
}

TEST(MenuOption, DefaultOptionIsTheNewFileRecordByteForByte) {
  const Bytes bytes = Encode(DefaultMenuOption());
  Bytes expected{};
  // The text's length byte, matching the 43 characters copied after it. Everything else is
  // expected to be zero: the position, both colours and the other two strings.
  expected[4] = 43;
  std::memcpy(&expected[5], "Delete Me After Inserting another command!!", 43);
  EXPECT_EQ(bytes, expected);
}

TEST(MenuOption, FieldsLandAtTheirOffsetsLittleEndian) {
  struct Case {
    int16_t value;
    uint8_t low;
    uint8_t high;
  };
  // 300 is 0x012C, so 0x2C comes first and 0x01 second. The two extremes and -1 cover the sign
  // bit.
  const Case cases[] = {
      {-1, 0xFF, 0xFF}, {300, 0x2C, 0x01}, {-32768, 0x00, 0x80}, {32767, 0xFF, 0x7F}};
  // X takes each value, Y the next one, so X and Y cannot be swapped unseen.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& x = cases[i];
    // The remainder wraps the last case round to the first, pairing 32767 with -1.
    const Case& y = cases[(i + 1) % std::size(cases)];
    SCOPED_TRACE(testing::Message() << "X " << x.value << ", Y " << y.value);
    MenuOption option;
    option.X = x.value;
    option.Y = y.value;
    const Bytes bytes = Encode(option);
    EXPECT_EQ(bytes[0], x.low);
    EXPECT_EQ(bytes[1], x.high);
    EXPECT_EQ(bytes[2], y.low);
    EXPECT_EQ(bytes[3], y.high);
    EXPECT_EQ(DecodeMenuOption(bytes).X, x.value);
    EXPECT_EQ(DecodeMenuOption(bytes).Y, y.value);
  }
}

TEST(MenuOption, StringsAndColorsAtTheirOffsets) {
  MenuOption option;
  option.ActiveColor = 255;
  option.InactiveColor = 7;
  option.CmdKey.Assign("Q");
  option.MString.Assign("abc");
  option.OptionText.Assign("Hi");
  const Bytes bytes = Encode(option);
  // A string is a length byte followed by its full capacity: the text has 5-259, the colours
  // follow at 260 and 261, CmdKey's characters have 263-264 and MString's 266-325.
  EXPECT_EQ(bytes[4], 2);
  EXPECT_EQ(bytes[5], 'H');
  EXPECT_EQ(bytes[6], 'i');
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(bytes[260], 255);
  EXPECT_EQ(bytes[261], 7);
  EXPECT_EQ(bytes[262], 1);
  EXPECT_EQ(bytes[263], 'Q');
  EXPECT_EQ(bytes[264], 0);  // Not part of the value: written as zero.
  EXPECT_EQ(bytes[265], 3);
  EXPECT_EQ(std::memcmp(&bytes[266], "abc", 3), 0);
  EXPECT_EQ(bytes[269], 0);
  EXPECT_EQ(bytes[325], 0);
}

TEST(MenuOption, DecodeReadsBackWhatEncodeWrote) {
  MenuOption option;
  option.X = -5;
  option.Y = 1234;
  // The strings are filled to their capacities of 255, 2 and 60, so a character lost at a field's
  // end would show.
  option.OptionText.Assign(std::string(255, 'x'));
  option.ActiveColor = 128;
  option.InactiveColor = 3;
  option.CmdKey.Assign("ab");
  option.MString.Assign(std::string(60, 'm'));
  EXPECT_EQ(DecodeMenuOption(Encode(option)), option);
}

TEST(MenuOption, ForeignLengthAboveCapacityShowsAtMostTheCapacity) {
  Bytes bytes{};
  bytes[262] = 200;  // CmdKey claims 200 characters in a 2-character field.
  bytes[263] = 'a';
  bytes[264] = 'b';
  bytes[265] = 61;  // MString one past its capacity.
  const MenuOption option = DecodeMenuOption(bytes);
  // Only the size Value() gives is checked, not what becomes of the length byte of 200.
  EXPECT_EQ(option.CmdKey.Value().size(), 2u);
  EXPECT_EQ(option.MString.Value().size(), 60u);
  EXPECT_EQ(option.CmdKey.Value()[0], 'a');
}

TEST(BoundedString, AssignCutsToCapacity) {
  BoundedString<2> key;
  key.Assign("abc");
  EXPECT_EQ(key.length, 2);
  EXPECT_EQ(std::string(key.Value().begin(), key.Value().end()), "ab");
  key.Assign("");
  EXPECT_EQ(key.length, 0);
}

}  // namespace
