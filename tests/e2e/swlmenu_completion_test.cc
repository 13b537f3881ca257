// swlmenu's bash completion, run by bash as a completion runs it: the words
// typed so far, the candidates it offers for the last one.
#include <filesystem>
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

// Drives the completion script in a fresh bash for each case, with no interactive shell.
// Complete() hands the typed words to bash, which sets the variables that completion functions
// read, calls _swlmenu and prints COMPREPLY a line each. The test fills the working directory
// first, since file candidates come from what is there.
class SwlmenuCompletion : public SwlmenuTest {
 protected:
  // The candidates for the last of `words` (the command line typed so far,
  // "swlmenu" first), sorted, as bash sets them.
  std::vector<std::string> Complete(const std::vector<std::string>& words) {
    // After -c and its script, bash takes the next word as $0 and the rest as "$@", so the
    // completion's path must come before the typed words, which keep their spaces unquoted.
    // COMP_CWORD counts from 0: "swlmenu ex" gives $# 2 and index 1.
    std::vector<std::string> argv = {
        FindProgram("bash"),
        "--norc",
        "--noprofile",
        "-c",
        "source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _swlmenu && "
        "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort",
        SWLMENU_COMPLETION_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    const ProgramRun run = Run(argv);
    EXPECT_EQ(run.status, Exited(0)) << run.error;
    EXPECT_EQ(run.error, "");
    std::vector<std::string> candidates = Lines(run.out);
    // With no candidates printf still prints one empty line, which must go for the result to equal
    // {}.
    std::erase(candidates, "");
    return candidates;
  }
};

TEST_F(SwlmenuCompletion, OffersCommandsOptionsAndTheFilesEachCommandTakes) {
  // Completion goes by name, so empty files do; notes.txt is there to be left out of each row.
  for (const char* name : {"MAIN.SWL", "Two words.SWL", "old.swl", "menu.json", "notes.txt"}) {
    WriteFileBytes(PathOf(name), "");
  }
  std::filesystem::create_directory(PathOf("menus"));
  using Words = std::vector<std::string>;
  // clang-format off
  const struct {
    Words words;
    // In the byte order of LC_ALL=C: "--help" before "-h", capitals before small letters.
    Words candidates;
  } kCases[] = {
      {{"swlmenu", ""},
       {"--help", "--version", "-h", "check", "edit", "export", "import", "new", "preview", "set",
        "show"}},
      {{"swlmenu", "ex"}, {"export"}},
      {{"swlmenu", "check", "-"},
       {"--case-sensitive", "--help", "--origin", "--quiet", "-h", "-q"}},
      {{"swlmenu", "show", "--"}, {"--diff", "--help"}},
      {{"swlmenu", "export", "-"}, {"--help", "-h"}},
      {{"swlmenu", "check", "--origin", ""}, {"0", "1"}},
      {{"swlmenu", "preview", "--"}, {"--active", "--help", "--html", "--origin", "--svg"}},
      {{"swlmenu", "preview", "--active", ""}, {}},
      {{"swlmenu", "preview", "--active", "3", "M"}, {"MAIN.SWL"}},
      {{"swlmenu", "show", ""}, {"MAIN.SWL", "Two words.SWL", "menus", "old.swl"}},
      {{"swlmenu", "check", "-q", "--origin", "1", "T"}, {"Two words.SWL"}},
      {{"swlmenu", "import", ""}, {"menu.json", "menus"}},
      {{"swlmenu", "import", "menu.json", ""}, {"MAIN.SWL", "Two words.SWL", "menus", "old.swl"}},
      {{"swlmenu", "edit", ""}, {"MAIN.SWL", "Two words.SWL", "menus", "old.swl"}},
      {{"swlmenu", "new", "M"}, {"MAIN.SWL"}},
      {{"swlmenu", "set", "M"}, {"MAIN.SWL"}},
      {{"swlmenu", "set", "MAIN.SWL", ""}, {}},
      {{"swlmenu", "set", "MAIN.SWL", "3", "c"}, {"cmd_key="}},
      {{"swlmenu", "set", "MAIN.SWL", "3", "x=1", "i"}, {"inactive_color="}},
      {{"swlmenu", "list", ""}, {}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.words));
    EXPECT_EQ(Complete(test.words), test.candidates);
  }
}

}  // namespace
