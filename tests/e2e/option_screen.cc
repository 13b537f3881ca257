#include "option_screen.h"

#include "end_to_end_test.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<std::string> OptionRows(int number, const FixtureRecord& option) {
  return {
      "Command #" + std::to_string(number),
      "",
      "X - " + std::to_string(option.x),
      "Y - " + std::to_string(option.y),
      "",
      "Active   Color : " + std::to_string(option.active_color),
      "INActive Color : " + std::to_string(option.inactive_color),
      "",
      "CMDKEY to Execute if Selected : " + Quoted(option.cmd_key),
      "MString (optional)            : " + Quoted(option.m_string),
      "Option says...                : " + Quoted(option.option_text),
      "",
  };
}

std::vector<std::string> CommandScreenRows(int number, const FixtureRecord& option) {
  std::vector<std::string> rows = OptionRows(number, option);
  rows.insert(rows.end(), kMenuLines.begin(), kMenuLines.end());
  return rows;
}

::testing::AssertionResult WaitForOption(PtySession& session, int number,
                                         const FixtureRecord& option) {
  const std::string command = "Command #" + std::to_string(number);
  const std::string text = Quoted(option.option_text);
  return session.WaitForScreen([&](const PtySession& screen) {
    return screen.RowText(0) == command && screen.FindRow(text) >= 0;
  });
}

::testing::AssertionResult WaitForRows(PtySession& session, int first_row,
                                       const std::vector<std::string>& expected) {
  const bool shown = session.WaitForScreen([&](const PtySession& screen) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (screen.RowText(first_row + static_cast<int>(i)) != expected[i]) return false;
    }
    return true;
  });
  if (shown) return ::testing::AssertionSuccess();
  return RowsAre(session, first_row, expected);
}
