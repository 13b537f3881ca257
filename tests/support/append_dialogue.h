// The append dialogue as the operator meets it: its prompts in order, and an
// option typed at them with the record it is saved as.
#ifndef SWLEDIT_TESTS_SUPPORT_APPEND_DIALOGUE_H_
#define SWLEDIT_TESTS_SUPPORT_APPEND_DIALOGUE_H_

#include <string>
#include <string_view>
#include <vector>

#include "support/menu_fixture.h"

// One step of the dialogue that waits for the operator: its text, and whether
// the text ends its line (the answer is then typed on the line below).
struct Prompt {
  std::string_view text;
  bool ends_line;
};

// The seven prompts in the order they come, then the confirmation question.
// clang-format off
inline constexpr Prompt kPrompts[] = {
    {"You want the option to say \"", false},
    {"This Should Appear at X Coordinate : ", false},
    {"This Should Appear at Y Coordinate : ", false},
    {"When Active, This Option should have a color of (1234567890) : ", false},
    {"When Inactive, This Option should have a color of (1234567890) : ", false},
    {"The CMDKEY to Use if this option is selected : ", false},
    {"The MString :", true},
    {"Is This correct? [Y] :", true},
};
// clang-format on
inline constexpr int kFieldCount = 7;
inline constexpr int kQuestion = 7;

// The dialogue's first line, for the new option `number`.
inline std::string DialogueHeading(int number) {
  return "This Is Glintrow Option #" + std::to_string(number);
}

// The row of prompt `index` with `answer` echoed behind it, as a row's text
// reads: without trailing blanks.
inline std::string AnsweredRow(int index, std::string_view answer) {
  std::string row = std::string(kPrompts[index].text) + std::string(answer);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// What the operator types at each of the seven prompts, in their order.
struct TypedOption {
  std::string text;
  std::string x;
  std::string y;
  std::string active_color;
  std::string inactive_color;
  std::string cmd_key;
  std::string m_string;

  std::vector<std::string> Answers() const {
    return {text, x, y, active_color, inactive_color, cmd_key, m_string};
  }

  // The first `count` answers as keys, each ended with Enter.
  std::string Keys(int count = kFieldCount) const {
    const std::vector<std::string> answers = Answers();
    std::string keys;
    for (int i = 0; i < count; ++i) keys += answers[i] + "\r";
    return keys;
  }

  // The dialogue's rows for the new option `number` with the answers up to
  // the MString's echoed, down to the MString's prompt, after which its
  // answer goes on the next row.
  std::vector<std::string> DialogueRows(int number) const {
    return {DialogueHeading(number),
            "",
            AnsweredRow(0, text),
            "",
            AnsweredRow(1, x),
            AnsweredRow(2, y),
            "",
            AnsweredRow(3, active_color),
            AnsweredRow(4, inactive_color),
            "",
            AnsweredRow(5, cmd_key),
            AnsweredRow(6, "")};
  }
};

inline const TypedOption kTypical = {"Read the messages", "12", "7", "14", "7", "M1", "extra"};
inline const FixtureRecord kTypicalRecord = {.x = 12,
                                             .y = 7,
                                             .option_text = "Read the messages",
                                             .active_color = 14,
                                             .inactive_color = 7,
                                             .cmd_key = "M1",
                                             .m_string = "extra"};

#endif  // SWLEDIT_TESTS_SUPPORT_APPEND_DIALOGUE_H_
