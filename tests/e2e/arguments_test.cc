// Command-line arguments: --help and --version answer on standard output,
// and fail where it cannot take the answer; anything else is refused on
// standard error; none of them needs or touches a terminal, and none makes a
// file.
#include <gmock/gmock.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "end_to_end_test.h"
#include "pty_session.h"

namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The arguments leave out the program's own path, which the test puts in front. Standard output is
// a matcher so that the help text can be checked in parts, while standard error must match to the
// last byte.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
  int exit_status;
  ::testing::Matcher<const std::string&> standard_output;
  std::string standard_error;
};

// googletest calls this when it prints a parameter, so a failure shows the case's name.
void PrintTo(const ArgumentsCase& test, std::ostream* out) { *out << test.name; }

std::string Refusal(const std::string& argument) {
  return "swledit: unrecognised argument '" + argument + "'; try 'swledit --help'\n";
}

// clang-format off
const ArgumentsCase kArgumentsCases[] = {
    {"Help", {"--help"}, 0,
     AllOf(StartsWith("Usage: swledit\n"), HasSubstr(".SWL"), HasSubstr("man swledit"),
           EndsWith("\n")),
     ""},
    {"Version", {"--version"}, 0,
     "swledit " SWLEDIT_VERSION "\n" + std::string(kVersionNoticeLines), ""},
    {"UnknownOption", {"--bogus"}, 64, IsEmpty(), Refusal("--bogus")},
    {"FileName", {"MENU.SWL"}, 64, IsEmpty(), Refusal("MENU.SWL")},
    {"HelpWithMoreAfterIt", {"--help", "MENU"}, 64, IsEmpty(), Refusal("MENU")},
};
// clang-format on

// Each case run with no terminal at all, and on a terminal that it leaves
// alone.
class ArgumentsTest : public EndToEndTest,
                      public ::testing::WithParamInterface<std::tuple<ArgumentsCase, bool>> {};

TEST_P(ArgumentsTest, AnswersOnTheStandardStreamsAndMakesNothing) {
  const auto& [test, on_a_terminal] = GetParam();
  std::vector<std::string> argv = {SWLEDIT_BINARY_PATH};
  argv.insert(argv.end(), test.arguments.begin(), test.arguments.end());
  PtyOptions options;
  options.attach_terminal = on_a_terminal;
  auto session = StartProgram(argv, options);
  // Waiting first means the checks below see a finished run.
  EXPECT_EQ(session->WaitForExit(), Exited(test.exit_status));
  EXPECT_THAT(session->Stdout(), test.standard_output);
  EXPECT_EQ(session->Stderr(), test.standard_error);
  EXPECT_EQ(session->Transcript(), "");
  // Terminal modes can change without a byte being written, which the empty transcript would not
  // show.
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  EXPECT_TRUE(std::filesystem::is_empty(Directory()));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsTest,
    ::testing::Combine(::testing::ValuesIn(kArgumentsCases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ArgumentsCase, bool>>& param_info) {
      return std::string(std::get<0>(param_info.param).name) +
             (std::get<1>(param_info.param) ? "_OnATerminal" : "_WithoutATerminal");
    });

using Arguments = EndToEndTest;

// An answer of either program that cannot reach standard output, closed or
// full, is a failure: a line on standard error and status 1.
TEST_F(Arguments, AnAnswerThatCannotBeWrittenFails) {
  // clang-format off
  const struct {
    const char* program;
    const char* redirection;
    std::string message;
  } kCases[] = {
      {SWLEDIT_BINARY_PATH, ">&-",
       "swledit: standard output: closed when the program started; the answer is lost\n"},
      {SWLEDIT_BINARY_PATH, ">/dev/full",
       "swledit: standard output: No space left on device; the answer is lost\n"},
      {SWLMENU_BINARY_PATH, ">&-",
       "swlmenu: standard output: closed when the program started; the answer is lost\n"},
      {SWLMENU_BINARY_PATH, ">/dev/full",
       "swlmenu: standard output: No space left on device; the answer is lost\n"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    for (const std::string argument : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(test.program) + " " + argument + " " + test.redirection);
      auto session = StartProgram({test.program, argument}, Redirected(test.redirection));
      EXPECT_EQ(session->WaitForExit(), Exited(1));
      EXPECT_EQ(session->Stdout(), "");
      EXPECT_EQ(session->Stderr(), test.message);
      EXPECT_EQ(session->Transcript(), "");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(Directory()));
}

}  // namespace
