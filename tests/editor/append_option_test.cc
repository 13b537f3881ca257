#include "editor/append_option.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "menu_data/option_display.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "support/append_dialogue.h"
#include "support/console_testing.h"
#include "support/editor_texts.h"
#include "support/menu_fixture.h"

namespace {

inline constexpr int kDialogueColor = 9;  // Light blue.
inline constexpr int kDisplayColor = 11;  // Light cyan.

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

// `rows` as ScreenAtTheKeyWait shows them, all in `color`.
std::string InColor(int color, const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    text += row.empty() ? "-\n" : std::to_string(color) + " " + row + "\n";
  }
  return text;
}

// Each prompt stands on its own row under the ones answered, in the
// dialogue's colour, with the cursor where its answer goes.
TEST_F(AppendOptionTest, AsksForEachFieldInTurnAndShowsTheOptionForConfirmation) {
  const std::vector<std::string> answered = kTypical.DialogueRows(3);
  // The row of each prompt.
  constexpr int kPromptRows[kFieldCount] = {2, 4, 5, 7, 8, 10, 11};
  for (int answers = 0; answers < kFieldCount; ++answers) {
    const Prompt& prompt = kPrompts[answers];
    const int row = kPromptRows[answers];
    SCOPED_TRACE(prompt.text);
    // The rows above the prompt as answered, then the prompt alone.
    std::vector<std::string> rows(answered.begin(), answered.begin() + row);
    rows.push_back(AnsweredRow(answers, ""));
    const std::string cursor = prompt.ends_line ? "-\ncursor 0," + std::to_string(row + 1)
                                                : "cursor " + std::to_string(prompt.text.size()) +
                                                      "," + std::to_string(row);
    EXPECT_EQ(ScreenAtTheNextKeyWait(kTypical.Keys(answers)),
              InColor(kDialogueColor, rows) + cursor + "\n");
  }

  // The confirmation: the option as typed, numbered as the new record, in
  // the display's colour.
  std::vector<std::string> confirmation = OptionRows(3, kTypicalRecord);
  confirmation.insert(confirmation.end(), {"", std::string(kPrompts[kQuestion].text), ""});
  EXPECT_EQ(ScreenAtTheNextKeyWait(kTypical.Keys()),
            InColor(kDisplayColor, confirmation) + "cursor 0,14\n");
}

// The option is saved byte for byte as the new last record, every number
// in the width of its field, every text cut to its capacity, and shown so
// for the confirmation; record 0 is the current option again.
TEST_F(AppendOptionTest, SavesTheTypedValuesByteForByteInTheWidthOfTheirFields) {
  // A line holds 126 characters at most.
  const std::string full_line(126, 't');
  const std::string digits_130 = [] {
    std::string text;
    for (int i = 0; i < 130; ++i) text += static_cast<char>('0' + i % 10);
    return text;
  }();
  // clang-format off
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
      {"32-bit extremes",
       {"Read", "2147483647", "-2147483647", "$FFFFFFFF", "$100", "M1", "x"},
       {.x = -1, .y = 1, .option_text = "Read", .active_color = 255, .inactive_color = 0,
        .cmd_key = "M1", .m_string = "x"}},
      {"blank and empty lines before a number",
       {"Read", "\r   \r  12", " \r\r-7", "\r+14", "   \r  7", "M1", "x"},
       {.x = 12, .y = -7, .option_text = "Read", .active_color = 14, .inactive_color = 7,
        .cmd_key = "M1", .m_string = "x"}},
      {"the rest of a number's line dropped",
       {"Read", "12 abc", "+7 and 8", "300 0", "9 $$", "M1", "x"},
       {.x = 12, .y = 7, .option_text = "Read", .active_color = 44, .inactive_color = 9,
        .cmd_key = "M1", .m_string = "x"}},
      {"full lines cut to each text's capacity",
       {full_line, "1", "2", "3", "4", full_line, full_line},
       {.x = 1, .y = 2, .option_text = full_line, .active_color = 3, .inactive_color = 4,
        .cmd_key = "tt", .m_string = std::string(60, 't')}},
      {"a line typed past its end keeps 126 characters",
       {digits_130, "1", "2", "3", "4", "ABC", std::string(70, 'm')},
       {.x = 1, .y = 2, .option_text = digits_130.substr(0, 126), .active_color = 3,
        .inactive_color = 4, .cmd_key = "AB", .m_string = std::string(60, 'm')}},
      {"empty lines store empty texts",
       {"", "1", "2", "3", "4", "", ""},
       {.x = 1, .y = 2, .option_text = "", .active_color = 3, .inactive_color = 4,
        .cmd_key = "", .m_string = ""}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenMenu(ThreeRecords(), 0, test.typed.Keys() + "Y");
    const std::string before = ReadFileBytes("NAME.SWL");
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadFileBytes("NAME.SWL"), before + EncodeRecord(test.stored));
    // The confirmation still stands: the option as stored, where each of
    // its lines fits in a row.
    if (OptionTextRow(test.stored.option_text).size() <= 80 &&
        MStringRow(test.stored.m_string).size() <= 80) {
      EXPECT_EQ(ScreenRows(0, kOptionDisplayLineCount), OptionRows(3, test.stored));
    }
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, ThreeRecords()[0]);
    EXPECT_EQ(ConsoleScreen().RowText(0), CommandRow(3));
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
  } kCases[] = {{"Y", "Y", true},     {"y", "y", true},      {"Enter", "\r", true},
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
    EXPECT_EQ(ConsoleScreen().RowText(13), kPrompts[kQuestion].text);
    EXPECT_EQ(ConsoleScreen().RowText(14), test.saved ? kSavedLine : "");
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, ThreeRecords()[0]);
    CloseRecordFile(MenuFile);
  }
}

// A key without a character answers with its 0, which saves; its scan code
// is what the next key wait gets, the command loop's.
TEST_F(AppendOptionTest, AKeyWithoutACharacterSavesAndLeavesItsScanCode) {
  const struct {
    const char* name;
    std::string key;
    uint8_t scan_code;
  } kCases[] = {{"F1", "\x1bOP", ';'}, {"F10", "\x1b[21~", 'D'}, {"Page Down", "\x1b[6~", 'Q'}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenMenu(ThreeRecords(), 0, kTypical.Keys() + test.key);
    const std::string before = ReadFileBytes("NAME.SWL");
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadFileBytes("NAME.SWL"), before + EncodeRecord(kTypicalRecord));
    EXPECT_EQ(ReadKeystroke(), test.scan_code);
    CloseRecordFile(MenuFile);
  }
}

// Blank and empty lines typed at a number prompt are echoed under it, and
// the number after them is read with no prompt written again.
TEST_F(AppendOptionTest, ReadsANumberAfterBlankLinesWithoutANewPrompt) {
  const std::string screen = ScreenAtTheNextKeyWait(kTypical.Keys(1) + "\r   \r  12\r");
  const std::string rows_from_x =
      InColor(kDialogueColor, {AnsweredRow(1, ""), "", "  12", AnsweredRow(2, "")});
  ASSERT_NE(screen.find(rows_from_x), std::string::npos) << screen;
  EXPECT_TRUE(
      screen.ends_with(rows_from_x + "cursor " + std::to_string(kPrompts[2].text.size()) + ",7\n"))
      << screen;
}

// The record count is of whole records: the dialogue numbers the new option
// after them, the new record goes over a trailing fragment, and the file
// then ends with it.
TEST_F(AppendOptionTest, WritesOverATrailingFragment) {
  const std::vector<MenuOption> two = {ThreeRecords()[0], ThreeRecords()[1]};
  std::string whole;
  const auto open_with_a_fragment = [&](const std::string& keyboard) {
    OpenMenu(two, 0, keyboard);
    whole = ReadFileBytes("NAME.SWL");
    std::ofstream("NAME.SWL", std::ios::binary | std::ios::app) << std::string(100, '\xAB');
  };
  open_with_a_fragment("");
  EXPECT_TRUE(
      ScreenAtTheKeyWait(AppendOption).starts_with(InColor(kDialogueColor, {DialogueHeading(2)})));
  open_with_a_fragment(kTypical.Keys() + "Y");
  AppendOption();
  EXPECT_EQ(PendingIoError(), 0);
  EXPECT_EQ(ReadFileBytes("NAME.SWL"), whole + EncodeRecord(kTypicalRecord));
  EXPECT_EQ(ConsoleScreen().RowText(0), CommandRow(2));
}

// A word that is not a number stops the dialogue with code 106, each number
// prompt at its own step, before anything is written.
TEST_F(AppendOptionTest, AWordThatIsNotANumberStopsWith106AtItsOwnStep) {
  // clang-format off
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
  // clang-format on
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
