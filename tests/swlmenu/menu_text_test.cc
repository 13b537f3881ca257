// Menu text as it is written: the layout that scripts, reviews and
// version control see.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "swlmenu/menu_text.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/menu_text_writer.h"
#include "swlmenu/quick_menu_text_reader.h"

namespace {

// An option that differs in every field, and in each from its defaults.
MenuOption SampleOption() {
  MenuOption option;
  option.X = -300;
  option.Y = 25;
  option.OptionText.Assign("Play \"Chess\" \\ \x01\x7F");
  option.ActiveColor = 14;
  option.InactiveColor = 255;
  option.CmdKey.Assign(std::string_view("\0G", 2));
  option.MString.Assign("chess.exe");
  return option;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MenuText, GivesEachFieldALineOfItsOwn) {
  const std::vector<MenuOption> options = {DefaultMenuOption(), SampleOption()};
  EXPECT_EQ(MenuTextOf(options), R"({
  "format": "swl-menu",
  "version": 1,
  "options": [
    {
      "x": 0,
      "y": 0,
      "text": "Delete Me After Inserting another command!!",
      "active_color": 0,
      "inactive_color": 0,
      "cmd_key": "",
      "mstring": ""
    },
    {
      "x": -300,
      "y": 25,
      "text": "Play \"Chess\" \\ ☺⌂",
      "active_color": 14,
      "inactive_color": 255,
      "cmd_key": "\u0000G",
      "mstring": "chess.exe"
    }
  ]
}
)");
}

// The layout is JSON's own as its printer gives it, two blanks a level:
// the text printed again from what it parses to is the same text.
TEST(MenuText, IsLaidOutAsAJsonPrinterLaysItOut) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<MenuOption> options;
  } kCases[] = {
      {"no option", {}},
      {"one option", {SampleOption()}},
      {"three options", {SampleOption(), DefaultMenuOption(), SampleOption()}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string text = MenuTextOf(test.options);
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
  }
}

// A change of one field of one option changes that field's line alone, so
// a diff of two menu texts shows each changed field as one changed line.
TEST(MenuText, AChangeOfOneFieldIsAChangeOfOneLine) {
  const std::vector<MenuOption> before = {DefaultMenuOption(), SampleOption(), SampleOption()};
  const std::vector<std::string> lines_before = LinesOf(MenuTextOf(before));
  for (const auto& [field, name] : kOptionFields) {
    SCOPED_TRACE(name);
    std::vector<MenuOption> after = before;
    VisitOptionField(after[1], field, [](auto& value) {
      if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(value)>>) {
        value.Assign("changed");
      } else {
        value = 7;
      }
    });
    const std::vector<std::string> lines_after = LinesOf(MenuTextOf(after));
    ASSERT_EQ(lines_after.size(), lines_before.size());
    std::vector<std::string> changed;
    for (size_t line = 0; line < lines_before.size(); ++line) {
      if (lines_before[line] != lines_after[line]) changed.push_back(lines_after[line]);
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0].starts_with("      \"" + std::string(name) + "\": ")) << changed[0];
  }
}

TEST(MenuText, ReadsBackTheOptionsItWasWrittenFrom) {
  const std::vector<MenuOption> options = {SampleOption(), DefaultMenuOption()};
  EXPECT_EQ(ReadMenuText(MenuTextOf(options)).options, options);
}

// Replaces the first `from` in `text` with `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(MenuText, ReadsCommentsAsBlanks) {
  const std::vector<MenuOption> options = {SampleOption(), DefaultMenuOption()};
  std::string text = "// the main menu\n/* of the\n   board */" + MenuTextOf(options);
  text = Replaced(text, "\"x\": -300", "\"x\": /* left of the screen, \"}] */ -300");
  text = Replaced(text, "\"y\": 25,", "\"y\": 25, // the last row");
  text += "// the end, without a line end";
  EXPECT_EQ(ReadMenuText(text).options, options);
}

// A menu text as export writes it, one field a line, with one thing wrong:
// the reason and the place name the value, the field's name, or the bracket
// that closes what misses something.
TEST(MenuText, NamesTheLineAndColumnOfWhatIsWrong) {
  const std::string good = MenuTextOf({DefaultMenuOption(), SampleOption()});
  // clang-format off
  const struct {
    const char* name;
    std::string from, to;  // The change to the good text.
    TextPlace place;
    std::string reason;  // After the place.
  } kCases[] = {
      {"a number outside its range", "\"x\": -300", "\"x\": -32769", {15, 12},
       "option 1, x: -32769 is outside -32768..32767"},
      {"a number after a comment", "\"x\": -300", "\"x\": /* \"x\": 1 */ 99999", {15, 25},
       "option 1, x: 99999 is outside -32768..32767"},
      {"a string too long", "\"mstring\": \"chess.exe\"",
       "\"mstring\": \"" + std::string(61, 'm') + "\"", {21, 18},
       "option 1, mstring: 61 characters, more than the 60 it holds"},
      {"a number for a string", "\"cmd_key\": \"\"", "\"cmd_key\": 5", {11, 18},
       "option 0, cmd_key: must be a string, not 5"},
      {"a field of no such name", "\"y\": 25,", "\"y\": 25, \"z\": 1,", {16, 16},
       "option 1: no field is named \"z\""},
      {"a field missing", "\"active_color\": 0,\n", "", {12, 5},
       "option 0: field \"active_color\" is missing"},
      {"a version of another kind", "\"version\": 1", "\"version\": \"1\"", {3, 14},
       "version: must be 1, not a string"},
      // The parser would end the text at a NUL byte between tokens, and a
      // comment at one in it.
      {"a NUL byte after the menu", "  ]\n}", std::string("  ]\n}\0{", 7), {24, 2},
       "a NUL byte; menu text holds none"},
      {"a NUL byte in a comment", "\"y\": 25,", std::string("\"y\": 25, //\0\n", 13), {16, 18},
       "a NUL byte; menu text holds none"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const MenuTextReading read = ReadMenuText(Replaced(good, test.from, test.to));
    EXPECT_TRUE(read.options.empty());
    ASSERT_TRUE(read.fault.has_value());
    EXPECT_EQ(read.fault->reason, test.reason);
    EXPECT_EQ(read.fault->place.line, test.place.line);
    EXPECT_EQ(read.fault->place.column, test.place.column);
    EXPECT_EQ(PendingIoError(), 0);
  }
}

// The options a reading gives, in order.
struct Collected : MenuOptionSink {
  bool Take(const MenuOption& option) override {
    options.push_back(option);
    return true;
  }
  void Restart() override { options.clear(); }
  std::vector<MenuOption> options;
};

// The quick reading takes a menu text only where the full reading takes it
// too, as the same options, and leaves every fault to the full reading; it
// takes the texts that export writes, with or without comments.
TEST(MenuText, TheQuickReadingTakesOnlyWhatTheFullOneTakesAsTheSameOptions) {
  const std::string good = MenuTextOf({SampleOption(), DefaultMenuOption()});
  const std::string one = R"({"format": "swl-menu", "version": 1, "options": [{"x": 0, "y": 0, )"
                          R"("text": "T", "active_color": 0, "inactive_color": 0, )"
                          R"("cmd_key": "", "mstring": ""}]})";
  // clang-format off
  const struct {
    const char* name;
    std::string text;
    bool menu;   // The full reading takes it.
    bool quick;  // The quick reading takes it too.
  } kCases[] = {
      {"as export writes it", good, true, true},
      {"with comments", "/* a */" + Replaced(good, "\"y\"", "// b\n\"y\"") + "// c", true, true},
      {"blanks of every kind", Replaced(one, ", \"y\"", "\r\n\t,\t\"y\""), true, true},
      {"the fields in another order", Replaced(one, "\"x\": 0, \"y\": 0", "\"y\": 0, \"x\": 0"),
       true, true},
      {"the document's fields in another order",
       R"({"options": [)" + one.substr(one.find("[{") + 1, one.find("}]") - one.find("[{")) +
           R"(], "version": 1, "format": "swl-menu"})",
       true, true},
      {"escapes", Replaced(one, "\"T\"", R"("\u0041\/\"\\\u00e9\u2302")"), true, true},
      {"a minus zero", Replaced(one, "\"x\": 0", "\"x\": -0"), true, true},
      {"a byte order mark", "\xEF\xBB\xBF" + one, true, false},
      {"an escape in a field's name", Replaced(one, "\"x\"", R"("\u0078")"), true, false},
      {"a trailing comma", Replaced(one, "\"\"}]", "\"\",}]"), false, false},
      {"a field given twice", Replaced(one, "\"y\": 0", "\"y\": 0, \"x\": 1"), false, false},
      {"a fraction", Replaced(one, "\"x\": 0", "\"x\": 1.0"), false, false},
      {"an exponent", Replaced(one, "\"x\": 0", "\"x\": 1e2"), false, false},
      {"a leading zero", Replaced(one, "\"x\": 0", "\"x\": 01"), false, false},
      {"a minus alone", Replaced(one, "\"x\": 0", "\"x\": -"), false, false},
      {"a number of 19 digits", Replaced(one, "\"x\": 0", "\"x\": 1000000000000000000"), false,
       false},
      // Past what 64 bits hold while the digits are read.
      {"a number of 20 digits", Replaced(one, "\"x\": 0", "\"x\": 15101199254050688888"), false,
       false},
      {"a lone surrogate", Replaced(one, "\"T\"", R"("\ud800")"), false, false},
      {"a surrogate pair of no byte", Replaced(one, "\"T\"", R"("\ud83d\ude00")"), false, false},
      {"an overlong UTF-8 byte pair", Replaced(one, "\"T\"", "\"\xC1\x81\""), false, false},
      {"a UTF-8 surrogate", Replaced(one, "\"T\"", "\"\xED\xA0\x80\""), false, false},
      {"a cut UTF-8 character", Replaced(one, "\"T\"", "\"\xE2\x8C\""), false, false},
      {"a UTF-8 character cut by a control byte", Replaced(one, "\"T\"", "\"\xE2\x95\x10\""),
       false, false},
      {"a control byte in a string", Replaced(one, "\"T\"", "\"\x01\""), false, false},
      {"a comment that does not end", one + "/* ", false, false},
      // A reading that stopped at a comment stays stopped there: the last
      // brace inside the comment, a brace after a NUL byte in one.
      {"the last brace in a comment that does not end", Replaced(one, "}]}", "}]/* }"), false,
       false},
      {"a NUL byte in a comment before an option's closing brace",
       Replaced(one, "\"\"}]}", "\"\" // a" + std::string(1, '\0') + "\n}]}"), false, false},
      {"a slash that starts no comment", one + " /", false, false},
      {"a command key too long", Replaced(one, "\"cmd_key\": \"\"", "\"cmd_key\": \"abc\""), false,
       false},
      {"a character of no byte", Replaced(one, "\"T\"", "\"\u20ac\""), false, false},
      {"a colour out of range", Replaced(one, "\"active_color\": 0", "\"active_color\": 256"),
       false, false},
      {"a field missing", Replaced(one, ", \"mstring\": \"\"", ""), false, false},
      {"a field of no such name", Replaced(one, "\"x\": 0", "\"x\": 0, \"z\": 0"), false, false},
      {"no option", R"({"format": "swl-menu", "version": 1, "options": []})", false, false},
      {"another version", Replaced(one, "\"version\": 1", "\"version\": 2"), false, false},
      {"more after the document", one + " {}", false, false},
      {"a string for a number", Replaced(one, "\"x\": 0", "\"x\": \"0\""), false, false},
      {"a number for a string", Replaced(one, "\"T\"", "5"), false, false},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Collected quick, full;
    const bool quickly = ReadMenuTextQuickly(test.text, quick);
    const std::optional<TextFault> fault = ReadMenuTextFully(test.text, full);
    EXPECT_EQ(!fault, test.menu) << (fault ? fault->reason : "");
    EXPECT_EQ(quickly, test.quick);
    if (quickly) {
      EXPECT_EQ(quick.options, full.options);
    }
  }
}

// Every text one byte away from a menu text, by a byte changed, added or
// dropped: where the quick reading takes it, the full one takes it too, as
// the same options.
TEST(MenuText, TheQuickReadingAgreesWithTheFullOneOnTextsOneByteAway) {
  MenuOption option = SampleOption();
  // Bytes written as escapes and as characters of two and three bytes.
  std::string every_eleventh;
  for (int byte = 0; byte < 256; byte += 11) every_eleventh += static_cast<char>(byte);
  option.OptionText.Assign(every_eleventh);
  option.MString.Assign("\x7F\xB0\xFF \"\\");
  const std::string good = "/**/" + MenuTextOf({option}) + "//";
  constexpr std::string_view kBytes = {"\"\\/*,:{}[] 0159-+.eEu\xC3\xA9\x80\xE2\x95\x01\n\0", 29};
  int taken_quickly = 0;
  int texts = 0;
  const auto check = [&](const std::string& text) {
    ++texts;
    Collected quick, full;
    if (!ReadMenuTextQuickly(text, quick)) return;
    ++taken_quickly;
    const std::optional<TextFault> fault = ReadMenuTextFully(text, full);
    EXPECT_FALSE(fault) << testing::PrintToString(text) << "\n" << (fault ? fault->reason : "");
    if (!fault) {
      EXPECT_EQ(quick.options, full.options) << text;
    }
  };
  for (size_t at = 0; at <= good.size(); ++at) {
    if (at < good.size()) check(std::string(good).erase(at, 1));
    for (const char byte : kBytes) {
      check(std::string(good).insert(at, 1, byte));
      if (at < good.size()) check(std::string(good).replace(at, 1, 1, byte));
    }
  }
  // Blanks, digits and characters of strings changed or added: many of the
  // texts are menus, so the quick reading was put to the test.
  EXPECT_GT(taken_quickly, texts / 20) << taken_quickly << " of " << texts;
}

}  // namespace
