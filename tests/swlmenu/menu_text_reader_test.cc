// What the reader of menu text refuses, and where it says the fault is: the
// line and column of the value, the field's name or the bracket that closes
// what misses something, and a reason of swlmenu's own words, or the
// parser's for a text that is no JSON at all, without the parser's ids.
#include "swlmenu/menu_text_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "services/failure/io_error.h"
#include "support/menu_text_fixture.h"
#include "swlmenu/text_fault.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The parser's own words, which the library's next version may change: a
// row of them checks the place alone.
const std::string kParsersWords;

TEST(MenuTextReader, RefusesWhatIsNoMenuAtThePlaceOfTheFault) {
  // clang-format off
  const struct {
    const char* name;
    std::string text;
    TextPlace place;
    std::string reason;  // kParsersWords: the parser's.
  } kCases[] = {
      {"not JSON", "{\n  \"format\": \"swl-menu\",\n  \"version\" 1\n}\n", {3, 13}, kParsersWords},
      {"bytes that are not UTF-8", MenuText(OptionWith("text", "\"\xff\"")), {1, 76},
       kParsersWords},
      {"more after the menu", MenuText(OptionWith()) + "\n]", {2, 1}, kParsersWords},
      {"a number beyond any range", MenuText(OptionWith("x", "1e999999")), {1, 63}, kParsersWords},
      {"nothing at all", "", {1, 1}, kParsersWords},
      {"a list, not a menu", "[]", {1, 1},
       "must be a JSON object with format, version and options, not a list"},
      {"no format", R"({"version": 1, "options": [)" + OptionWith() + "]}", {1, 143},
       "field \"format\" is missing"},
      {"another format", R"({"format": "swl", "version": 1, "options": []})", {1, 12},
       "format: must be \"swl-menu\", not \"swl\""},
      {"another version", R"({"format": "swl-menu", "version": 2, "options": []})", {1, 35},
       "version: must be 1, not 2"},
      {"options not a list", R"({"format": "swl-menu", "version": 1, "options": {}})", {1, 49},
       "options: must be a list of options, not an object"},
      {"no option", MenuText(""), {1, 50}, "options: none; a menu has at least one option"},
      {"an option that is not an object", MenuText(OptionWith() + ", 7"), {1, 166},
       "option 1: must be an object, not 7"},
      {"a field missing", MenuText(OptionWith("cmd_key")), {1, 146},
       "option 0: field \"cmd_key\" is missing"},
      {"a field of no such name", MenuText(OptionWith("", "", ", \"label\": \"x\"")), {1, 165},
       "option 0: no field is named \"label\""},
      {"a field given twice", MenuText(OptionWith("", "", ", \"x\": 1")), {1, 165},
       "option 0: field \"x\" is given twice"},
      {"X below its range", MenuText(OptionWith("x", "-32769")), {1, 56},
       "option 0, x: -32769 is outside -32768..32767"},
      {"Y above its range", MenuText(OptionWith("y", "32768")), {1, 64},
       "option 0, y: 32768 is outside -32768..32767"},
      {"a colour above 255", MenuText(OptionWith("active_color", "256")), {1, 100},
       "option 0, active_color: 256 is outside 0..255"},
      {"a colour below 0", MenuText(OptionWith("inactive_color", "-1")), {1, 121},
       "option 0, inactive_color: -1 is outside 0..255"},
      {"a fraction", MenuText(OptionWith("x", "1.5")), {1, 56},
       "option 0, x: must be a whole number in -32768..32767, not 1.5"},
      {"a number as a string", MenuText(OptionWith("y", "\"2\"")), {1, 64},
       "option 0, y: must be a whole number in -32768..32767, not a string"},
      {"a number for a string", MenuText(OptionWith("text", "5")), {1, 75},
       "option 0, text: must be a string, not 5"},
      {"a text of 256 characters",
       MenuText(OptionWith("text", "\"" + std::string(256, 't') + "\"")), {1, 75},
       "option 0, text: 256 characters, more than the 255 it holds"},
      {"a CMDKEY of 3 characters", MenuText(OptionWith("cmd_key", "\"abc\"")), {1, 135},
       "option 0, cmd_key: 3 characters, more than the 2 it holds"},
      {"an MString of 61 characters",
       MenuText(OptionWith("mstring", "\"" + std::string(61, 'm') + "\"")), {1, 152},
       "option 0, mstring: 61 characters, more than the 60 it holds"},
      {"a character that no byte stands for", MenuText(OptionWith("text", "\"5 \u20AC\"")),
       {1, 75},
       "option 0, text: character 3, U+20AC, is not one of the 256 characters of code page 437"},
      {"a control character", MenuText(OptionWith() + ", " + OptionWith("mstring", "\"\\u0001\"")),
       {1, 268},
       "option 1, mstring: character 1, U+0001, is not one of the 256 characters of code page "
       "437"},
      // A // comment ends at a carriage return as at a line feed; lines are
      // counted by line feeds alone, as an editor opens the text.
      {"a field's name after a comment that a carriage return ends",
       MenuText(OptionWith("", "", ", // a note\r\"label\": \"x\"")), {1, 175},
       "option 0: no field is named \"label\""},
      {"a value after a comment that a carriage return ends",
       MenuText(OptionWith("x", "// left\r-32769")), {1, 64},
       "option 0, x: -32769 is outside -32768..32767"},
      {"a field's name after comments in lines that end in CR LF",
       MenuText(OptionWith("", "", ",\r\n// a note\r\n\"label\": \"x\"")), {3, 1},
       "option 0: no field is named \"label\""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const MenuTextReading read = ReadMenuText(test.text);
    // A fault of the text is no failure of a file.
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_TRUE(read.options.empty());
    ASSERT_TRUE(read.fault.has_value());
    EXPECT_EQ(read.fault->place.line, test.place.line);
    EXPECT_EQ(read.fault->place.column, test.place.column);
    const std::string place = "line " + std::to_string(test.place.line) + ", column " +
                              std::to_string(test.place.column) + ": ";
    if (test.reason == kParsersWords) {
      // The parser's reason, told once, at swlmenu's place: without the
      // parser's id and without its own place.
      EXPECT_NE(read.fault->reason, "");
      EXPECT_THAT(read.fault->reason, Not(HasSubstr("json.exception")));
      EXPECT_THAT(read.fault->reason, Not(HasSubstr("line ")));
      EXPECT_EQ(FaultLine("menu.json", *read.fault), "menu.json: " + place + read.fault->reason);
    } else {
      EXPECT_EQ(FaultLine("menu.json", *read.fault), "menu.json: " + place + test.reason);
    }
  }
}

// A fault met as the bytes come in has no place: its reason says where.
TEST(MenuTextReader, TellsAFaultOfNoPlaceWithoutOne) {
  EXPECT_EQ(FaultLine("standard input", {{}, "a NUL byte at byte 7; menu text holds none"}),
            "standard input: a NUL byte at byte 7; menu text holds none");
}

}  // namespace
