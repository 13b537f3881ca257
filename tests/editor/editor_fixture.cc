/*
 * Gives each test a scratch working directory, the editor's global menu state bound to a file
 * there, and an in-memory console. A test opens its menu once SetUp has changed directory, since
 * file names are relative; OpenMenu encodes options and hands the bytes to OpenMenuBytes. Two
 * helpers then judge a run: one renders the screen where the keys run out, the other expects a
 * child process to end with a given code and output. TearDown unbinds the shared state, so the
 * next test starts afresh.
 */
#include "editor_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "services/failure/io_error.h"
#include "services/failure/run_time_error_stop.h"
#include "services/record_files/record_file.h"
#include "support/console_testing.h"
#include "support/editor_texts.h"
#include "support/file_helpers.h"
#include "support/menu_fixture.h"

namespace {

inline constexpr const char* kStdoutFile = "stdout.txt";

// `screen` as ScreenAtTheKeyWait tells.
std::string ScreenText(const ScreenModel& screen) {
  std::string text;
  // Rows below the cursor are left out, so text there goes unnoticed.
  for (int row = 0; row <= screen.CursorRow(); ++row) {
    const std::string row_text = screen.RowText(row);
    if (row_text.empty()) {
      text += "-\n";
      continue;
    }
    int color = screen.At(0, row).Foreground();
    text += std::to_string(color) + " ";
    for (size_t column = 0; column < row_text.size(); ++column) {
      const Cell& cell = screen.At(static_cast<int>(column), row);
      // A space shows no foreground, so its colour is ignored: "A B" with colours 7, 2 and 14
      // gives "7 A {14}B".
      if (cell.character != ' ' && cell.Foreground() != color) {
        color = cell.Foreground();
        text += "{" + std::to_string(color) + "}";
      }
      text += row_text[column];
    }
    text += "\n";
  }
  return text + "cursor " + std::to_string(screen.CursorColumn()) + "," +
         std::to_string(screen.CursorRow()) + "\n";
}

}  // namespace

void EditorTest::SetUp() {
  char buffer[PATH_MAX];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  previous_directory_ = buffer;
  ASSERT_FALSE(directory_.path().empty());
  ASSERT_EQ(chdir(directory_.path().c_str()), 0);
  // An error still pending from earlier would otherwise fail this test's first check.
  TakeIoError();
}

void EditorTest::TearDown() {
  // Binding anew closes the file and gives up a claim on it.
  AssignFileName(MenuFile, "");
  MenuFile = RecordFile{};
  TakeIoError();
  // A run left at a key wait names no scratch file for a later stop.
  RemoveAtStop(-1, nullptr);
  // Leaves the scratch directory before directory_ is destroyed along with the fixture.
  ASSERT_EQ(chdir(previous_directory_.c_str()), 0);
}

void EditorTest::OpenMenu(const std::vector<MenuOption>& options, int position,
                          const std::string& keyboard) {
  std::vector<uint8_t> bytes;
  for (const MenuOption& option : options) {
    std::array<uint8_t, kMenuOptionSize> record;
    EncodeMenuOption(option, record);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  OpenMenuBytes(bytes, position, "NAME.SWL", keyboard);
}

void EditorTest::OpenMenuBytes(const std::vector<uint8_t>& bytes, int position,
                               const std::string& name, const std::string& keyboard) {
  WriteBytes(name, bytes);
  FileName.Assign(name);
  AssignFileName(MenuFile, name);
  OpenRecordFile(MenuFile, kMenuOptionSize);
  SeekRecord(MenuFile, position);
  ReadMenuOption(MenuFile, CurrentOption);
  // The read moved on to the next record; the editor's rule is that the file stands at the record
  // CurrentOption holds.
  SeekRecord(MenuFile, position);
  // One check covers every step above. A failure returns from this helper only, so the test body
  // still runs on, without a new console.
  ASSERT_EQ(PendingIoError(), 0);
  OpenTestConsole(80, 25, keyboard);
}

MenuOption EditorTest::Option(int x, const std::string& text) {
  MenuOption option;
  // X has 16 bits, so callers keep x at 32767 or below to get the same number back.
  option.X = static_cast<int16_t>(x);
  option.OptionText.Assign(text);
  return option;
}

std::vector<std::string> EditorTest::ScreenRows(int first_row, int count) {
  std::vector<std::string> rows;
  for (int row = first_row; row < first_row + count; ++row) {
    rows.push_back(ConsoleScreen().RowText(row));
  }
  return rows;
}

std::string EditorTest::ScreenAtTheKeyWait(const std::function<void()>& run) {
  if (!RunUntilTheKeysRunOut(run)) {
    ADD_FAILURE() << "the run returned before its keys ran out";
    return "";
  }
  return ScreenText(ConsoleScreen());
}

void EditorTest::ExpectStopAt(const std::function<void()>& run, int code, CheckSite site,
                              const std::string& reason) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // The death test captures standard error alone, so standard output goes to a file the parent
  // reads afterwards. Eq compares the whole text, where a plain string would be taken as a
  // pattern.
  EXPECT_EXIT(
      {
        dup2(open(kStdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        run();
      },
      testing::ExitedWithCode(code), testing::Eq(reason));
  // The file goes, so that what a test finds in the directory is the run's.
  const std::string out = ReadFileBytes(kStdoutFile);
  unlink(kStdoutFile);
  // Several sites can share an exit code; the printed line tells them apart.
  EXPECT_EQ(out, RuntimeErrorLine(code, site))
      << "expected the stop at \"" << kCheckSites[static_cast<size_t>(site)].step << "\"";
}
