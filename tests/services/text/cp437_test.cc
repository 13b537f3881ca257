/*
 * Checks the conversions between code page 437 bytes, Unicode and UTF-8, and the fallback to plain
 * ASCII. Fixed tables pin chosen results, while loops over the byte range check rules such as the
 * round trip from byte to glyph to code point and back. The string conversion is tested both with
 * ample room and with too little, because it writes into a buffer the caller supplies. The last
 * tests feed malformed UTF-8 to the strict decoder and to the reader that turns text into code
 * page 437 bytes.
 */
#include "services/text/cp437.h"
#include "services/text/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Cp437Glyph, KnownGlyphs) {
  // clang-format off
  const struct {
    uint8_t byte;
    std::string_view glyph;
  } kCases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x02, "\u263B"}, {0x1B, "\u2190"},
      {0x20, " "},      {0x41, "A"},      {0x5C, "\\"},     {0x7E, "~"},
      {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0x9E, "\u20A7"}, {0xB3, "\u2502"},
      {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xE6, "\u00B5"},
      {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    // The int conversion makes the stream print a hex number; a uint8_t would print as a raw
    // character.
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{test.byte});
    EXPECT_EQ(Cp437Glyph(test.byte), test.glyph);
  }
}

// The check runs on the UTF-8 units, so a glyph sent to a terminal cannot act as a command: byte
// 0x1B yields an arrow, not an escape.
TEST(Cp437Glyph, NoGlyphHoldsAControlByte) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
    const std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(byte));
    // An empty glyph would let the loop below pass without checking a thing.
    ASSERT_FALSE(glyph.empty());
    for (char unit : glyph) {
      // Where char is signed, units from 0x80 up would be negative and fail the range test without
      // this cast.
      const auto code = static_cast<uint8_t>(unit);
      EXPECT_TRUE(code >= 0x20 && code != 0x7F) << "unit 0x" << int{code};
    }
  }
}

TEST(Cp437FromCodePoint, EveryGlyphLeadsBackToItsByte) {
  // Byte 0x00 is excluded: its blank glyph belongs to the space.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
    const std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(byte));
    // Decode the glyph here independently of the table's own reader.
    const std::u32string code_points = [&] {
      std::u32string decoded;
      for (size_t index = 0; index < glyph.size();) {
        const auto lead = static_cast<uint8_t>(glyph[index]);
        // The lead byte gives the length, and the mask then keeps its payload bits. For byte 0x7F
        // the glyph is E2 8C 82: length 3, 0xE2 & 0x0F = 2, then two six-bit steps give 0x8C and
        // 0x2302.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int next = 1; next < length; ++next) {
          value = (value << 6) | (static_cast<uint8_t>(glyph[index + next]) & 0x3F);
        }
        decoded.push_back(value);
        index += static_cast<size_t>(length);
      }
      return decoded;
    }();
    // Stops the test before code_points[0] is read from an empty string.
    ASSERT_EQ(code_points.size(), 1u);
    EXPECT_EQ(Cp437FromCodePoint(code_points[0]), byte);
  }
}

TEST(Cp437FromCodePoint, CodePointsWithoutAGlyph) {
  // Code points are not byte values: byte 0x7F has a glyph, but that is U+2302, so U+007F itself
  // has none.
  const char32_t kCases[] = {0x0000, 0x0001, 0x001B, 0x007F, 0x0080, 0x00A4, 0x20AC, 0x1F600};
  for (char32_t code_point : kCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(code_point));
    EXPECT_EQ(Cp437FromCodePoint(code_point), -1);
  }
  // Bytes 0x00 and 0x20 share the blank glyph, and the reverse lookup must settle on 0x20.
  EXPECT_EQ(Cp437FromCodePoint(U' '), 0x20);
}

TEST(Cp437ToUtf8, EncodesEachByteAsItsGlyph) {
  // clang-format off
  const struct {
    std::string_view name;
    std::vector<uint8_t> bytes;
    std::string_view utf8;
  } kCases[] = {
      {"nothing", {}, ""},
      {"printable ASCII", {'m', 'e', 'n', 'u', '.', 'S', 'W', 'L'}, "menu.SWL"},
      {"a two-byte letter", {'c', 'a', 'f', 0x82}, "caf\u00E9"},
      {"three-byte glyphs", {0xB0, 0x7F, 0xDB}, "\u2591\u2302\u2588"},
      {"the no-break space", {'a', 0xFF, 'b'}, "a\u00A0b"},
      {"the blank of byte 0x00", {'a', 0x00}, "a "},
      {"twelve of the longest", std::vector<uint8_t>(12, 0xDB),
       "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // No case has more than twelve bytes, so each result fits whole.
    std::array<char, 12 * kMaxCp437GlyphLength> out;
    const std::string_view utf8 = Cp437ToUtf8(test.bytes, out);
    EXPECT_EQ(utf8, test.utf8);
    // The result is a view into the caller's buffer, even when empty, so it must not outlive that
    // buffer.
    EXPECT_EQ(utf8.data(), out.data());
  }
}

// Conversion stops at the first glyph that does not fit. With room for 5, "a" and the two-byte
// letter take 3; the next glyph needs 3 more, and 'z' is not written although it would fit in the
// 2 left.
TEST(Cp437ToUtf8, KeepsOnlyWholeGlyphsThatFit) {
  const std::vector<uint8_t> bytes = {'a', 0x82, 0xB0, 'z'};  // 1 + 2 + 3 + 1 bytes.
  // clang-format off
  const struct {
    size_t room;
    std::string_view utf8;
  } kCases[] = {
      {0, ""}, {1, "a"}, {2, "a"}, {3, "a\u00E9"}, {5, "a\u00E9"}, {6, "a\u00E9\u2591"},
      {7, "a\u00E9\u2591z"}, {8, "a\u00E9\u2591z"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "room for " << test.room << " bytes");
    // One byte longer than the full seven-byte result, so even the largest case with spare room is
    // covered by the filler check.
    std::string out(8, '#');
    const std::string_view utf8 = Cp437ToUtf8(bytes, std::span(out.data(), test.room));
    EXPECT_EQ(utf8, test.utf8);
    // Nothing is written past the room given.
    EXPECT_EQ(out.substr(test.room), std::string(8 - test.room, '#'));
  }
}

TEST(Cp437AsciiStandIn, PrintableAsciiForEveryByte) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
    const char stand_in = Cp437AsciiStandIn(static_cast<uint8_t>(byte));
    EXPECT_GE(stand_in, 0x20);
    EXPECT_LE(stand_in, 0x7E);
    // Printable ASCII must stand for itself; the other bytes need only land somewhere in the
    // printable range.
    if (byte >= 0x20 && byte <= 0x7E) {
      EXPECT_EQ(stand_in, static_cast<char>(byte));
    }
  }
}

// Samples of the choice by shape: the left arrow of 0x1B becomes '<', and the no-break space of
// 0xFF a plain space.
TEST(Cp437AsciiStandIn, LooksLikeTheGlyph) {
  // clang-format off
  const struct {
    uint8_t byte;
    char stand_in;
  } kCases[] = {
      {0x00, ' '}, {0x18, '^'}, {0x1B, '<'}, {0x80, 'C'}, {0x81, 'u'},
      {0xA4, 'n'}, {0xB3, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xFF, ' '},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{test.byte});
    EXPECT_EQ(Cp437AsciiStandIn(test.byte), test.stand_in);
  }
}

// The one reader of UTF-8, for typed keys and for text alike.
TEST(DecodeUtf8, WholeCharactersInTheirShortestFormOnly) {
  // clang-format off
  const struct {
    std::string_view name;
    // The nul case passes its length explicitly, since a view made from the bare literal would end
    // at the zero byte and be empty.
    std::string_view character;
    std::optional<char32_t> code_point;
  } kCases[] = {
      {"ascii", "A", U'A'},
      {"nul", std::string_view("\0", 1), U'\0'},
      {"two bytes", "\xC3\xA9", U'\u00E9'},
      {"three bytes", "\xE2\x8C\x82", U'\u2302'},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600'},
      {"the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
      {"nothing", "", std::nullopt},
      {"a lone follower", "\x80", std::nullopt},
      {"a lead alone", "\xC3", std::nullopt},
      {"a byte too many", "\xC3\xA9\xA9", std::nullopt},
      {"ascii where a follower belongs", "\xE2\x8Cx", std::nullopt},
      {"overlong two bytes", "\xC1\x81", std::nullopt},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
      {"overlong four bytes", "\xF0\x82\x8C\x82", std::nullopt},
      {"a surrogate", "\xED\xA0\x80", std::nullopt},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"a lead beyond U+10FFFF", "\xF5\x80\x80\x80", std::nullopt},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Comparing optionals keeps a decoded U+0000 apart from a failure. Overlong forms must fail
    // although their bits spell a real character: C1 81 would come out as 0x41, 'A'.
    EXPECT_EQ(DecodeUtf8(test.character), test.code_point);
  }
}

// Reading stops at the malformed sequence: the leading 'a' is counted, the reading is incomplete,
// and U+FFFD is reported in place of a code point. The buffer has room to spare after 'a', so lack
// of space is not what ends it.
TEST(ReadCp437Text, ASurrogateOrACodePointBeyondUnicodeIsNoUtf8) {
  for (const std::string_view text : {"a\xED\xA0\x80", "a\xF4\x90\x80\x80", "a\xF5\x80\x80\x80"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    std::array<uint8_t, 4> read{};
    const Cp437TextReading reading = ReadCp437Text(text, read);
    EXPECT_FALSE(reading.complete);
    EXPECT_EQ(reading.characters, 1u);
    EXPECT_EQ(reading.stranger, U'\uFFFD');
  }
}

}  // namespace
