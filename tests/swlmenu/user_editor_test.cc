// Which editor swlmenu edit starts, and with what words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swlmenu/user_editor.h"

namespace {

using Words = std::vector<std::string>;

// Each row goes through EditorCommand with the same path, and the whole word list is compared, so
// a missing, extra or reordered word fails. Expected lists hold the editor's own words, then +line
// where it applies, then the path.
TEST(EditorCommand, TakesVisualThenEditorThenViAsWordsAndTheLineWhereTheEditorTakesIt) {
  // clang-format off
  const struct {
    const char* name;
    // Null stands for an unset variable; an empty or blank value must fall through to the next
    // choice in the same way.
    const char* visual;
    const char* editor;
    // Zero means no line is requested, so no +0 may appear, while 15 with vi gives +15.
    size_t line;
    Words command;
  } kCases[] = {
      {"neither set", nullptr, nullptr, 0, {"vi", "/t/M.json"}},
      {"VISUAL before EDITOR", "nano", "emacs", 0, {"nano", "/t/M.json"}},
      {"EDITOR where VISUAL is unset", nullptr, "emacs -nw", 0, {"emacs", "-nw", "/t/M.json"}},
      {"EDITOR where VISUAL is blanks", " \t", "ed", 0, {"ed", "/t/M.json"}},
      {"vi where both are empty", "", "", 0, {"vi", "/t/M.json"}},
      {"words split at runs of blanks", "  code \t --wait  ", nullptr, 0,
       {"code", "--wait", "/t/M.json"}},
      {"no shell: quotes and $ are plain", "my'ed $HOME", nullptr, 0,
       {"my'ed", "$HOME", "/t/M.json"}},
      {"the line for vi", nullptr, nullptr, 15, {"vi", "+15", "/t/M.json"}},
      {"the line for an editor by its path", "/usr/bin/nvim -u NONE", nullptr, 3,
       {"/usr/bin/nvim", "-u", "NONE", "+3", "/t/M.json"}},
      {"the line for emacs", "emacs -nw", nullptr, 7, {"emacs", "-nw", "+7", "/t/M.json"}},
      {"no line for an editor not known to take it", "code --wait", nullptr, 7,
       {"code", "--wait", "/t/M.json"}},
      {"no line for an editor whose name only ends like one", "/opt/xvi", nullptr, 7,
       {"/opt/xvi", "/t/M.json"}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row each failure
    // came from.
    SCOPED_TRACE(test.name);
    EXPECT_EQ(EditorCommand(test.visual, test.editor, "/t/M.json", test.line), test.command);
  }
}

}  // namespace
