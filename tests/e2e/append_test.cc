// "I" on the real binary: the dialogue field by field on the terminal, the
// confirmation, the keys only a terminal sends (a lone Esc, a function key, a
// paste, Ctrl-\), the run's status, and the menu file compared byte for byte
// afterwards. What each typed value is stored as is the in-process tests'.
#include <string>
#include <string_view>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "support/append_dialogue.h"

namespace {

// The editor is opened by the name without its extension, while the tests write and read the file
// with it.
inline constexpr std::string_view kMenuName = "MENU";
inline constexpr std::string_view kMenuFileName = "MENU.SWL";

// Record 0 holds longer strings than any typed option, so bytes of it left
// behind in the new record would show in the file.
const FixtureRecord kFirst = {.x = 5,
                              .y = 6,
                              .option_text = "Read the message bases, unread ones first",
                              .active_color = 15,
                              .inactive_color = 8,
                              .cmd_key = "MR",
                              .m_string = "an optional string longer than the new one"};
// The empty MString covers a record whose last field has no characters.
const FixtureRecord kSecond = {.x = 40,
                               .y = 12,
                               .option_text = "Files",
                               .active_color = 10,
                               .inactive_color = 2,
                               .cmd_key = "F",
                               .m_string = ""};
// A negative X, a Y beyond one byte and a color of 255 make a change of sign or width in the
// records already there show in the byte comparison.
const FixtureRecord kThird = {.x = -3,
                              .y = 300,
                              .option_text = "Goodbye",
                              .active_color = 255,
                              .inactive_color = 0,
                              .cmd_key = "G",
                              .m_string = "bye"};
// Must stand below the three records: objects at namespace scope in one file are initialized in
// the order of their definitions, and this one copies them.
const std::vector<FixtureRecord> kThreeRecords = {kFirst, kSecond, kThird};

// Waits for prompt `index` of kPrompts, written whole on a row of its own,
// with the cursor where the answer goes: right behind it (the blank that
// ends a prompt, which a row's text drops, included), or at the start of the
// next row.
::testing::AssertionResult WaitForPrompt(PtySession& session, int index) {
  const Prompt& prompt = kPrompts[index];
  // Drops the trailing blanks, since RowText gives a row without them. The full length is still
  // needed below, where the cursor stands behind the blank.
  const std::string_view shown = prompt.text.substr(0, prompt.text.find_last_not_of(' ') + 1);
  const bool found = session.WaitForScreen([&](const PtySession& screen) {
    for (int row = 0; row < screen.Rows(); ++row) {
      // The whole row must match, so a prompt that already has an answer behind it does not count
      // as waiting.
      if (screen.RowText(row) != shown) continue;
      // CursorPos takes the column first. A prompt of 20 characters on row 4, its blank included,
      // expects {20, 4}; one that ends its line expects {0, 5}.
      const CursorPos answer = prompt.ends_line
                                   ? CursorPos{0, row + 1}
                                   : CursorPos{static_cast<int>(prompt.text.size()), row};
      // A row with the right text but the cursor elsewhere does not end the search, as another row
      // may hold the same text.
      if (screen.CursorPosition() == answer) return true;
    }
    return false;
  });
  // The wait has run out when `found` is false, so the message carries the screen as it stands
  // then.
  if (found) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waiting for the prompt \"" << prompt.text
                                       << "\" with the cursor behind it; the screen:\n"
                                       << session.ScreenText();
}

// Types the answers to the first answers.size() prompts, each once its
// prompt stands.
::testing::AssertionResult AnswerPrompts(PtySession& session,
                                         const std::vector<std::string>& answers) {
  // `answers` may be shorter than the list of prompts; the dialogue is then left at the prompt
  // after the last answer, which the caller can wait for.
  for (size_t i = 0; i < answers.size(); ++i) {
    ::testing::AssertionResult shown = WaitForPrompt(session, static_cast<int>(i));
    // Returns at the first prompt that does not appear, so later answers are not typed into an
    // unexpected screen.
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
  return ::testing::AssertionFailure()
         << "after \"Q\" the editor " << ::testing::PrintToString(status);
}

class AppendTest : public EndToEndTest {
 protected:
  // Writes the menu file, opens it in the editor and opens the dialogue.
  std::unique_ptr<PtySession> StartAppend(const std::string& file_bytes) {
    WriteFileBytes(PathOf(kMenuFileName), file_bytes);
    auto session = OpenEditor(kMenuName);
    session->Send("I");
    return session;
  }

  // Reads the file anew at each call, so a test can look at it both while the editor runs and
  // after it has ended.
  std::string MenuBytes() const { return ReadFileBytes(PathOf(kMenuFileName)); }
};

// The dialogue, the confirmation and the save, screen by screen.
TEST_F(AppendTest, AsksFieldByFieldConfirmsAndSavesAsTheLastRecord) {
  const std::string before = EncodeRecords(kThreeRecords);
  auto session = StartAppend(before);
  std::vector<std::string> answers = kTypical.Answers();
  answers.pop_back();  // The MString is typed once its prompt has been seen.
  ASSERT_TRUE(AnswerPrompts(*session, answers));
  ASSERT_TRUE(WaitForPrompt(*session, 6));
  std::vector<std::string> dialogue = kTypical.DialogueRows(3);
  dialogue.push_back("");
  ASSERT_TRUE(RowsAre(*session, 0, dialogue));
  for (const int row : {0, 2, 4, 5, 7, 8, 10, 11}) {
    EXPECT_TRUE(RowInColor(*session, row, kLightBlue));
  }

  session->Send(kTypical.m_string + std::string(kEnter));
  ASSERT_TRUE(WaitForPrompt(*session, kQuestion));
  std::vector<std::string> confirmation = OptionRows(3, kTypicalRecord);
  confirmation.insert(confirmation.end(), {"", std::string(kPrompts[kQuestion].text)});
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

// A lone Esc answers once the terminal has sent nothing more, and saves; a
// key without a character saves by its 0, and its scan code is then the
// command loop's next key. Either way the screen that stands above the
// closing line shows record 0, not the typed option.
TEST_F(AppendTest, SavesOnALoneEscAndOnAKeyWithoutACharacterWhoseScanCodeRunsNext) {
  // clang-format off
  const struct {
    const char* name;
    std::string key;
    std::vector<FixtureRecord> file;  // The menu file at the end.
  } kCases[] = {
      {"Esc", "\x1b", {kFirst, kSecond, kThird, kTypicalRecord}},
      {"F10, whose 'D' then deletes record 0", std::string(kF10),
       {kSecond, kThird, kTypicalRecord}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = StartAppend(EncodeRecords(kThreeRecords));
    ASSERT_TRUE(TypeOption(*session, kTypical));
    session->Send(test.key);
    ASSERT_TRUE(session->WaitForText(kSavedLine));
    session->Send("Q");
    ASSERT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, test.file[0])));
    EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine(kMenuFileName));
    EXPECT_EQ(MenuBytes(), EncodeRecords(test.file));
  }
}

// "N" at the question saves nothing: the command screen shows option 0 again
// and the file is byte for byte as it was.
TEST_F(AppendTest, AnNAtTheQuestionKeepsTheFileAsItWas) {
  const std::string before = EncodeRecords(kThreeRecords);
  auto session = StartAppend(before);
  ASSERT_TRUE(TypeOption(*session, kTypical));
  session->Send("N");
  session->Send("Q");
  ASSERT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, kFirst)));
  EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine(kMenuFileName));
  EXPECT_EQ(MenuBytes(), before);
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
  // clang-format off
  const std::vector<std::string> echoes = {
      AnsweredRow(0, "Readthemessages"), AnsweredRow(1, "12"), "", "", "", AnsweredRow(5, "M1Q"),
      ""};
  // clang-format on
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

// A word that is not a number ends the run with status 106 and the run-time
// error line, the menu file as it was.
TEST_F(AppendTest, AWordThatIsNotANumberStopsWith106AndLeavesTheFile) {
  const std::string before = EncodeRecords(kThreeRecords);
  auto session = StartAppend(before);
  std::vector<std::string> answers = kTypical.Answers();
  answers.resize(3);
  answers.back() = "1.5";
  ASSERT_TRUE(AnswerPrompts(*session, answers));
  ASSERT_EQ(session->WaitForExit(), Exited(106));
  EXPECT_TRUE(WroteRuntimeError(*session, 106, CheckSite::kInsertYRead));
  EXPECT_EQ(MenuBytes(), before);
}

TEST_F(AppendTest, CtrlBackslashEndsTheRunAndLeavesTheFile) {
  // clang-format off
  const struct {
    const char* name;
    int answered;      // Prompts answered before the key.
    std::string keys;  // Typed at the next prompt, Ctrl-\ last.
  } kCases[] = {
      {"while the text is typed", 0, "Read the\x1c"},
      {"at the confirmation", kFieldCount, "\x1c"},
  };
  // clang-format on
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

}  // namespace
