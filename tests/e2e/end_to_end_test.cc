/*
 * Builds the argument prefixes that put a program under a shell, a locale or strace, starts it on
 * a pseudo-terminal and judges what its screen and standard output show. Helpers that return
 * PtyOptions only describe a run; StartProgram adds the command and directory and creates the
 * session. OpenEditor builds on StartEditor, and StartEditor on StartProgram; the two editor
 * starters wait for the screen they promise, so a test's next keys meet a program that is ready.
 * Their waits are EXPECTs: a timeout marks the test failed but still returns the session.
 */
#include "end_to_end_test.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <utility>

#include "support/latin1_locale.h"

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Whatever follows the last newline is a row too, even when empty: "a\n" gives "a" and "", and
  // an empty text gives one empty row.
  lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<FixtureRecord> DistinctRecords(int count) {
  std::vector<FixtureRecord> records;
  for (int n = 0; n < count; ++n) {
    records.push_back({.x = static_cast<int16_t>(10 + n),
                       .y = static_cast<int16_t>(5 + n),
                       .option_text = "Option number " + std::to_string(n),
                       .active_color = static_cast<uint8_t>(n),
                       .inactive_color = 7,
                       .cmd_key = "C" + std::to_string(n),
                       .m_string = "string " + std::to_string(n)});
  }
  return records;
}

std::string RegexEscaped(const std::string& text) {
  std::string escaped;
  for (const char character : text) {
    if (character == '.') escaped += '\\';
    escaped += character;
  }
  return escaped;
}

// The program's path follows the script on sh's command line, so it arrives as $0 and its
// arguments as $@. The redirections are pasted in unquoted because the shell must parse them as
// syntax.
PtyOptions Redirected(const std::string& redirections) {
  PtyOptions options;
  // The shell sets up the streams, then becomes the program.
  options.wrapper = {FindProgram("sh"), "-c", "exec \"$0\" \"$@\" " + redirections};
  return options;
}

PtyOptions InLatin1Locale() {
  const std::string env = FindProgram("env");
  // GoogleTest's ASSERT macros need a void function, so a missing env is only recorded here.
  EXPECT_FALSE(env.empty());
  PtyOptions options;
  options.wrapper = {env, "LOCPATH=" + std::string(kTestLocalePath),
                     "LC_ALL=" + std::string(kLatin1Locale)};
  options.latin1 = true;
  return options;
}

std::string FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string candidate = directory + "/" + std::string(name);
    // The first match in PATH order wins; an unset PATH gives no directories and so the empty
    // result.
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool RunQuietly(const std::vector<std::string>& argv) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (int descriptor = 0; descriptor <= 2; ++descriptor) dup2(null, descriptor);
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    // _exit keeps the forked copy from running the test program's exit handlers or flushing its
    // buffered output a second time; 127 makes the parent return false.
    _exit(127);
  }
  int status = 0;
  // The test for child > 0 must come first: after a failed fork, waitpid(-1) would wait for any
  // child of the test program.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

PtyOptions TracedBy(const std::string& strace, const std::vector<std::string>& strace_options) {
  // The caller's sanitizer options are kept and detect_leaks=0 goes last, since a later setting
  // overrides an earlier one.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  PtyOptions options;
  options.wrapper = {strace, "-f", "-qq", "-E",
                     "ASAN_OPTIONS=" + std::string(asan_options != nullptr ? asan_options : "") +
                         ":detect_leaks=0"};
  options.wrapper.insert(options.wrapper.end(), strace_options.begin(), strace_options.end());
  // Ends strace's own options, so nothing in the program's command line is read as one.
  options.wrapper.push_back("--");
  return options;
}

::testing::AssertionResult RowsAre(const PtySession& session, int first_row,
                                   const std::vector<std::string>& expected) {
  // Rows below the expected ones are not looked at; an empty string demands an empty row.
  for (size_t i = 0; i < expected.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    if (session.RowText(row) != expected[i]) {
      return ::testing::AssertionFailure()
             << "row " << row << " reads \"" << session.RowText(row) << "\", expected \""
             << expected[i] << "\"; the screen:\n"
             << session.ScreenText();
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RowInColor(const PtySession& session, int row, int color) {
  const std::string text = session.RowText(row);
  // Without this, a row with no text would pass, having no character to compare.
  if (text.empty()) return ::testing::AssertionFailure() << "row " << row << " is empty";
  for (int column = 0; column < session.Columns(); ++column) {
    const int found = session.ForegroundAt(column, row);
    // Blank cells carry no visible colour; only written characters count.
    if (found != color && column < static_cast<int>(text.size()) && text[column] != ' ') {
      return ::testing::AssertionFailure()
             << "row " << row << " \"" << text << "\": column " << column << " has colour " << found
             << ", expected " << color;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WroteRuntimeError(const PtySession& session, int code, CheckSite site) {
  const std::string expected = RuntimeErrorLine(code, site);
  if (session.Stdout() == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "standard output: \"" << session.Stdout() << "\", expected \"" << expected << "\" ("
         << kCheckSites[static_cast<size_t>(site)].step << ")";
}

// With an empty path, PathOf would name files in the test program's current directory; a fatal
// failure here keeps the test body from running.
void EndToEndTest::SetUp() { ASSERT_FALSE(directory_.path().empty()); }

std::unique_ptr<PtySession> EndToEndTest::StartProgram(std::vector<std::string> argv,
                                                       PtyOptions options) {
  // Replaces any argv and working directory the caller set; the other options pass through.
  options.argv = std::move(argv);
  options.working_directory = Directory().string();
  return std::make_unique<PtySession>(options);
}

std::unique_ptr<PtySession> EndToEndTest::StartEditor(PtyOptions options) {
  auto session = StartProgram({SWLEDIT_BINARY_PATH}, std::move(options));
  // The prompt ends with a blank, which a row's text does not keep: the
  // cursor standing behind it shows it.
  const std::string shown_prompt(kPrompt.substr(0, kPrompt.size() - 1));
  EXPECT_TRUE(session->WaitForScreen([&](const PtySession& screen) {
    const int row = screen.FindRow(shown_prompt);
    return row >= 0 && screen.CursorPosition() == CursorPos{static_cast<int>(kPrompt.size()), row};
  })) << "waiting for the file-name prompt";
  return session;
}

std::unique_ptr<PtySession> EndToEndTest::OpenEditor(std::string_view typed_name,
                                                     PtyOptions options) {
  auto session = StartEditor(std::move(options));
  session->Send(std::string(typed_name) + std::string(kEnter));
  // Waits for the last command line, not the first, because tests read the rows above it straight
  // away.
  EXPECT_TRUE(session->WaitForText(kMenuLines.back()));
  return session;
}
