// The command screen: the current option laid out line by line in light
// cyan, the five command lines in blue, a redraw on every other key.
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"

namespace {

constexpr int kOptionTextRow = 10;

// The option the fixture shows first.
const FixtureRecord kShown = {.x = -5,
                              .y = 7,
                              .option_text = "Open the door",
                              .active_color = 255,
                              .inactive_color = 3,
                              .cmd_key = "ab",
                              .m_string = ""};

class CommandScreen : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    FixtureRecord second;
    second.option_text = "Never shown first";
    WriteMenuFile(PathOf("menu.SWL"), {kShown, second});
    before_ = ReadFileBytes(PathOf("menu.SWL"));
  }

  // Whether the run ended as a "Q" ends it: the closing line under the last
  // screen, status 0, nothing on the standard streams, the file and the
  // terminal as they were.
  void ExpectClosedUnder(PtySession& session, const std::vector<std::string>& last_screen) {
    ASSERT_TRUE(session.WaitForText(ClosingLine("menu.SWL")));
    std::vector<std::string> expected = last_screen;
    expected.push_back(ClosingLine("menu.SWL"));
    EXPECT_TRUE(RowsAre(session, 0, expected));
    EXPECT_TRUE(RowInColor(session, static_cast<int>(expected.size()) - 1, kBlue));
    EXPECT_EQ(session.WaitForExit(), Exited(0));
    EXPECT_EQ(session.Stdout(), "");
    EXPECT_EQ(session.Stderr(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before_);
    EXPECT_TRUE(SameTerminalSettings(session.SettingsBefore(), session.SettingsNow()));
  }

  std::string before_;
};

TEST_F(CommandScreen, ShowsRecordZeroAndTheCommandsInTheirColors) {
  auto session = OpenEditor("menu");
  EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, kShown)));
  for (const int row : kOptionRows) {
    EXPECT_TRUE(RowInColor(*session, row, kLightCyan));
  }
  for (int row = kFirstMenuRow; row < kFirstMenuRow + 5; ++row) {
    EXPECT_TRUE(RowInColor(*session, row, kBlue));
  }
}

TEST_F(CommandScreen, QuitsOnQuitKeys) {
  const struct {
    const char* name;
    std::string_view keys;
  } kCases[] = {{"Q", "Q"}, {"q", "q"}, {"Page Down: 0 then Q", kPageDown}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = OpenEditor("menu");
    session->Send(test.keys);
    ExpectClosedUnder(*session, CommandScreenRows(0, kShown));
  }
}

TEST_F(CommandScreen, RedrawsTheSameScreenOnKeysThatNameNoCommand) {
  // clang-format off
  const struct {
    const char* name;
    std::string_view keys;
  } kCases[] = {
      {"x", "x"},
      {"blank", " "},
      {"digit", "7"},
      {"Ctrl-C is only a character", kCtrlC},
      {"Up: 0 then H", "\x1b[A"},
      {"F1: 0 then ;", kF1},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = OpenEditor("menu");
    session->Send(test.keys);
    session->Send("Q");
    ExpectClosedUnder(*session, CommandScreenRows(0, kShown));
  }
}

TEST_F(CommandScreen, WrapsALongOptionTextOverRows) {
  FixtureRecord long_text;
  for (int i = 0; i < 255; ++i) long_text.option_text += static_cast<char>('A' + i % 26);
  WriteMenuFile(PathOf("long.SWL"), {long_text});
  auto session = OpenEditor("long");
  // The label and the opening quote take 33 columns of the first row.
  const std::string line = OptionTextRow(long_text.option_text);
  EXPECT_TRUE(RowsAre(*session, kOptionTextRow,
                      {line.substr(0, 80), line.substr(80, 80), line.substr(160, 80),
                       line.substr(240), "", kMenuLines.front()}));
}

}  // namespace
