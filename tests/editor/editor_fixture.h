// A working directory of its own, a menu file in it bound to the editor's
// state, and the console over an in-memory terminal.
#ifndef SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_
#define SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "support/console_testing.h"

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `options` as NAME.SWL, opens it as MenuFile at `position` with
  // CurrentOption holding that record, and opens the test console.
  void OpenMenu(const std::vector<MenuOption>& options, int position = 0,
                const std::string& keyboard = "");

  std::vector<uint8_t> FileBytes(const std::string& name) const;
  static MenuOption Option(int x, const std::string& text);

 private:
  std::string directory_;
  std::string previous_directory_;
};

#endif  // SWLEDIT_TESTS_EDITOR_EDITOR_FIXTURE_H_
