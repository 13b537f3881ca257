// The messages that stand for a pause before the next screen: the opening
// of the menu file, a saved option and a refused delete. Each stays on the
// screen for its whole pause, and keys typed meanwhile wait and act after it.
//
// The pause is checked as a lower bound, counted from the key that brings
// the message: the editor cannot show the message before it has that key,
// so the message cannot go before the pause has run from the key. A loaded
// machine can only make that time longer, never shorter.
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "end_to_end_test.h"
#include "support/append_dialogue.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline constexpr std::string_view kMenuName = "MENU";
inline constexpr std::string_view kMenuFileName = "MENU.SWL";

inline constexpr milliseconds kOpeningPause{500};
inline constexpr milliseconds kMessagePause{700};

const FixtureRecord kFirst = RecordSaying("First");
const FixtureRecord kSecond = RecordSaying("Second");
const FixtureRecord kTyped = {.x = 12,
                              .y = 7,
                              .option_text = "Typed",
                              .active_color = 14,
                              .inactive_color = 7,
                              .cmd_key = "T",
                              .m_string = "m"};
// The answers that type kTyped, all at once; the dialogue takes them in turn.
inline constexpr std::string_view kTypedAnswers = "Typed\r12\r7\r14\r7\rT\rm\r";

struct PausedMessage {
  const char* name;
  std::vector<FixtureRecord> file;  // Empty: there is no menu file yet.
  bool at_prompt;     // `key` is typed at the file-name prompt, not at a command screen.
  std::string reach;  // Typed at the first command screen: the way to `key`.
  std::string ready;  // Stands once `reach` has been taken in.
  std::string key;    // Brings the message.
  std::string message;
  milliseconds pause;
  std::string during;      // Typed as soon as the message shows.
  std::string after;       // What `during` brings, once the pause is over.
  std::string file_after;  // The menu file's bytes at the end of the run.
};

void PrintTo(const PausedMessage& message, std::ostream* out) { *out << message.name; }

class PauseTest : public EndToEndTest, public ::testing::WithParamInterface<PausedMessage> {};

TEST_P(PauseTest, TheMessageStandsForThePauseAndKeysTypedMeanwhileActAfterIt) {
  const PausedMessage& test = GetParam();
  if (!test.file.empty()) WriteMenuFile(PathOf(kMenuFileName), test.file);
  std::unique_ptr<PtySession> session;
  if (test.at_prompt) {
    session = StartEditor();
  } else {
    session = OpenEditor(kMenuName);
    session->Send(test.reach);
    ASSERT_TRUE(session->WaitForText(test.ready));
  }

  const Clock::time_point sent = Clock::now();
  session->Send(test.key);
  ASSERT_TRUE(session->WaitForText(test.message));
  session->Send(test.during);
  ASSERT_TRUE(session->WaitForScreen(
      [&](const PtySession& screen) { return screen.FindRow(test.message) < 0; }));
  const milliseconds shown = std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
  // A tenth of the pause spare, for how a sleep is counted, not for speed.
  EXPECT_GE(shown, test.pause * 9 / 10) << "the message went after " << shown.count() << " ms";

  // The key typed during the pause was neither lost nor taken by the pause.
  ASSERT_TRUE(session->WaitForText(test.after)) << session->ScreenText();
  if (session->FindRow(ClosingLine(kMenuFileName)) < 0) session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf(kMenuFileName)), test.file_after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Messages, PauseTest,
    ::testing::Values(
        PausedMessage{"FileFound", {kFirst, kSecond}, true, "", "", std::string(kMenuName) + "\r",
                      std::string(kFoundLine), kOpeningPause, "]", "\"Second\"",
                      EncodeRecords({kFirst, kSecond})},
        PausedMessage{"FileNotFound", {}, true, "", "", std::string(kMenuName) + "\r",
                      std::string(kNotFoundLine), kOpeningPause, "Q",
                      ClosingLine(kMenuFileName), DefaultRecordBytes()},
        PausedMessage{"OptionSaved", {kFirst, kSecond}, false, "I" + std::string(kTypedAnswers),
                      std::string(kPrompts[kQuestion].text), "Y", std::string(kSavedLine),
                      kMessagePause, "[", CommandRow(2), EncodeRecords({kFirst, kSecond, kTyped})},
        PausedMessage{"DeleteRefused", {kFirst}, false, "", std::string(kMenuLines.back()), "D",
                      std::string(kRefusalLine), kMessagePause, "Q",
                      ClosingLine(kMenuFileName), EncodeRecords({kFirst})}),
    [](const ::testing::TestParamInfo<PausedMessage>& param_info) {
      return std::string(param_info.param.name);
    });
// clang-format on

}  // namespace
