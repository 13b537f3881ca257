#include "editor/append_option.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_fixture.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "services/console.h"
#include "services/io_error.h"
#include "services/record_file.h"

namespace {

inline constexpr const char* kScreenFile = "screen.txt";
inline constexpr const char* kStdoutFile = "stdout.txt";
// The status of a child that wrote down its screen where the keys ran out.
inline constexpr int kScreenWritten = 77;

// What the operator types at each of the seven prompts, in their order.
struct TypedOption {
  std::string text;
  std::string x;
  std::string y;
  std::string active_color;
  std::string inactive_color;
  std::string cmd_key;
  std::string m_string;

  // The first `count` answers, each ended with Enter.
  std::string Keys(int count = 7) const {
    const std::string answers[] = {text, x, y, active_color, inactive_color, cmd_key, m_string};
    std::string keys;
    for (int i = 0; i < count; ++i) keys += answers[i] + "\r";
    return keys;
  }
};

const TypedOption kTypical = {"Read the messages", "12", "7", "14", "7", "M1", "extra"};
const FixtureRecord kTypicalRecord = {.x = 12,
                                      .y = 7,
                                      .option_text = "Read the messages",
                                      .active_color = 14,
                                      .inactive_color = 7,
                                      .cmd_key = "M1",
                                      .m_string = "extra"};

std::vector<uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Called by the test console's abort where the keyboard script runs out: the
// screen at that key wait, each row after the colour of its first cell ("-"
// for an empty row), and the cursor, go to kScreenFile.
void WriteScreenAndLeave(int) {
  const ScreenModel& screen = ConsoleScreen();
  std::string text;
  for (int row = 0; row <= screen.CursorRow(); ++row) {
    const std::string row_text = screen.RowText(row);
    text += (row_text.empty() ? std::string("-")
                              : std::to_string(screen.At(0, row).Foreground()) + " ") +
            row_text + "\n";
  }
  text += "cursor " + std::to_string(screen.CursorColumn()) + "," +
          std::to_string(screen.CursorRow()) + "\n";
  const int descriptor = open(kScreenFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(descriptor, text.data(), text.size()) < 0) _exit(1);
  close(descriptor);
  _exit(kScreenWritten);
}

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

  void SetUp() override {
    EditorTest::SetUp();
    // The children look at files in this test's directory: they must be
    // forks of this process, not fresh runs of the test.
    GTEST_FLAG_SET(death_test_style, "fast");
  }

  // The screen where the dialogue waits for the key after `keyboard`, as
  // WriteScreenAndLeave writes it down.
  std::string ScreenAtTheNextKeyWait(const std::string& keyboard) {
    OpenMenu(ThreeRecords(), 0, keyboard);
    EXPECT_EXIT(
        {
          std::signal(SIGABRT, WriteScreenAndLeave);
          AppendOption();
        },
        testing::ExitedWithCode(kScreenWritten), "ran out at a key wait");
    return ReadFileBytes(kScreenFile);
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
  const struct {
    std::string_view prompt;  // As written: the answer is typed behind it.
    int row;
    bool answer_below;  // The prompt ends its line.
  } kPrompts[] = {
      {"You want the option to say \"", 2, false},
      {"This Should Appear at X Coordinate : ", 4, false},
      {"This Should Appear at Y Coordinate : ", 5, false},
      {"When Active, This Option should have a color of (1234567890) : ", 7, false},
      {"When Inactive, This Option should have a color of (1234567890) : ", 8, false},
      {"The CMDKEY to Use if this option is selected : ", 10, false},
      {"The MString :", 11, true},
  };
  for (int answers = 0; answers < 7; ++answers) {
    const auto& prompt = kPrompts[answers];
    SCOPED_TRACE(prompt.prompt);
    // The rows above the prompt as answered, then the prompt alone (a row's
    // text drops its trailing blank).
    size_t end = 0;
    for (int line = 0; line < prompt.row; ++line) end = answered.find('\n', end) + 1;
    const std::string shown(prompt.prompt.substr(0, prompt.prompt.find_last_not_of(' ') + 1));
    const std::string cursor =
        prompt.answer_below ? "-\ncursor 0," + std::to_string(prompt.row + 1)
                            : "cursor " + std::to_string(prompt.prompt.size()) + "," +
                                  std::to_string(prompt.row);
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
    const std::vector<uint8_t> before = FileBytes("NAME.SWL");
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    std::vector<uint8_t> expected = before;
    const std::vector<uint8_t> record = AsBytes(EncodeRecord(test.stored));
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(FileBytes("NAME.SWL"), expected);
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
    std::vector<uint8_t> expected = FileBytes("NAME.SWL");
    if (test.saved) {
      const std::vector<uint8_t> record = AsBytes(EncodeRecord(kTypicalRecord));
      expected.insert(expected.end(), record.begin(), record.end());
    }
    AppendOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(FileBytes("NAME.SWL"), expected);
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
  const std::vector<uint8_t> before = FileBytes("NAME.SWL");
  AppendOption();
  EXPECT_EQ(PendingIoError(), 0);
  EXPECT_EQ(FileBytes("NAME.SWL").size(), before.size() + kRecordSize);
  EXPECT_EQ(ReadKeystroke(), ';');
}

// The record count is of whole records: the new record goes over a trailing
// fragment, and the file then ends with it.
TEST_F(AppendOptionTest, WritesOverATrailingFragment) {
  const std::vector<MenuOption> two = {ThreeRecords()[0], ThreeRecords()[1]};
  OpenMenu(two, 0, kTypical.Keys() + "Y");
  std::vector<uint8_t> expected = FileBytes("NAME.SWL");
  std::ofstream("NAME.SWL", std::ios::binary | std::ios::app) << std::string(100, '\xAB');
  AppendOption();
  EXPECT_EQ(PendingIoError(), 0);
  const std::vector<uint8_t> record = AsBytes(EncodeRecord(kTypicalRecord));
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(FileBytes("NAME.SWL"), expected);
  EXPECT_EQ(ConsoleScreen().RowText(0), "Command #2");
}

// A word that is not a number stops the dialogue with code 106, each number
// prompt at a place of its own, before anything is written.
TEST_F(AppendOptionTest, AWordThatIsNotANumberStopsWith106AtItsOwnPlace) {
  const struct {
    int answered;  // Prompts answered before the word.
    const char* word;
  } kCases[] = {{1, "12abc"}, {2, "1.5"}, {3, "$1G"}, {4, "8x"}};
  char segment[5];
  std::snprintf(segment, sizeof segment, "%04X", SourceFileSegment("append_option.cc"));
  std::set<std::string> places;
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "\"" << test.word << "\" after " << test.answered);
    OpenMenu(ThreeRecords(), 0, kTypical.Keys(test.answered) + test.word + "\r");
    const std::vector<uint8_t> before = FileBytes("NAME.SWL");
    EXPECT_EXIT(
        {
          dup2(open(kStdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
          AppendOption();
        },
        testing::ExitedWithCode(kIoInvalidNumber), "");
    const std::string line = ReadFileBytes(kStdoutFile);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match,
                                 std::regex("Runtime error 106 at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n")))
        << line;
    EXPECT_EQ(match[1].str(), segment);
    places.insert(match[2].str());
    EXPECT_EQ(FileBytes("NAME.SWL"), before);
    CloseRecordFile(MenuFile);
  }
  EXPECT_EQ(places.size(), std::size(kCases));
}

}  // namespace
