// Menu files under git, end to end: with swlmenu show as the textconv of
// *.SWL, a field that the editor changed is one changed line in git diff.
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "option_screen.h"
#include "swlmenu_run.h"

namespace {

class SwlmenuGit : public SwlmenuTest {
 protected:
  // Runs git in the working directory with no settings but the
  // repository's own.
  ProgramRun Git(std::vector<std::string> arguments) {
    PtyOptions options;
    options.wrapper = {FindProgram("env"), "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null",
                       git_};
    return Run(std::move(arguments), options);
  }

  std::string git_ = FindProgram("git");
};

// The lines that a diff takes away and adds, its file headers left out.
std::vector<std::string> ChangedLines(const std::string& diff) {
  std::vector<std::string> changed;
  for (const std::string& line : Lines(diff)) {
    if (line.starts_with("---") || line.starts_with("+++")) continue;
    if (line.starts_with("-") || line.starts_with("+")) changed.push_back(line);
  }
  return changed;
}

// The operator changes the text of the last option the editor's way: a new
// option with the new text, then the old one deleted.
TEST_F(SwlmenuGit, ShowsAFieldTheEditorChangedAsOneChangedLine) {
  if (git_.empty()) GTEST_SKIP() << "git is not installed";
  ASSERT_EQ(Git({"init", "-q"}).status, Exited(0));
  WriteFileBytes(PathOf(".gitattributes"), "*.SWL diff=swl\n");
  ASSERT_EQ(Git({"config", "diff.swl.textconv", "'" SWLMENU_BINARY_PATH "' show"}).status,
            Exited(0));
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("MAIN.SWL"), records);
  ASSERT_EQ(Git({"add", "."}).status, Exited(0));
  ASSERT_EQ(Git({"-c", "user.name=Operator", "-c", "user.email=operator@example.com", "commit",
                 "-q", "-m", "The main menu"})
                .status,
            Exited(0));

  FixtureRecord changed = records[1];
  changed.option_text = "Changed option";
  auto editor = OpenEditor("MAIN");
  editor->Send("I");
  editor->Send("Changed option\r11\r6\r1\r7\rC1\rstring 1\rY");
  ASSERT_TRUE(editor->WaitForText("New Option Saved!"));
  ASSERT_TRUE(WaitForOption(*editor, 0, records[0]));
  editor->Send("]");
  ASSERT_TRUE(WaitForOption(*editor, 1, records[1]));
  editor->Send("D");
  ASSERT_TRUE(WaitForOption(*editor, 0, records[0]));
  editor->Send("Q");
  ASSERT_EQ(editor->WaitForExit(), Exited(0));
  ASSERT_EQ(ReadFileBytes(PathOf("MAIN.SWL")), EncodeRecords({records[0], changed}));

  const ProgramRun diff = Git({"diff"});
  EXPECT_EQ(diff.status, Exited(0)) << diff.error;
  EXPECT_EQ(ChangedLines(diff.out),
            (std::vector<std::string>{"-Option says...                : \"Option number 1\"",
                                      "+Option says...                : \"Changed option\""}))
      << diff.out;
}

}  // namespace
