// The fixture of every end-to-end test: a fresh temporary working directory,
// and the editor (or any program) started in it on its own pseudo-terminal.
#ifndef SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_
#define SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menu_fixture.h"
#include "pty_session.h"

// What the editor writes, as the operator reads it.
inline constexpr std::string_view kTitleLine =
    "Glintrow Menu Selection Program (we suggest running from your GFiles directory)";
inline constexpr std::string_view kPrompt = "Filename to load [8 characters max] : ";
inline constexpr std::string_view kNotFoundLine = "File Not Found.  Opening New Glintrow Menu File.";
inline constexpr std::string_view kFoundLine = "File Found! Opening...";
inline constexpr std::string_view kDefaultOptionText = "Delete Me After Inserting another command!!";
inline const std::vector<std::string> kMenuLines = {
    "(I)nsert an option",
    "(D)elete CURRENT Item",
    "(]) Go FORWARD one item number",
    "([) Go BACKWARD one item number",
    "(Q)uit",
};

// Keys as the terminal sends them.
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlC = "\x03";

// PC palette numbers.
inline constexpr int kBlue = 1;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// The rows of a golden screen written as one raw string, one row a line.
std::vector<std::string> Lines(std::string_view text);

// The line that closes a run after "Q".
std::string ClosingLine(std::string_view file_name);

// Whether the screen's rows from `first_row` on read exactly `expected`.
::testing::AssertionResult RowsAre(const PtySession& session, int first_row,
                                   const std::vector<std::string>& expected);
// Whether every non-blank cell of the row has the PC foreground colour.
::testing::AssertionResult RowInColour(const PtySession& session, int row, int colour);

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& Directory() const { return directory_; }
  std::filesystem::path PathOf(std::string_view file_name) const { return directory_ / file_name; }
  // Starts any program in the working directory (argv[0] is its path).
  std::unique_ptr<PtySession> StartProgram(std::vector<std::string> argv, PtyOptions options = {});
  // Starts the editor and waits for its file-name prompt.
  std::unique_ptr<PtySession> StartEditor(PtyOptions options = {});
  // Starts the editor, types the name and waits for the first command screen.
  std::unique_ptr<PtySession> OpenEditor(std::string_view typed_name, PtyOptions options = {});

 private:
  std::filesystem::path directory_;
};

#endif  // SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_
