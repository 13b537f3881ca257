// "I" on the real binary: the dialogue field by field, the confirmation, and
// the menu file compared byte for byte afterwards.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "end_to_end_test.h"
#include "support/append_dialogue.h"
#include "option_screen.h"

namespace {

inline constexpr std::string_view kMenuName = "MENU";
inline constexpr std::string_view kMenuFileName = "MENU.SWL";

inline constexpr std::string_view kPageUp = "\x1b[5~";

inline constexpr std::string_view kSavedLine = "New Option Saved!";

// Record 0 holds longer strings than any typed option, so bytes of it left
// behind in the new record would show in the file.
const FixtureRecord kFirst = {.x = 5,
                              .y = 6,
                              .option_text = "Read the message bases, unread ones first",
                              .active_color = 15,
                              .inactive_color = 8,
                              .cmd_key = "MR",
                              .m_string = "an optional string longer than the new one"};
const FixtureRecord kSecond = {.x = 40,
                               .y = 12,
                               .option_text = "Files",
                               .active_color = 10,
                               .inactive_color = 2,
                               .cmd_key = "F",
                               .m_string = ""};
const FixtureRecord kThird = {.x = -3,
                              .y = 300,
                              .option_text = "Goodbye",
                              .active_color = 255,
                              .inactive_color = 0,
                              .cmd_key = "G",
                              .m_string = "bye"};
const std::vector<FixtureRecord> kThreeRecords = {kFirst, kSecond, kThird};

// Waits for prompt `index` of kPrompts, written whole on a row of its own,
// with the cursor where the answer goes: right behind it (the blank that
// ends a prompt, which a row's text drops, included), or at the start of the
// next row.
::testing::AssertionResult WaitForPrompt(PtySession& session, int index) {
  const Prompt& prompt = kPrompts[index];
  const std::string_view shown = prompt.text.substr(0, prompt.text.find_last_not_of(' ') + 1);
  const bool found = session.WaitForScreen([&](const PtySession& screen) {
    for (int row = 0; row < screen.Rows(); ++row) {
      if (screen.RowText(row) != shown) continue;
      const CursorPos answer = prompt.ends_line
                                   ? CursorPos{0, row + 1}
                                   : CursorPos{static_cast<int>(prompt.text.size()), row};
      if (screen.CursorPosition() == answer) return true;
    }
    return false;
  });
  if (found) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waiting for the prompt \"" << prompt.text
                                       << "\" with the cursor behind it; the screen:\n"
                                       << session.ScreenText();
}

// Types the answers to the first answers.size() prompts, each once its
// prompt stands.
::testing::AssertionResult AnswerPrompts(PtySession& session,
                                         const std::vector<std::string>& answers) {
  for (size_t i = 0; i < answers.size(); ++i) {
    ::testing::AssertionResult shown = WaitForPrompt(session, static_cast<int>(i));
    if (!shown) return shown;
    session.Send(answers[i] + std::string(kEnter));
  }
  return ::testing::AssertionSuccess();
}

// Types the whole option and waits for the confirmation question.
::testing::AssertionResult TypeOption(PtySession& session, const TypedOption& typed) {
  ::testing::AssertionResult answered = AnswerPrompts(session, typed.Answers());
  if (!answered) return answered;
  return WaitForPrompt(session, kQuestion);
}

// Confirms with "Y", waits for the save and quits.
::testing::AssertionResult SaveAndQuit(PtySession& session) {
  session.Send("Y");
  ::testing::AssertionResult saved = session.WaitForText(kSavedLine);
  if (!saved) return saved;
  session.Send("Q");
  const ExitStatus status = session.WaitForExit();
  if (status == Exited(0)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "after \"Q\" the editor "
                                       << ::testing::PrintToString(status);
}

class AppendTest : public EndToEndTest {
 protected:
  // Writes the menu file, opens it in the editor and opens the dialogue.
  std::unique_ptr<PtySession> StartAppend(const std::string& file_bytes,
                                          std::string_view open_key = "I") {
    WriteFileBytes(PathOf(kMenuFileName), file_bytes);
    auto session = OpenEditor(kMenuName);
    session->Send(open_key);
    return session;
  }

  std::string MenuBytes() const { return ReadFileBytes(PathOf(kMenuFileName)); }
};

TEST_F(AppendTest, OpensOnIInEitherCaseAndOnPageUp) {
  for (const std::string_view key : {std::string_view("I"), std::string_view("i"), kPageUp}) {
    SCOPED_TRACE(testing::Message() << "key \"" << key << "\"");
    auto session = StartAppend(EncodeRecords(kThreeRecords), key);
    ASSERT_TRUE(WaitForPrompt(*session, 0));
    EXPECT_TRUE(RowsAre(*session, 0, {"This Is Glintrow Option #3", "", "You want the option to say \""}));
  }
}

// The dialogue, the confirmation and the save, screen by screen.
TEST_F(AppendTest, AsksFieldByFieldConfirmsAndSavesAsTheLastRecord) {
  const std::string before = EncodeRecords(kThreeRecords);
  auto session = StartAppend(before);
  std::vector<std::string> answers = kTypical.Answers();
  answers.pop_back();  // The MString is typed once its prompt has been seen.
  ASSERT_TRUE(AnswerPrompts(*session, answers));
  ASSERT_TRUE(WaitForPrompt(*session, 6));
  ASSERT_TRUE(RowsAre(*session, 0,
                      {
                          "This Is Glintrow Option #3",
                          "",
                          "You want the option to say \"Read the messages",
                          "",
                          "This Should Appear at X Coordinate : 12",
                          "This Should Appear at Y Coordinate : 7",
                          "",
                          "When Active, This Option should have a color of (1234567890) : 14",
                          "When Inactive, This Option should have a color of (1234567890) : 7",
                          "",
                          "The CMDKEY to Use if this option is selected : M1",
                          "The MString :",
                          "",
                      }));
  for (const int row : {0, 2, 4, 5, 7, 8, 10, 11}) {
    EXPECT_TRUE(RowInColor(*session, row, kLightBlue));
  }

  session->Send(kTypical.m_string + std::string(kEnter));
  ASSERT_TRUE(WaitForPrompt(*session, kQuestion));
  std::vector<std::string> confirmation = OptionRows(3, kTypicalRecord);
  confirmation.insert(confirmation.end(), {"", "Is This correct? [Y] :"});
  ASSERT_TRUE(RowsAre(*session, 0, confirmation));
  for (const int row : {0, 2, 3, 5, 6, 8, 9, 10, 13}) {
    EXPECT_TRUE(RowInColor(*session, row, kLightCyan));
  }

  session->Send("Y");
  ASSERT_TRUE(session->WaitForText(kSavedLine));
  confirmation.push_back(std::string(kSavedLine));
  EXPECT_TRUE(RowsAre(*session, 0, confirmation));
  EXPECT_TRUE(RowInColor(*session, 14, kLightCyan));
  // The saved record is in the file while the message stands.
  EXPECT_EQ(MenuBytes(), before + EncodeRecord(kTypicalRecord));

  ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, kFirst)));
  session->Send("Q");
  ASSERT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(MenuBytes(), before + EncodeRecord(kTypicalRecord));
}

// Any answer but "n" or "N" saves. A key without a character saves by its
// 0, and its scan code is then the command loop's next key.
TEST_F(AppendTest, SavesOnAnyKeyButN) {
  const struct {
    const char* name;
    std::string key;
    std::string then;  // Keys after the dialogue; the run must end with them.
    bool saved;
    std::vector<FixtureRecord> file;  // The menu file at the end.
  } kCases[] = {
      {"Y", "Y", "Q", true, {kFirst, kSecond, kThird, kTypicalRecord}},
      {"y", "y", "Q", true, {kFirst, kSecond, kThird, kTypicalRecord}},
      {"Enter", "\r", "Q", true, {kFirst, kSecond, kThird, kTypicalRecord}},
      {"space", " ", "Q", true, {kFirst, kSecond, kThird, kTypicalRecord}},
      {"Esc", "\x1b", "Q", true, {kFirst, kSecond, kThird, kTypicalRecord}},
      {"F1, whose ';' then only redraws", std::string(kF1), "Q", true,
       {kFirst, kSecond, kThird, kTypicalRecord}},
      {"F10, whose 'D' then deletes record 0", std::string(kF10), "Q", true,
       {kSecond, kThird, kTypicalRecord}},
      {"Page Down, whose 'Q' then quits", std::string(kPageDown), "", true,
       {kFirst, kSecond, kThird, kTypicalRecord}},
      {"n", "n", "Q", false, kThreeRecords},
      {"N", "N", "Q", false, kThreeRecords},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = StartAppend(EncodeRecords(kThreeRecords));
    ASSERT_TRUE(TypeOption(*session, kTypical));
    session->Send(test.key);
    if (test.saved) {
      ASSERT_TRUE(session->WaitForText(kSavedLine));
    }
    if (!test.then.empty()) session->Send(test.then);
    ASSERT_EQ(session->WaitForExit(), Exited(0));
    // The last screen stands above the closing line: record 0, not the
    // typed option.
    EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, test.file[0])));
    EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine(kMenuFileName));
    EXPECT_EQ(session->Transcript().find("Saved!") != std::string::npos, test.saved);
    EXPECT_EQ(MenuBytes(), EncodeRecords(test.file));
  }
}

TEST_F(AppendTest, StoresNumbersInTheWidthOfTheirFieldKeepingTheLowBits) {
  const struct {
    const char* name;
    std::array<std::string, 4> typed;  // X, Y, ActiveColor, InactiveColor.
    int16_t x;
    int16_t y;
    uint8_t active_color;
    uint8_t inactive_color;
  } kCases[] = {
      {"beyond the field", {"65535", "32768", "256", "300"}, -1, -32768, 0, 44},
      {"negative", {"-1", "-32768", "-1", "-256"}, -1, -32768, 255, 0},
      {"hexadecimal", {"$1F", "$ffff", "$1f", "$FF"}, 31, -1, 31, 255},
      {"32-bit extremes", {"2147483647", "-2147483647", "$FFFFFFFF", "$100"}, -1, 1, 255, 0},
      {"blanks and empty lines first", {"\r   \r  12", " \r\r-7", "\r+14", "   \r  7"}, 12, -7,
       14, 7},
      {"the rest of the line dropped", {"12 abc", "+7 and 8", "300 0", "9 $$"}, 12, 7, 44, 9},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    TypedOption typed = kTypical;
    typed.x = test.typed[0];
    typed.y = test.typed[1];
    typed.active_color = test.typed[2];
    typed.inactive_color = test.typed[3];
    FixtureRecord expected = kTypicalRecord;
    expected.x = test.x;
    expected.y = test.y;
    expected.active_color = test.active_color;
    expected.inactive_color = test.inactive_color;

    auto session = StartAppend(EncodeRecords(kThreeRecords));
    ASSERT_TRUE(TypeOption(*session, typed));
    EXPECT_TRUE(RowsAre(*session, 0, OptionRows(3, expected)));
    ASSERT_TRUE(SaveAndQuit(*session));
    EXPECT_EQ(MenuBytes(), EncodeRecords(kThreeRecords) + EncodeRecord(expected));
  }
}

// Empty and blank lines before a number are read over, with no new prompt.
TEST_F(AppendTest, ReadsANumberAfterBlankLinesWithoutANewPrompt) {
  auto session = StartAppend(EncodeRecords(kThreeRecords));
  ASSERT_TRUE(AnswerPrompts(*session, {"Read the messages", "\r   \r  12"}));
  ASSERT_TRUE(WaitForPrompt(*session, 2));
  EXPECT_TRUE(RowsAre(*session, 4,
                      {
                          "This Should Appear at X Coordinate :",
                          "",
                          "  12",
                          "This Should Appear at Y Coordinate :",
                          "",
                      }));
}

TEST_F(AppendTest, CutsTextsToTheirCapacity) {
  const std::string digits_130 = [] {
    std::string text;
    for (int i = 0; i < 130; ++i) text += static_cast<char>('0' + i % 10);
    return text;
  }();
  const std::string letters_70(70, 'm');
  const struct {
    const char* name;
    std::string text;
    std::string cmd_key;
    std::string m_string;
    std::string stored_text;
    std::string stored_cmd_key;
    std::string stored_m_string;
  } kCases[] = {
      {"a CmdKey of three characters keeps two", "Read", "ABC", "x", "Read", "AB", "x"},
      {"130 characters typed store 126", digits_130, "M", "x", digits_130.substr(0, 126), "M", "x"},
      {"an MString of 70 characters keeps 60", "Read", "M", letters_70, "Read", "M",
       letters_70.substr(0, 60)},
      {"empty lines store empty strings", "", "", "", "", "", ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    TypedOption typed = kTypical;
    typed.text = test.text;
    typed.cmd_key = test.cmd_key;
    typed.m_string = test.m_string;
    FixtureRecord expected = kTypicalRecord;
    expected.option_text = test.stored_text;
    expected.cmd_key = test.stored_cmd_key;
    expected.m_string = test.stored_m_string;

    auto session = StartAppend(EncodeRecords(kThreeRecords));
    ASSERT_TRUE(TypeOption(*session, typed));
    ASSERT_TRUE(SaveAndQuit(*session));
    EXPECT_EQ(MenuBytes(), EncodeRecords(kThreeRecords) + EncodeRecord(expected));
  }
}

// A paste is typed into a field as its characters, its line ends and
// other control bytes dropped, and cut to the field as typing would be; at
// the confirmation it is no key at all, so "N" pasted there rejects nothing.
TEST_F(AppendTest, TakesAPasteAsTypedTextAndNotAsTheConfirmationKey) {
  const auto pasted = [](std::string_view text) {
    return "\x1b[200~" + std::string(text) + "\x1b[201~";
  };
  TypedOption typed = kTypical;
  typed.text = pasted("Read\r\nthe\tmessages");
  typed.x = pasted("1") + "2";
  typed.cmd_key = pasted("M1\rQ");
  FixtureRecord expected = kTypicalRecord;
  expected.option_text = "Readthemessages";
  expected.cmd_key = "M1";

  // The echo of each field, shown before its Enter.
  const std::vector<std::string> echoes = {"You want the option to say \"Readthemessages",
                                           "This Should Appear at X Coordinate : 12",
                                           "", "", "",
                                           "The CMDKEY to Use if this option is selected : M1Q",
                                           ""};
  auto session = StartAppend(EncodeRecords(kThreeRecords));
  const std::vector<std::string> answers = typed.Answers();
  for (int field = 0; field < kFieldCount; ++field) {
    ASSERT_TRUE(WaitForPrompt(*session, field));
    session->Send(answers[field]);
    if (!echoes[field].empty()) {
      ASSERT_TRUE(session->WaitForText(echoes[field]));
    }
    session->Send(kEnter);
  }
  ASSERT_TRUE(WaitForPrompt(*session, kQuestion));
  session->Send(pasted("N"));
  ASSERT_TRUE(SaveAndQuit(*session));
  EXPECT_EQ(MenuBytes(), EncodeRecords(kThreeRecords) + EncodeRecord(expected));
}

TEST_F(AppendTest, AWordThatIsNotANumberStopsWith106AndLeavesTheFile) {
  const struct {
    int prompt;  // The number prompt that gets the word.
    std::string word;
    CheckSite site;  // The read of that number.
  } kCases[] = {
      {1, "12abc", CheckSite::kInsertXRead},
      {1, "1.5", CheckSite::kInsertXRead},
      {2, "1.5", CheckSite::kInsertYRead},
      {3, "12abc", CheckSite::kInsertActiveColorRead},
      {4, "$1G", CheckSite::kInsertInactiveColorRead},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "\"" << test.word << "\" at prompt " << test.prompt);
    const std::string before = EncodeRecords(kThreeRecords);
    auto session = StartAppend(before);
    std::vector<std::string> answers = kTypical.Answers();
    answers.resize(test.prompt + 1);
    answers.back() = test.word;
    ASSERT_TRUE(AnswerPrompts(*session, answers));
    ASSERT_EQ(session->WaitForExit(), Exited(106));
    EXPECT_TRUE(WroteRuntimeError(*session, 106, test.site));
    EXPECT_EQ(MenuBytes(), before);
  }
}

TEST_F(AppendTest, CtrlBackslashEndsTheRunAndLeavesTheFile) {
  const struct {
    const char* name;
    int answered;      // Prompts answered before the key.
    std::string keys;  // Typed at the next prompt, Ctrl-\ last.
  } kCases[] = {
      {"while the text is typed", 0, "Read the\x1c"},
      {"at the Y prompt", 2, "\x1c"},
      {"while the CmdKey is typed", 5, "M\x1c"},
      {"at the confirmation", kFieldCount, "\x1c"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string before = EncodeRecords(kThreeRecords);
    auto session = StartAppend(before);
    std::vector<std::string> answers = kTypical.Answers();
    answers.resize(test.answered);
    ASSERT_TRUE(AnswerPrompts(*session, answers));
    ASSERT_TRUE(WaitForPrompt(*session, test.answered));
    session->Send(test.keys);
    ASSERT_EQ(session->WaitForExit(), Exited(255));
    EXPECT_GE(session->FindRow("^C"), 0) << session->ScreenText();
    EXPECT_EQ(session->Stdout(), "");
    EXPECT_EQ(MenuBytes(), before);
  }
}

TEST_F(AppendTest, PreviousFromRecord0ReachesTheSavedOptionInOneStep) {
  auto session = StartAppend(EncodeRecords(kThreeRecords));
  ASSERT_TRUE(TypeOption(*session, kTypical));
  session->Send("Y");
  ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, kFirst)));
  session->Send("[");
  EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(3, kTypicalRecord)));
}

// N counts whole records only: the new record goes over the fragment, and
// the file then ends with it.
TEST_F(AppendTest, WritesOverATrailingFragment) {
  const std::string whole = EncodeRecords({kFirst, kSecond});
  auto session = StartAppend(whole + std::string(100, '\xAB'));
  ASSERT_TRUE(WaitForPrompt(*session, 0));
  EXPECT_EQ(session->RowText(0), "This Is Glintrow Option #2");
  ASSERT_TRUE(TypeOption(*session, kTypical));
  EXPECT_EQ(session->RowText(0), "Command #2");
  ASSERT_TRUE(SaveAndQuit(*session));
  const std::string after = MenuBytes();
  EXPECT_EQ(after.size(), 3 * kRecordSize);
  EXPECT_EQ(after, whole + EncodeRecord(kTypicalRecord));
}

}  // namespace
