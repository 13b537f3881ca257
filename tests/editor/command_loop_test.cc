// The command loop in process, on the test console: each command's key in
// every form reaches its command, and what a command leaves is what the
// next turn and the next command find.
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_main.h"
#include "editor_fixture.h"
#include "menu_data/option_display.h"
#include "support/append_dialogue.h"
#include "support/console_testing.h"
#include "support/editor_texts.h"
#include "support/menu_fixture.h"

namespace {

inline constexpr std::string_view kPageUp = "\x1b[5~";    // 0, then 'I'.
inline constexpr std::string_view kPageDown = "\x1b[6~";  // 0, then 'Q'.
inline constexpr std::string_view kF10 = "\x1b[21~";      // 0, then 'D'.
// The command screen's rows: the option's, then the menu lines.
const int kCommandScreenRows = kOptionDisplayLineCount + static_cast<int>(kMenuLines.size());

// clang-format off
const std::vector<FixtureRecord> kThreeRecords = {
    {.x = 3, .y = -4, .option_text = "First", .active_color = 14, .inactive_color = 7,
     .cmd_key = "F1", .m_string = "one"},
    {.x = 9, .y = 8, .option_text = "Second", .active_color = 2, .inactive_color = 1,
     .cmd_key = "S", .m_string = ""},
    {.x = -1, .y = 300, .option_text = "Third", .active_color = 255, .inactive_color = 0,
     .cmd_key = "T", .m_string = "three"},
};
// clang-format on

class CommandLoopTest : public EditorTest {
 protected:
  // The editor on menu.SWL of kThreeRecords, with `keys` typed after the
  // name; true where it stopped at a key wait with the keys used up, false
  // where it returned after quitting.
  static bool RunOnThreeRecords(const std::string& keys) {
    WriteMenuFile("menu.SWL", kThreeRecords);
    OpenTestConsole(80, 25, "menu\r" + keys);
    return RunUntilTheKeysRunOut(RunEditor);
  }

  static std::vector<std::string> CommandScreen() { return ScreenRows(0, kCommandScreenRows); }
};

// "I" and "D" in either case, and the keys without a character whose scan
// codes they are (Page Up, F10), run their commands.
TEST_F(CommandLoopTest, EachCommandKeyRunsItsCommandInEitherCaseAndAsAScanCode) {
  for (const std::string_view key : {std::string_view("I"), std::string_view("i"), kPageUp}) {
    SCOPED_TRACE(testing::Message() << "append with \"" << key << "\"");
    ASSERT_TRUE(RunOnThreeRecords(std::string(key)));
    EXPECT_EQ(ScreenRows(0, 3),
              (std::vector<std::string>{DialogueHeading(3), "", AnsweredRow(0, "")}));
  }
  for (const std::string_view key : {std::string_view("D"), std::string_view("d"), kF10}) {
    SCOPED_TRACE(testing::Message() << "delete with \"" << key << "\"");
    ASSERT_FALSE(RunOnThreeRecords(std::string(key) + "Q"));
    EXPECT_EQ(ReadFileBytes("menu.SWL"), EncodeRecords({kThreeRecords[1], kThreeRecords[2]}));
    EXPECT_EQ(CommandScreen(), CommandScreenRows(0, kThreeRecords[1]));
  }
}

// After a save the loop shows record 0, and "[" reaches the new option, the
// last, in one step.
TEST_F(CommandLoopTest, AfterASaveBackwardFromRecordZeroReachesTheNewOption) {
  ASSERT_TRUE(RunOnThreeRecords("I" + kTypical.Keys() + "Y"));
  EXPECT_EQ(CommandScreen(), CommandScreenRows(0, kThreeRecords[0]));
  ASSERT_FALSE(RunOnThreeRecords("I" + kTypical.Keys() + "Y[Q"));
  EXPECT_EQ(CommandScreen(), CommandScreenRows(3, kTypicalRecord));
  EXPECT_EQ(ReadFileBytes("menu.SWL"), EncodeRecords(kThreeRecords) + EncodeRecord(kTypicalRecord));
}

// A key without a character saves the option by its 0; its scan code is the
// loop's next command: F10 deletes record 0, Page Down quits.
TEST_F(CommandLoopTest, TheScanCodeOfTheConfirmationKeyIsTheNextCommand) {
  ASSERT_FALSE(RunOnThreeRecords("I" + kTypical.Keys() + std::string(kF10) + "Q"));
  EXPECT_EQ(ReadFileBytes("menu.SWL"),
            EncodeRecords({kThreeRecords[1], kThreeRecords[2], kTypicalRecord}));
  EXPECT_EQ(CommandScreen(), CommandScreenRows(0, kThreeRecords[1]));

  ASSERT_FALSE(RunOnThreeRecords("I" + kTypical.Keys() + std::string(kPageDown)));
  EXPECT_EQ(ReadFileBytes("menu.SWL"), EncodeRecords(kThreeRecords) + EncodeRecord(kTypicalRecord));
  EXPECT_EQ(ConsoleScreen().RowText(kCommandScreenRows), ClosingLine("menu.SWL"));
}

}  // namespace
