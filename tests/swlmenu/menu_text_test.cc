// Menu text as it is written: the layout that scripts, reviews and
// version control see.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "swlmenu/menu_text.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/menu_text_writer.h"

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

std::string MenuTextOf(const std::vector<MenuOption>& options) {
  std::string text;
  AppendMenuTextStart(text);
  for (size_t number = 0; number < options.size(); ++number) {
    AppendMenuTextOption(options[number], static_cast<int32_t>(number), text);
  }
  AppendMenuTextEnd(static_cast<int32_t>(options.size()), text);
  return text;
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
  const struct {
    const char* name;
    std::vector<MenuOption> options;
  } kCases[] = {
      {"no option", {}},
      {"one option", {SampleOption()}},
      {"three options", {SampleOption(), DefaultMenuOption(), SampleOption()}},
  };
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
  EXPECT_EQ(ReadMenuText(MenuTextOf(options), "menu.json"), options);
}

}  // namespace
