#include "editor/append_option.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"

namespace {

class AppendOptionTest : public EditorTest {
 protected:
  // The menu before the dialogue: three records, the first holding longer
  // strings than any typed option, so bytes of it left behind would show.
  static std::vector<MenuOption> ThreeRecords() {
    MenuOption first = Option(5, "Read the message bases, unread ones first");
    first.CmdKey.Assign("MR");
    first.MString.Assign("an optional string longer than the new one");
    return {first, Option(40, "Files"), Option(-3, "Goodbye")};
  }

  // The screen where the dialogue waits for the key after `keyboard`.
  std::string ScreenAtTheNextKeyWait(const std::string& keyboard) {
    OpenMenu(ThreeRecords(), 0, keyboard);
    return ScreenAtTheKeyWait(AppendOption);
  }
};

// Each prompt stands on its own row under the ones answered, in the
// dialogue's colour, with the cursor where its answer goes.
TEST_F(AppendOptionTest, AsksForEachFieldInTurnAndShowsTheOptionForConfirmation) {
  const std::string answered =
      "9 This Is Glintrow Option #3\n"
      "-\n"
      "9 You want the option to say \"Read the messages\n"
      "-\n"
      "9 This Should Appear at X Coordinate : 12\n"
      "9 This Should Appear at Y Coordinate : 7\n"
      "-\n"
      "9 When Active, This Option should have a color of (1234567890) : 14\n"
      "9 When Inactive, This Option should have a color of (1234567890) : 7\n"
      "-\n"
      "9 The CMDKEY to Use if this option is selected : M1\n"
      "9 The MString :\n";
  // The row of each prompt.
  constexpr int kPromptRows[kFieldCount] = {2, 4, 5, 7, 8, 10, 11};
  for (int answers = 0; answers < kFieldCount; ++answers) {
    const Prompt& prompt = kPrompts[answers];
    const int row = kPromptRows[answers];
    SCOPED_TRACE(prompt.text);
    // The rows above the prompt as answered, then the prompt alone (a row's
    // text drops its trailing blank).
    size_t end = 0;
    for (int line = 0; line < row; ++line) end = answered.find('\n', end) + 1;
    const std::string shown(prompt.text.substr(0, prompt.text.find_last_not_of(' ') + 1));
    const std::string cursor =
        prompt.ends_line ? "-\ncursor 0," + std::to_string(row + 1)
                         : "cursor " + std::to_string(prompt.text.size()) + "," +
                               std::to_string(row);
    EXPECT_EQ(ScreenAtTheNextKeyWait(kTypical.Keys(answers)),
              answered.substr(0, end) + "9 " + shown + "\n" + cursor + "\n");
  }

  // The confirmation: the option as typed, numbered as the new record, in
  // the display's colour.
  EXPECT_EQ(ScreenAtTheNextKeyWait(kTypical.Keys()),
            "11 Command #3\n"
            "-\n"
            "11 X - 12\n"
            "11 Y - 7\n"
            "-\n"
            "11 Active   Color : 14\n"
            "11 INActive Color : 7\n"
            "-\n"
            "11 CMDKEY to Execute if Selected : \"M1\"\n"
            "11 MString (optional)            : \"extra\"\n"
            "11 Option says...                : \"Read the messages\"\n"
            "-\n"
            "-\n"
            "11 Is This correct? [Y] :\n"
            "-\n"
            "cursor 0,14\n");
}

// The option is saved byte for byte as the new last record, every number
// in the width of its field, every text cut to its capacity; record 0 is
// the current option again.
TEST_F(AppendOptionTest, SavesTheTypedValuesByteForByteInTheWidthOfTheirFields) {
  // A line holds 126 characters at most.
  const std::string full_line(126, 't');
  const struct {
    const char* name;
    TypedOption typed;
    FixtureRecord stored;
  } kCases[] = {
      {"as typed", kTypical, kTypicalRecord},
      {"numbers keep their low bits",
       {"Read", "65535", "32768", "256", "300", "M1", "x"},
       {.x = -1, .y = -32768, .option_text = "Read", .active_color = 0, .inactive_color = 44,
        .cmd_key = "M1", .m_string = "x"}},
      {"negative and hexadecimal numbers",
       {"Read", "-1", "$ffff", "-1", "$1F", "M1", "x"},
       {.x = -1, .y = -1, .option_text = "Read", .active_color = 255, .inactive_color = 31,
        .cmd_key = "M1", .m_string = "x"}},
      {"full lines cut to each text's capacity",
       {full_line, "1", "2", "3", "4", full_line, full_line},
       {.x = 1, .y = 2, .option_text = full_line, .active_color = 3, .inactive_color = 4,
        .cmd_key = "tt", .m_string = std::string(60, 't')}},
      {"empty lines store empty texts",
       {"", "1", "2", "3", "4", "", ""},
       {.x = 1, .y = 2, .option_text = "", .active_color = 3, .inactive_color = 4,
        .cmd_key = "", .m_string = ""}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenMenu(ThreeRecords(), 0, test.typed.Keys() + "Y");
    const std::string before = ReadFileBytes("NAME.SWL");
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadFileBytes("NAME.SWL"), before + EncodeRecord(test.stored));
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, ThreeRecords()[0]);
    EXPECT_EQ(ConsoleScreen().RowText(0), "Command #3");
    CloseRecordFile(MenuFile);
  }
}

// Any answer but "n" or "N" saves, and only a save shows its message; either
// way record 0 is the current option again.
TEST_F(AppendOptionTest, SavesOnAnyAnswerButN) {
  const struct {
    const char* name;
    std::string key;
    bool saved;
  } kCases[] = {{"Y", "Y", true},     {"y", "y", true},   {"Enter", "\r", true},
                {"space", " ", true}, {"Esc", "\x1b", true}, {"n", "n", false},
                {"N", "N", false}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenMenu(ThreeRecords(), 2, kTypical.Keys() + test.key);
    std::string expected = ReadFileBytes("NAME.SWL");
    if (test.saved) expected += EncodeRecord(kTypicalRecord);
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadFileBytes("NAME.SWL"), expected);
    EXPECT_EQ(ConsoleScreen().RowText(13), "Is This correct? [Y] :");
    EXPECT_EQ(ConsoleScreen().RowText(14), test.saved ? "New Option Saved!" : "");
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, ThreeRecords()[0]);
    CloseRecordFile(MenuFile);
  }
}

// A key without a character answers with its 0, which saves; its scan code
// is what the next key wait gets.
TEST_F(AppendOptionTest, AKeyWithoutACharacterSavesAndLeavesItsScanCode) {
  OpenMenu(ThreeRecords(), 0, kTypical.Keys() + "\x1bOP");  // F1: 0, then ';'.
  const std::string before = ReadFileBytes("NAME.SWL");
  AppendOption();
  EXPECT_EQ(PendingIoError(), 0);
  EXPECT_EQ(ReadFileBytes("NAME.SWL").size(), before.size() + kRecordSize);
  EXPECT_EQ(ReadKeystroke(), ';');
}

// The record count is of whole records: the new record goes over a trailing
// fragment, and the file then ends with it.
TEST_F(AppendOptionTest, WritesOverATrailingFragment) {
  const std::vector<MenuOption> two = {ThreeRecords()[0], ThreeRecords()[1]};
  OpenMenu(two, 0, kTypical.Keys() + "Y");
  const std::string before = ReadFileBytes("NAME.SWL");
  std::ofstream("NAME.SWL", std::ios::binary | std::ios::app) << std::string(100, '\xAB');
  AppendOption();
  EXPECT_EQ(PendingIoError(), 0);
  EXPECT_EQ(ReadFileBytes("NAME.SWL"), before + EncodeRecord(kTypicalRecord));
  EXPECT_EQ(ConsoleScreen().RowText(0), "Command #2");
}

// A word that is not a number stops the dialogue with code 106, each number
// prompt at its own step, before anything is written.
TEST_F(AppendOptionTest, AWordThatIsNotANumberStopsWith106AtItsOwnStep) {
  const struct {
    int answered;  // Prompts answered before the word.
    const char* word;
    CheckSite site;
  } kCases[] = {
      {1, "12abc", CheckSite::kInsertXRead},
      {2, "1.5", CheckSite::kInsertYRead},
      {3, "$1G", CheckSite::kInsertActiveColorRead},
      {4, "8x", CheckSite::kInsertInactiveColorRead},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "\"" << test.word << "\" after " << test.answered);
    OpenMenu(ThreeRecords(), 0, kTypical.Keys(test.answered) + test.word + "\r");
    const std::string before = ReadFileBytes("NAME.SWL");
    ExpectStopAt(AppendOption, kIoInvalidNumber, test.site);
    EXPECT_EQ(ReadFileBytes("NAME.SWL"), before);
    CloseRecordFile(MenuFile);
  }
}

}  // namespace
