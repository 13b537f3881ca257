// swlmenu's command line end to end: help, version, and what it refuses.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class SwlmenuCommandLine : public SwlmenuTest {};

TEST_F(SwlmenuCommandLine, TellsItsCommandsAndVersion) {
  const ProgramRun help = Swlmenu({"--help"});
  EXPECT_EQ(help.status, Exited(0));
  EXPECT_THAT(help.out, StartsWith("Usage: swlmenu COMMAND FILE...\n"));
  EXPECT_THAT(help.out, HasSubstr("git config diff.swl.textconv \"swlmenu show\"\n"));
  EXPECT_EQ(help.error, "");
  EXPECT_EQ(Swlmenu({"--version"}),
            (ProgramRun{Exited(0),
                        "swlmenu " SWLMENU_VERSION "\n" + std::string(kVersionNoticeLines),
                        ""}));
}


TEST_F(SwlmenuCommandLine, RefusesWhatItCannotRun) {
  WriteMenuFile(PathOf("MENU.SWL"), DistinctRecords(1));
  const std::string long_name = std::string(76, 'n') + ".SWL";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } kCases[] = {
      {{}, 64, "no command; swlmenu --help tells the commands"},
      {{"list", "MENU.SWL"}, 64, "no command is named \"list\"; swlmenu --help tells the commands"},
      {{"show"}, 64, "usage: swlmenu show FILE.SWL; swlmenu --help tells the commands"},
      {{"export", "MENU.SWL", "more"},
       64,
       "usage: swlmenu export FILE.SWL; swlmenu --help tells the commands"},
      {{"import", "menu.json"},
       64,
       "usage: swlmenu import FILE.json FILE.SWL; swlmenu --help tells the commands"},
      {{"show", long_name},
       64,
       std::string(40, 'n') + "...: a menu file's name has at most 79 bytes; run swlmenu in its "
                              "directory"},
      {{"show", "NONE.SWL"}, 2, "NONE.SWL: no such file"},
      {{"export", "none/MENU.SWL"}, 3, "none/MENU.SWL: no such directory on the way to it"},
      {{"check", "."},
       5,
       ".: is not a plain file (a device, a pipe or a directory); left as it is"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    EXPECT_EQ(Swlmenu(test.arguments),
              (ProgramRun{Exited(test.status), "", "swlmenu: " + test.message + "\n"}));
  }
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"MENU.SWL"});
}

}  // namespace
