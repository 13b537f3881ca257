// swlmenu's command line end to end: help, version, and what it refuses.
#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs swlmenu as a program, one command line at a time, and checks its exit status, standard
// output and standard error. Text that was asked for must come on standard output with status 0,
// while a refusal must leave standard output empty and give its reason on standard error. The last
// two tests go through tables, one run a row, and end by listing the working directory to show
// that no run made a file there.
class SwlmenuCommandLine : public SwlmenuTest {};

TEST_F(SwlmenuCommandLine, TellsItsCommandsAndVersion) {
  for (const char* help_option : {"--help", "-h"}) {
    SCOPED_TRACE(help_option);
    const ProgramRun help = Swlmenu({help_option});
    EXPECT_EQ(help.status, Exited(0));
    EXPECT_THAT(help.out, StartsWith("Usage: swlmenu COMMAND [OPTION]... FILE...\n"));
    EXPECT_THAT(help.out, HasSubstr("git config diff.swl.textconv \"swlmenu show --diff\"\n"));
    EXPECT_EQ(help.error, "");
  }
  // Compares status, output and error in one go, so a stray line on either stream fails.
  // SWLMENU_VERSION has to be a string literal, as it is joined to its neighbours before the +
  // applies.
  EXPECT_EQ(Swlmenu({"--version"}),
            (ProgramRun{Exited(0),
                        "swlmenu " SWLMENU_VERSION "\n" + std::string(kVersionNoticeLines), ""}));
}

// Each command tells its usage and options, wherever --help or -h stands
// among its words, and does nothing else: no file is read or made.
TEST_F(SwlmenuCommandLine, TellsEachCommandsUsageAndOptions) {
  // clang-format off
  const struct {
    // The NONE files do not exist, so a command that opened them before it saw the help option
    // would fail as "show NONE.SWL" does below, with status 2.
    std::vector<std::string> arguments;
    std::string usage;
    // Beginnings of option lines, indentation included; the space at the end keeps a longer option
    // name from matching. A row may list just some of a command's options, as "-qh" does.
    std::vector<std::string> options;
  } kCases[] = {
      {{"show", "--help"}, "swlmenu show [OPTION]... FILE.SWL", {"      --diff ", "  -h, --help "}},
      {{"export", "-h"}, "swlmenu export [OPTION]... FILE.SWL", {"  -h, --help "}},
      {{"import", "NONE.json", "--help", "NEW.SWL"},
       "swlmenu import [OPTION]... FILE.json FILE.SWL",
       {"  -h, --help "}},
      {{"check", "NONE.SWL", "-h"},
       "swlmenu check [OPTION]... FILE.SWL",
       {"  -q, --quiet ", "      --origin N ", "      --case-sensitive ", "  -h, --help "}},
      {{"check", "-qh"}, "swlmenu check [OPTION]... FILE.SWL", {"  -q, --quiet "}},
      {{"edit", "--help", "NONE.SWL"}, "swlmenu edit [OPTION]... FILE.SWL", {"  -h, --help "}},
      {{"new", "-h"}, "swlmenu new [OPTION]... FILE.SWL", {"  -h, --help "}},
      {{"set", "NONE.SWL", "0", "x=1", "--help"}, "swlmenu set [OPTION]... FILE.SWL N FIELD=VALUE...",
       {"  -h, --help "}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    const ProgramRun run = Swlmenu(test.arguments);
    EXPECT_EQ(run.status, Exited(0));
    EXPECT_THAT(run.out, StartsWith("Usage: " + test.usage + "\n"));
    // The newline in front ties each option to the start of a line, so its indentation must match
    // exactly.
    for (const std::string& option : test.options) EXPECT_THAT(run.out, HasSubstr("\n" + option));
    EXPECT_EQ(run.error, "");
  }
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{});
}

TEST_F(SwlmenuCommandLine, RefusesWhatItCannotRun) {
  // A real menu, so that rows naming MENU.SWL are refused for their words and not for a missing
  // file.
  WriteMenuFile(PathOf("MENU.SWL"), DistinctRecords(1));
  // PATH_MAX counts the closing NUL: where it is 4096, the longest path is 4095 bytes and this one
  // has 4100. The message quotes its first 40 bytes.
  const std::string too_long = std::string(PATH_MAX, 'n') + ".SWL";
  // clang-format off
  const struct {
    std::vector<std::string> arguments;
    // 64 is for a command line that is wrong in itself, the overlong path included; 2, 3 and 5
    // need a look at the file system. "export -- -h" gets 2 because "--" ends the options, which
    // makes "-h" a file name.
    int status;
    std::string message;
  } kCases[] = {
      {{}, 64, "no command; swlmenu --help tells the commands"},
      {{"list", "MENU.SWL"}, 64, "no command is named \"list\"; swlmenu --help tells the commands"},
      {{"--help", "show"}, 64, "no command is named \"--help\"; swlmenu --help tells the commands"},
      {{"show"},
       64,
       "usage: swlmenu show [OPTION]... FILE.SWL; swlmenu show --help tells the options"},
      {{"export", "MENU.SWL", "more"},
       64,
       "usage: swlmenu export [OPTION]... FILE.SWL; swlmenu export --help tells the options"},
      {{"import", "menu.json"},
       64,
       "usage: swlmenu import [OPTION]... FILE.json FILE.SWL; swlmenu import --help tells the "
       "options"},
      {{"check", "--quite", "MENU.SWL"},
       64,
       "no option --quite; swlmenu check --help tells the options"},
      {{"check", "-qx", "MENU.SWL"}, 64, "no option -x; swlmenu check --help tells the options"},
      {{"check", "--quiet=yes", "MENU.SWL"},
       64,
       "--quiet takes no value; swlmenu check --help tells the options"},
      {{"check", "MENU.SWL", "--origin"},
       64,
       "--origin needs a value; swlmenu check --help tells the options"},
      {{"check", "--origin", "2", "MENU.SWL"},
       64,
       "--origin takes 0 or 1, not \"2\"; swlmenu check --help tells the options"},
      {{"check", "--origin=1x", "MENU.SWL"},
       64,
       "--origin takes 0 or 1, not \"1x\"; swlmenu check --help tells the options"},
      {{"export", "--quiet", "MENU.SWL"},
       64,
       "no option --quiet; swlmenu export --help tells the options"},
      {{"show", too_long}, 64, std::string(40, 'n') + "...: a path has at most 4095 bytes"},
      {{"export", "--", "-h"}, 2, "-h: no such file"},
      {{"show", "NONE.SWL"}, 2, "NONE.SWL: no such file"},
      {{"export", "none/MENU.SWL"}, 3, "none/MENU.SWL: no such directory on the way to it"},
      {{"check", "."},
       5,
       ".: is not a plain file (a device, a pipe or a directory); left as it is"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    EXPECT_EQ(Swlmenu(test.arguments),
              (ProgramRun{Exited(test.status), "", "swlmenu: " + test.message + "\n"}));
  }
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"MENU.SWL"});
}

}  // namespace
