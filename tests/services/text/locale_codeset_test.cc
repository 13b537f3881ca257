#include "services/text/locale_codeset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/latin1_codeset.h"
#include "support/latin1_locale.h"

namespace {

// The glyphs that code page 437 and ISO-8859-1 share, among them: each as
// its code page 437 byte and its Latin-1 byte (the code point's number).
// clang-format off
constexpr struct {
  const char* glyph;
  uint8_t cp437;
  uint8_t latin1;
} kSharedGlyphs[] = {
    {"Ç", 0x80, 0xC7}, {"ü", 0x81, 0xFC}, {"é", 0x82, 0xE9}, {"â", 0x83, 0xE2},
    {"£", 0x9C, 0xA3}, {"¥", 0x9D, 0xA5}, {"±", 0xF1, 0xB1}, {"°", 0xF8, 0xB0},
    {"²", 0xFD, 0xB2}, {"µ", 0xE6, 0xB5}, {"·", 0xFA, 0xB7}, {"½", 0xAB, 0xBD},
    {"¼", 0xAC, 0xBC}, {"«", 0xAE, 0xAB}, {"»", 0xAF, 0xBB}, {"¿", 0xA8, 0xBF},
    {"¡", 0xAD, 0xA1}, {"ª", 0xA6, 0xAA}, {"º", 0xA7, 0xBA}, {"¬", 0xAA, 0xAC},
    {"÷", 0xF6, 0xF7}, {"ß", 0xE1, 0xDF}, {"no-break space", 0xFF, 0xA0},
};
// clang-format on

TEST(ByteCodeset, MapsTheCharactersACodesetSharesWithCodePage437) {
  const ByteCodeset latin1 = Latin1Codeset();
  for (const auto& shared : kSharedGlyphs) {
    SCOPED_TRACE(shared.glyph);
    EXPECT_EQ(latin1.ByteOf(shared.cp437), shared.latin1);
    EXPECT_EQ(latin1.Cp437Of(shared.latin1), shared.cp437);
  }
  // Glyphs Latin-1 lacks: a block, alpha, a face, the house.
  for (const uint8_t cp437 : {0xDB, 0xE0, 0x01, 0x7F}) {
    SCOPED_TRACE(cp437);
    EXPECT_EQ(latin1.ByteOf(cp437), -1);
  }
  // Latin-1 characters code page 437 lacks: A grave, the currency sign, and
  // the C1 controls, which no glyph is.
  for (const uint8_t byte : {0xC0, 0xA4, 0x80, 0x9B}) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(latin1.Cp437Of(byte), -1);
  }
}

// Printable ASCII is itself in every codeset; no codeset's byte above 127
// stands for ASCII or is one of the C1 controls, and no byte stands for two
// glyphs.
TEST(ByteCodeset, AsciiIsItselfAndEveryByteAboveItOneGlyphAtMost) {
  // clang-format off
  const struct {
    const char* name;
    std::optional<ByteCodeset> codeset;  // nullopt: the default.
    uint8_t cp437;
    int byte_of_it;  // The codeset's byte for code page 437's `cp437`.
    uint8_t byte;
    int cp437_of_it;  // Code page 437's byte for the codeset's `byte`.
  } kCases[] = {
      {"ASCII alone", std::nullopt, 0x82, -1, 0xE9, -1},
      {"Latin-1", Latin1Codeset(), 0x82, 0xE9, 0xE9, 0x82},
      {"an encoder that answers in ASCII", ByteCodeset([](char32_t) { return 'e'; }), 0x82, -1,
       'e', 'e'},
      {"an encoder that answers 0xE9 for all", ByteCodeset([](char32_t) { return 0xE9; }), 0x02,
       -1, 0xE9, 0x01},
      {"f with a hook at 0x83, as in Windows-1252",
       ByteCodeset([](char32_t code_point) { return code_point == U'\u0192' ? 0x83 : -1; }), 0x9F,
       -1, 0x83, -1},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const ByteCodeset codeset = test.codeset.value_or(ByteCodeset());
    for (int byte = 0x20; byte <= 0x7E; ++byte) {
      EXPECT_EQ(codeset.ByteOf(static_cast<uint8_t>(byte)), byte);
      EXPECT_EQ(codeset.Cp437Of(static_cast<uint8_t>(byte)), byte);
    }
    for (const uint8_t control : {0x00, 0x0D, 0x1B, 0x7F}) {
      EXPECT_EQ(codeset.Cp437Of(control), -1);
    }
    EXPECT_EQ(codeset.ByteOf(test.cp437), test.byte_of_it);
    EXPECT_EQ(codeset.Cp437Of(test.byte), test.cp437_of_it);
  }
}

// Sets an environment variable for one test and puts it back after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The codeset comes from the C library over the operator's locale; the
// program keeps its own "C" locale.
// A byte is written as its glyph in UTF-8; in a codeset of one byte a
// character as the codeset's byte for the glyph, or as the ASCII stand-in.
TEST(AppendGlyphInCodeset, WritesTheGlyphTheCodesetsByteOrTheStandIn) {
  const LocaleCodeset utf8{.utf8 = true, .bytes = {}};
  const LocaleCodeset ascii{.utf8 = false, .bytes = {}};
  const LocaleCodeset latin1{.utf8 = false, .bytes = Latin1Codeset()};
  const struct {
    uint8_t byte;
    std::string in_utf8;
    std::string in_ascii;
    std::string in_latin1;
  } kCases[] = {
      {0x00, " ", " ", " "},
      {'A', "A", "A", "A"},
      {0x82, "\xC3\xA9", "e", "\xE9"},   // é
      {0xF8, "\xC2\xB0", "o", "\xB0"},   // °, whose Latin-1 byte is 0xB0
      {0xB0, "\xE2\x96\x91", "#", "#"},  // ░, in no 8-bit codeset here
      {0x01, "\xE2\x98\xBA", "o", "o"},  // ☺
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(static_cast<int>(test.byte));
    for (const auto& [codeset, expected] :
         {std::pair{utf8, test.in_utf8}, std::pair{ascii, test.in_ascii},
          std::pair{latin1, test.in_latin1}}) {
      std::string out = "<";
      AppendGlyphInCodeset(test.byte, codeset, out);
      EXPECT_EQ(out, "<" + expected);
    }
  }
}

TEST(OperatorCodeset, AsksTheCLibraryAboutTheOperatorsLocale) {
  // clang-format off
  const struct {
    const char* locale;
    bool utf8;
    std::optional<ByteCodeset> bytes;  // nullopt: ASCII alone.
  } kCases[] = {
      {"C", false, std::nullopt},
      {"C.UTF-8", true, std::nullopt},
      {"en_US.ISO-8859-1", false, Latin1Codeset()},
      {"xx_XX.NO-SUCH-CODESET", false, std::nullopt},
  };
  // clang-format on
  const ScopedEnvironment locale_path("LOCPATH", std::string(kTestLocalePath));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.locale);
    const ScopedEnvironment locale("LC_ALL", test.locale);
    const LocaleCodeset codeset = OperatorCodeset();
    EXPECT_EQ(codeset.utf8, test.utf8);
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C");
    if (test.utf8) continue;
    const ByteCodeset expected = test.bytes.value_or(ByteCodeset());
    for (int byte = 0; byte <= 0xFF; ++byte) {
      SCOPED_TRACE(byte);
      EXPECT_EQ(codeset.bytes.ByteOf(static_cast<uint8_t>(byte)),
                expected.ByteOf(static_cast<uint8_t>(byte)));
      EXPECT_EQ(codeset.bytes.Cp437Of(static_cast<uint8_t>(byte)),
                expected.Cp437Of(static_cast<uint8_t>(byte)));
    }
  }
}

}  // namespace
