// The layout faults that check finds, each from a small menu: the findings
// of its options, in file order.
#include "swlmenu/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"
#include "support/latin1_codeset.h"

namespace {

// A visible option (light grey on black, black on light grey), of a key
// of its own unless given one.
MenuOption Option(int16_t x, int16_t y, std::string_view text, std::string_view key = "") {
  MenuOption option;
  option.X = x;
  option.Y = y;
  option.OptionText.Assign(text);
  // Foreground and background differ in both attributes (0 on 7, and 7 on 0), so an option built
  // here adds no invisible-text finding to a case about another fault.
  option.ActiveColor = 0x70;
  option.InactiveColor = 0x07;
  // The default is an empty key. Empty keys are not matched with each other, as the case "options
  // without a key" pins down, so any number of options may leave it out.
  option.CmdKey.Assign(key);
  return option;
}

// Takes the option by value, so it recolours a copy and can wrap a call to Option in a case table.
// The order is active, then inactive.
MenuOption Coloured(MenuOption option, uint8_t active, uint8_t inactive) {
  option.ActiveColor = active;
  option.InactiveColor = inactive;
  return option;
}

// What one run over a menu gave: the findings' text and the sum of what Append returned, kept
// apart so that a test can hold one against the other.
struct Checked {
  std::string findings;
  int count = 0;
};

// One LayoutCheck sees the whole menu, since overlaps and repeated keys are found by comparing an
// option with those appended before it. Default rules put the first cell at x 0, y 0 and match
// keys in either case.
Checked Check(const std::vector<MenuOption>& options, LayoutRules rules = {}) {
  LayoutCheck check(rules);
  Checked checked;
  for (size_t number = 0; number < options.size(); ++number) {
    // The index in the vector becomes the number in "option N", so the order of a case's options
    // decides both the numbers and which of two options is said to cover or repeat the other.
    checked.count += check.Append(options[number], static_cast<int32_t>(number), checked.findings);
  }
  return checked;
}

// Each finding ends in a newline, so the newlines are the findings, and an empty text counts 0.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Each case expects the exact text, so the wording, the order of the findings and the absence of
// further ones are all checked. For an overlap, "Games" at x 10 fills columns 10 to 14 and "Mail"
// at x 13 fills 13 to 16, which gives columns 13 to 14. A repeated key is reported against the
// first option that has it: option 3's "Q" names option 0, not option 1.
TEST(LayoutCheck, FindsEachFaultWithTheOptionsAndTheirPlaces) {
  // From x 0 its last character stands at 0 + 80 - 1 = 79: still on the screen, but in the last
  // column, which is a finding of its own.
  const std::string text_of_80(80, 'w');
  // clang-format off
  const struct {
    const char* name;
    std::vector<MenuOption> options;
    // The whole expected text, empty where the menu has no fault. A column range runs from the
    // first to the last column covered: "cccccccc" over "aaaaaaaaaa" is told as 2 to 9, although
    // "bb" already hid columns 4 to 5 between them. For colours, the blink bit does not count as
    // background: 0xF7 is 7 on 7, while 0x7F is 15 on 7 and passes.
    std::string findings;
  } kCases[] = {
      {"options side by side, corner to corner",
       {Option(0, 0, "Top left", "A"), Option(8, 0, "next to it", "B"),
        Option(70, 24, "Bottom rt", "C"), Option(0, 23, std::string(79, 'w'), "D")},
       ""},
      {"a text that starts right of the screen",
       {Option(80, 3, "Off")},
       "option 0 at x 80, y 3: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"},
      {"a text that starts below the screen",
       {Option(0, 25, "Off")},
       "option 0 at x 0, y 25: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"},
      {"a text that starts left of and above the screen",
       {Option(-1, 0, "Off"), Option(0, -1, "Off")},
       "option 0 at x -1, y 0: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"
       "option 1 at x 0, y -1: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"},
      {"a text from left of the screen, over another where it shows",
       {Option(0, 6, "Files"), Option(-2, 6, "Mail")},
       "option 1 at x -2, y 6: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"
       "option 1 at x -2, y 6: its text covers option 0 at x 0, y 6 in columns 0 to 1\n"},
      {"a text that runs past the right edge",
       {Option(75, 2, "Longer")},
       "option 0 at x 75, y 2: its 6 characters run past x 79, off the screen\n"},
      {"a text of 80 characters",
       {Option(0, 2, text_of_80)},
       "option 0 at x 0, y 2: its last character is at x 79, the last column, where many "
       "terminals wrap\n"},
      {"a text that ends in the last column",
       {Option(75, 9, "Ends.")},
       "option 0 at x 75, y 9: its last character is at x 79, the last column, where many "
       "terminals wrap\n"},
      {"a text over the end of an earlier one",
       {Option(10, 4, "Games"), Option(13, 4, "Mail")},
       "option 1 at x 13, y 4: its text covers option 0 at x 10, y 4 in columns 13 to 14\n"},
      {"a text that covers one cell of another",
       {Option(10, 4, "Games"), Option(5, 4, "Files!")},
       "option 1 at x 5, y 4: its text covers option 0 at x 10, y 4 in column 10\n"},
      {"a text over two, and only over what still shows",
       {Option(0, 7, "aaaaaaaaaa"), Option(4, 7, "bb"), Option(2, 7, "cccccccc"),
        Option(0, 8, "other row")},
       "option 1 at x 4, y 7: its text covers option 0 at x 0, y 7 in columns 4 to 5\n"
       "option 2 at x 2, y 7: its text covers option 0 at x 0, y 7 in columns 2 to 9\n"
       "option 2 at x 2, y 7: its text covers option 1 at x 4, y 7 in columns 4 to 5\n"},
      {"a text over another that runs off the screen",
       {Option(70, 1, std::string(20, 'a')), Option(79, 1, "b")},
       "option 0 at x 70, y 1: its 20 characters run past x 79, off the screen\n"
       "option 1 at x 79, y 1: its last character is at x 79, the last column, where many "
       "terminals wrap\n"
       "option 1 at x 79, y 1: its text covers option 0 at x 70, y 1 in column 79\n"},
      {"two options of one key, in either case",
       {Option(0, 0, "Quit", "Q"), Option(0, 1, "quit", "q"), Option(0, 2, "Other", "QQ"),
        Option(0, 3, "Again", "Q")},
       "option 1 at x 0, y 1: command key \"q\", the same as option 0's \"Q\" at x 0, y 0\n"
       "option 3 at x 0, y 3: command key \"Q\", the same as option 0's \"Q\" at x 0, y 0\n"},
      {"options without a key", {Option(0, 0, "One"), Option(0, 1, "Two")}, ""},
      {"a colour drawn on itself, active or inactive",
       {Coloured(Option(0, 0, "Dark"), 0x00, 0x07), Coloured(Option(0, 1, "Grey"), 0x70, 0x77),
        Coloured(Option(0, 2, "Blink"), 0xF7, 0x8F)},
       "option 0 at x 0, y 0: active colour 0 draws colour 0 on itself, an invisible text\n"
       "option 1 at x 0, y 1: inactive colour 119 draws colour 7 on itself, an invisible text\n"
       "option 2 at x 0, y 2: active colour 247 draws colour 7 on itself, an invisible text\n"},
      {"a bright foreground on its own dark background",
       {Coloured(Option(0, 0, "Bright"), 0x08, 0x7F)},
       ""},
      {"an empty text, wherever it stands",
       {Option(5, 5, ""), Option(200, 200, "")},
       "option 0 at x 5, y 5: an empty text, nothing to select\n"
       "option 1 at x 200, y 200: an empty text, nothing to select\n"},
      {"the default option of a new menu file",
       {Coloured(Option(0, 0, "Delete Me After Inserting another command!!"), 0, 0)},
       "option 0 at x 0, y 0: active colour 0 draws colour 0 on itself, an invisible text\n"
       "option 0 at x 0, y 0: inactive colour 0 draws colour 0 on itself, an invisible text\n"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const Checked checked = Check(test.options);
    EXPECT_EQ(checked.findings, test.findings);
    // Append's return values must add up to the number of lines written, also where one option has
    // several findings.
    EXPECT_EQ(checked.count, LineCount(test.findings));
  }
}

// The same five options are checked under both origins, so a finding that appears or goes away is
// due to the origin alone.
TEST(LayoutCheck, CountsFromTheOriginGiven) {
  const std::vector<MenuOption> options = {Option(0, 1, "Zero"), Option(1, 0, "Zero"),
                                           Option(1, 25, "Bottom"), Option(76, 3, "Edge"),
                                           Option(77, 3, "Over")};
  // With origin 1 the last column is x 80. "Edge" at 76 ends at 79 and passes, "Over" at 77 ends
  // at 80, the last column. Places and columns are told in the menu's own numbers, not shifted to
  // start from 0.
  EXPECT_EQ(Check(options, {.origin = 1}).findings,
            "option 0 at x 0, y 1: starts off the 80 x 25 screen (x 1 to 80, y 1 to 25)\n"
            "option 1 at x 1, y 0: starts off the 80 x 25 screen (x 1 to 80, y 1 to 25)\n"
            "option 4 at x 77, y 3: its last character is at x 80, the last column, where many "
            "terminals wrap\n"
            "option 4 at x 77, y 3: its text covers option 3 at x 76, y 3 in columns 77 to 79\n");
  // With origin 0 the same texts move one column nearer the edge: "Edge" now ends in the last
  // column and "Over" runs past it. The overlap still reads 77 to 79, because the cell at x 80 is
  // off the screen.
  EXPECT_EQ(Check(options, {.origin = 0}).findings,
            "option 2 at x 1, y 25: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n"
            "option 3 at x 76, y 3: its last character is at x 79, the last column, where many "
            "terminals wrap\n"
            "option 4 at x 77, y 3: its 4 characters run past x 79, off the screen\n"
            "option 4 at x 77, y 3: its text covers option 3 at x 76, y 3 in columns 77 to 79\n");
}

TEST(LayoutCheck, ComparesKeysByteForByteWhenAsked) {
  // The last two keys are the code page 437 bytes of a small and a capital a with umlaut, a pair
  // of letters that neither comparison below may treat as one key.
  const std::vector<MenuOption> options = {Option(0, 0, "a", "Q"), Option(0, 1, "b", "q"),
                                           Option(0, 2, "c", "q"), Option(0, 3, "d", "\x84"),
                                           Option(0, 4, "e", "\x8E")};
  // Byte for byte, "Q" and "q" differ, so option 2 repeats option 1. When case is ignored, options
  // 1 and 2 both repeat option 0.
  EXPECT_EQ(Check(options, {.keys_case_sensitive = true}).findings,
            "option 2 at x 0, y 2: command key \"q\", the same as option 1's \"q\" at x 0, y 1\n");
  // Beyond ASCII, a key is its own byte: the host upper-cases a to z alone.
  EXPECT_EQ(Check(options, {.codeset = {.utf8 = true, .bytes = {}}}).findings,
            "option 1 at x 0, y 1: command key \"q\", the same as option 0's \"Q\" at x 0, y 0\n"
            "option 2 at x 0, y 2: command key \"q\", the same as option 0's \"Q\" at x 0, y 0\n");
}

// A key is quoted in the locale's codeset: glyphs in UTF-8, in an 8-bit
// codeset the glyphs it has as its own bytes (the pound sign), the rest (the
// double line) as ASCII stand-ins.
TEST(LayoutCheck, QuotesAKeyInTheCodeset) {
  // Both options have the same key, because a key is quoted in a finding when it repeats an
  // earlier one.
  const std::vector<MenuOption> options = {Option(0, 0, "a", "\x9C\xCD"),
                                           Option(0, 1, "b", "\x9C\xCD")};
  // clang-format off
  const struct {
    const char* name;
    LocaleCodeset codeset;
    // Includes the quotation marks, and stands twice in the expected line: once for each option's
    // key.
    std::string quoted;
  } kCases[] = {
      {"UTF-8", {.utf8 = true, .bytes = {}}, "\"\u00A3\u2550\""},
      {"ASCII", {.utf8 = false, .bytes = {}}, "\"L=\""},
      {"ISO-8859-1", {.utf8 = false, .bytes = Latin1Codeset()}, "\"\xA3=\""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Check(options, {.codeset = test.codeset}).findings,
              "option 1 at x 0, y 1: command key " + test.quoted + ", the same as option 0's " +
                  test.quoted + " at x 0, y 0\n");
  }
}

}  // namespace
