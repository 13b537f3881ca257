// A working directory of its own, a menu file in it bound to the editor's
// state, and the console over an in-memory terminal.
#ifndef SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_
#define SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/failure/check_sites.h"
#include "support/console_testing.h"
#include "support/scoped_temporary_directory.h"

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `options` as NAME.SWL and opens it as OpenMenuBytes does.
  void OpenMenu(const std::vector<MenuOption>& options, int position = 0,
                const std::string& keyboard = "");
  // Writes `bytes` as the menu file `name`, opens it as the editor does, as
  // MenuFile at `position` with CurrentOption holding that record, and opens
  // the test console with `keyboard` typed.
  void OpenMenuBytes(const std::vector<uint8_t>& bytes, int position,
                     const std::string& name = "NAME.SWL", const std::string& keyboard = "");

  static MenuOption Option(int x, const std::string& text);

  // The text of `count` rows of the test console's screen from `first_row`.
  static std::vector<std::string> ScreenRows(int first_row, int count);

  // Runs `run` up to the key wait where the keyboard script runs out and
  // returns the screen there: each row in use after the colour of its first
  // cell ("-" for an empty row), a colour that changes within the row as
  // "{N}" before its cell, then the cursor. A run that returns before fails
  // the test.
  static std::string ScreenAtTheKeyWait(const std::function<void()>& run);

  // Runs `run` in a child of this process, which has to end through the
  // run-time error stop with `code` at `site`, writing exactly `reason` on
  // standard error.
  static void ExpectStopAt(const std::function<void()>& run, int code, CheckSite site,
                           const std::string& reason = "");

 private:
  std::string previous_directory_;
  // The working directory while the test runs.
  const ScopedTemporaryDirectory directory_{"swledit-editor"};
};

#endif  // SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_
