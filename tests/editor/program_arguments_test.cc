/*
 * Gives AnswerArguments lists of command-line words and checks the four things it hands back:
 * whether the editor runs, the exit status, and the texts for standard output and standard error.
 * A table compares all four for accepted and refused words. The other two tests look only at the
 * output text of the help and version answers, in more detail than the table does.
 */
#include "editor/program_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// The word stands between the quotes unchanged, so an empty one gives '' and "--help=all" is shown
// whole.
std::string Refusal(const std::string& argument) {
  return "swledit: unrecognised argument '" + argument + "'; try 'swledit --help'\n";
}

// Options match only as whole words in their exact case. With two words the refusal names the
// first that cannot be taken: "MENU --help" names MENU, but "--version --help" names --help, as
// nothing may follow an accepted option.
TEST(AnswerArguments, EachCommandLine) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<const char*> arguments;
    bool run_editor;
    int exit_status;
    ::testing::Matcher<const std::string&> standard_output;
    // Compared whole, unlike the output matcher, so a refusal must match up to its final newline.
    std::string standard_error;
  } kCases[] = {
      {"none", {}, true, 0, IsEmpty(), ""},
      {"help", {"--help"}, false, 0, StartsWith("Usage: swledit\n"), ""},
      {"version", {"--version"}, false, 0, StartsWith("swledit " SWLEDIT_VERSION "\n"), ""},
      {"a file name", {"MENU.SWL"}, false, 64, IsEmpty(), Refusal("MENU.SWL")},
      {"an unknown option", {"--bogus"}, false, 64, IsEmpty(), Refusal("--bogus")},
      {"a short option", {"-h"}, false, 64, IsEmpty(), Refusal("-h")},
      {"an abbreviation", {"--vers"}, false, 64, IsEmpty(), Refusal("--vers")},
      {"another case", {"--HELP"}, false, 64, IsEmpty(), Refusal("--HELP")},
      {"an option with a value", {"--help=all"}, false, 64, IsEmpty(), Refusal("--help=all")},
      {"an empty word", {""}, false, 64, IsEmpty(), Refusal("")},
      {"the end of options", {"--"}, false, 64, IsEmpty(), Refusal("--")},
      {"help with more after it", {"--help", "MENU"}, false, 64, IsEmpty(), Refusal("MENU")},
      {"version then help", {"--version", "--help"}, false, 64, IsEmpty(), Refusal("--help")},
      {"a name before help", {"MENU", "--help"}, false, 64, IsEmpty(), Refusal("MENU")},
  };
  // clang-format on
  for (const auto& test : kCases) {
    // A failed EXPECT does not stop the loop, so the trace tells which row it belongs to.
    SCOPED_TRACE(test.name);
    const ArgumentsAnswer answer = AnswerArguments(test.arguments);
    EXPECT_EQ(answer.run_editor, test.run_editor);
    EXPECT_EQ(answer.exit_status, test.exit_status);
    EXPECT_THAT(answer.standard_output, test.standard_output);
    EXPECT_EQ(answer.standard_error, test.standard_error);
  }
}

TEST(AnswerArguments, HelpTellsTheKeysTheExtensionAndTheManual) {
  const std::vector<const char*> help = {"--help"};
  const std::string usage = AnswerArguments(help).standard_output;
  EXPECT_THAT(
      usage, AllOf(HasSubstr("NAME.SWL"), HasSubstr("adds \".SWL\""), HasSubstr("12 characters"),
                   HasSubstr("\n  I or Page Up "), HasSubstr("\n  D or F10 "), HasSubstr("\n  ] "),
                   HasSubstr("\n  [ "), HasSubstr("\n  Q or Page Down "), HasSubstr("\n  Ctrl-\\ "),
                   HasSubstr("exit status 255"), HasSubstr("\n  --help "),
                   HasSubstr("\n  --version "), HasSubstr("man swledit")));
  // Every line fits the narrowest common terminal.
  std::istringstream lines(usage);
  // getline drops the newline, so the limit counts the text of the line alone.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  // The loop above reads the same lines with or without a last newline, so that needs its own
  // check.
  EXPECT_TRUE(usage.ends_with("\n"));
}

// The name and a dotted number, then the copyright, the licence and the
// absence of warranty, each on a line of its own.
TEST(AnswerArguments, VersionTellsTheNumberTheCopyrightTheLicenceAndNoWarranty) {
  const std::vector<const char*> version = {"--version"};
  EXPECT_THAT(AnswerArguments(version).standard_output,
              MatchesRegex("swledit [0-9]+\\.[0-9]+\\.[0-9]+\n"
                           "Copyright \\(C\\) [0-9]+ [^\n]+\n"
                           "License MIT: [^\n]+\n"
                           "This is free software: [^\n]+\n"
                           "There is NO WARRANTY, to the extent permitted by law\\.\n"));
}

}  // namespace
