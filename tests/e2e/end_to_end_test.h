// The fixture of every end-to-end test: a fresh temporary working directory,
// and the editor (or any program) started in it on its own pseudo-terminal.
#ifndef SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_
#define SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "services/failure/check_sites.h"
#include "support/editor_texts.h"
#include "support/menu_fixture.h"
#include "support/scoped_temporary_directory.h"
#include "support/scoped_tmpfs.h"
#include "support/terminal_colors.h"

// The command screen of an option whose lines each fit in one row: the rows
// that show the option (in light cyan), the first of the five menu lines (in
// blue), and the row under "(Q)uit", where the last message goes.
inline constexpr std::array<int, 8> kOptionRows = {0, 2, 3, 5, 6, 8, 9, 10};
inline constexpr int kFirstMenuRow = 12;
inline constexpr int kRowUnderMenu = 17;

// What --version of both programs says after the name and version line.
inline constexpr std::string_view kVersionNoticeLines =
    "Copyright (C) 2026 the swledit authors\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Keys as the terminal sends them.
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";     // 0, then ';'.
inline constexpr std::string_view kF10 = "\x1b[21~";  // 0, then 'D'.
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlC = "\x03";

// Whether this is a build with AddressSanitizer, whose own memory counts in
// a peak and which reserves more address space than a limit leaves.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
inline constexpr bool kSanitizedBuild = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The rows of a golden screen written as one raw string, one row a line.
std::vector<std::string> Lines(std::string_view text);

// `count` records that each show a text of their own, so the screen tells
// them apart, and differ in every field.
std::vector<FixtureRecord> DistinctRecords(int count);

// `text` with its full stops escaped, to stand in a regular expression for a
// file name.
std::string RegexEscaped(const std::string& text);

// The full path of the executable `name` in a directory of PATH, or empty.
std::string FindProgram(std::string_view name);

// Runs `argv` (argv[0] a path) to its end with no terminal and the standard
// streams on /dev/null; whether it exited with status 0. A program that
// goes on in the background (a FUSE file system) counts once it detaches.
bool RunQuietly(const std::vector<std::string>& argv);

// The options that run a program through the shell with `redirections` of
// its standard streams (">&-" closes standard output, ">/dev/full" ...).
PtyOptions Redirected(const std::string& redirections);

// The options that run a program in the tests' ISO-8859-1 locale, on a
// terminal that shows ISO-8859-1: the screen reads the program's bytes as
// Latin-1 characters.
PtyOptions InLatin1Locale();

// The options that start a program under `strace`, which follows its
// children, is quiet about their ends and takes `strace_options`.
// LeakSanitizer cannot work in a traced process: a sanitizer build leaves its
// leak check to the untraced runs.
PtyOptions TracedBy(const std::string& strace, const std::vector<std::string>& strace_options);

// Whether the screen's rows from `first_row` on read exactly `expected`.
::testing::AssertionResult RowsAre(const PtySession& session, int first_row,
                                   const std::vector<std::string>& expected);
// Whether every non-blank cell of the row has the PC foreground colour.
::testing::AssertionResult RowInColor(const PtySession& session, int row, int color);
// Whether the program's standard output is exactly that line.
::testing::AssertionResult WroteRuntimeError(const PtySession& session, int code, CheckSite site);

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;

  const std::filesystem::path& Directory() const { return directory_.path(); }
  std::filesystem::path PathOf(std::string_view file_name) const {
    return directory_.path() / file_name;
  }
  // Starts any program in the working directory (argv[0] is its path, or
  // options.wrapper runs it).
  std::unique_ptr<PtySession> StartProgram(std::vector<std::string> argv, PtyOptions options = {});
  // Starts the editor and waits for its file-name prompt.
  std::unique_ptr<PtySession> StartEditor(PtyOptions options = {});
  // Starts the editor, types the name and waits for the first command screen.
  std::unique_ptr<PtySession> OpenEditor(std::string_view typed_name, PtyOptions options = {});

 private:
  const ScopedTemporaryDirectory directory_{"swledit-e2e"};
};

#endif  // SWLEDIT_TESTS_E2E_END_TO_END_TEST_H_
