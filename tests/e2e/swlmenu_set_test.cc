// swlmenu new and set end to end: a new menu of the default option, and
// fields of one option changed in one replacement, each value checked as
// import checks it. A refusal leaves the menu byte for byte as it was.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

using ::testing::HasSubstr;

class SwlmenuSet : public SwlmenuTest {
 protected:
  void SetUp() override {
    SwlmenuTest::SetUp();
    records_ = DistinctRecords(3);
    WriteMenuFile(PathOf("MENU.SWL"), records_);
  }
  std::vector<FixtureRecord> records_;
};

TEST_F(SwlmenuSet, NewMakesAMenuOfTheDefaultOptionAndRefusesANameThatIsTaken) {
  EXPECT_EQ(Swlmenu({"new", "NEW.SWL"}), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("NEW.SWL")), DefaultRecordBytes());
  std::filesystem::create_symlink("NOWHERE.SWL", PathOf("LINK.SWL"));
  const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
  for (const char* taken : {"MENU.SWL", "LINK.SWL"}) {
    SCOPED_TRACE(taken);
    const ProgramRun run = Swlmenu({"new", taken});
    EXPECT_EQ(run.status, Exited(5));
    EXPECT_THAT(run.error, HasSubstr(taken));
  }
  EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before);
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("LINK.SWL")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("NOWHERE.SWL")));
  EXPECT_EQ(DirectoryNames(Directory()),
            (std::vector<std::string>{"LINK.SWL", "MENU.SWL", "NEW.SWL"}));
}

// Every field by its name; a shorter string leaves zeros after it, as a
// record that only the editor wrote has them; the other options stay.
TEST_F(SwlmenuSet, ChangesTheFieldsOfOneOptionInOneStep) {
  EXPECT_EQ(Swlmenu({"set", "MENU.SWL", "1", "x=-1", "y=300", "text=Ch\u2552ss", "active_color=255",
                     "inactive_color=0", "cmd_key=G", "mstring="}),
            (ProgramRun{Exited(0), "", ""}));
  records_[1] = {.x = -1,
                 .y = 300,
                 .option_text = "Ch\xD5ss",
                 .active_color = 255,
                 .inactive_color = 0,
                 .cmd_key = "G",
                 .m_string = ""};
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"MENU.SWL"}));
}

TEST_F(SwlmenuSet, RefusesWhatImportWouldAndChangesNothing) {
  // clang-format off
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string error;  // After "swlmenu: ".
  } kCases[] = {
      {{"set", "MENU.SWL", "0", "x=32768"}, 65, "x=32768: option 0, x: 32768 is outside -32768..32767"},
      {{"set", "MENU.SWL", "0", "y=1.5"}, 65,
       "y=1.5: option 0, y: must be a whole number in -32768..32767, not \"1.5\""},
      {{"set", "MENU.SWL", "0", "active_color="}, 65,
       "active_color=: option 0, active_color: must be a whole number in 0..255, not \"\""},
      {{"set", "MENU.SWL", "2", "cmd_key=ABC"}, 65,
       "cmd_key=ABC: option 2, cmd_key: 3 characters, more than the 2 it holds"},
      {{"set", "MENU.SWL", "0", "text=5 \u20AC"}, 65,
       // The word as given, its bytes outside printable ASCII as escapes.
       "text=5 \\xe2\\x82\\xac: option 0, text: character 3, U+20AC, is not one of the 256 characters of "
       "code page 437"},
      // The first refused value changes nothing, the good ones before it neither.
      {{"set", "MENU.SWL", "0", "x=1", "inactive_color=256"}, 65,
       "inactive_color=256: option 0, inactive_color: 256 is outside 0..255"},
      {{"set", "MENU.SWL", "0", "label=x"}, 65, "label=x: no field is named \"label\""},
      {{"set", "MENU.SWL", "0", "x=1", "x=2"}, 65, "x=2: field \"x\" is given twice"},
      {{"set", "MENU.SWL", "3", "x=1"}, 64, "MENU.SWL: no option 3; its options are 0 to 2"},
      {{"set", "MENU.SWL", "one", "x=1"}, 64,
       "\"one\" is no option number (0, 1, ...); swlmenu set --help tells the usage"},
      {{"set", "MENU.SWL", "0", "x"}, 64,
       "\"x\" is no FIELD=VALUE; swlmenu set --help tells the usage"},
      {{"set", "MENU.SWL", "0"}, 64,
       "usage: swlmenu set [OPTION]... FILE.SWL N FIELD=VALUE...; swlmenu set --help tells the "
       "options"},
      {{"set", "NONE.SWL", "0", "x=1"}, 2, "NONE.SWL: no such file"},
  };
  // clang-format on
  const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.error);
    EXPECT_EQ(Swlmenu(test.arguments),
              (ProgramRun{Exited(test.status), "", "swlmenu: " + test.error + "\n"}));
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before);
    EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"MENU.SWL"}));
  }
}

// A menu that the editor has open, that ends inside a record, or that has
// no option to set, is left as it is.
TEST_F(SwlmenuSet, LeavesAMenuInUseOrEndingInsideARecord) {
  auto editor = OpenEditor("MENU");
  const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
  EXPECT_EQ(Swlmenu({"set", "MENU.SWL", "0", "x=1"}).status, Exited(5));
  editor->Send("Q");
  EXPECT_EQ(editor->WaitForExit(), Exited(0));
  WriteFileBytes(PathOf("MENU.SWL"), before + "frag");
  EXPECT_EQ(Swlmenu({"set", "MENU.SWL", "0", "x=1"}),
            (ProgramRun{Exited(100), "", "swlmenu: MENU.SWL: ends inside a record\n"}));
  EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before + "frag");
  WriteFileBytes(PathOf("EMPTY.SWL"), "");
  EXPECT_EQ(Swlmenu({"set", "EMPTY.SWL", "0", "x=1"}),
            (ProgramRun{Exited(64), "", "swlmenu: EMPTY.SWL: no option 0; it has none\n"}));
  EXPECT_EQ(ReadFileBytes(PathOf("EMPTY.SWL")), "");
}

}  // namespace
