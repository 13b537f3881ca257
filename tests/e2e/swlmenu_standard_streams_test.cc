// swlmenu as a cron job or a daemon runs it, with standard streams closed,
// and on menu files it may only read: nothing it prints ever lands in a menu
// file, a command whose output is lost says so in its status, and reading a
// menu needs no right to write it.
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

constexpr char kLostOutput[] =
    "swlmenu: standard output: closed when swlmenu started; what it would get is lost\n";

// The commands that read a menu and print what they find (preview its
// picture, standard output being no terminal).
const std::vector<std::string> kReadingCommands = {"show", "export", "check", "preview"};

class SwlmenuStandardStreams : public SwlmenuTest {
 protected:
  void SetUp() override {
    SwlmenuTest::SetUp();
    // A fragment after the records, so that check too has something to say.
    menu_ = EncodeRecords(DistinctRecords(3)) + "xy";
    WriteFileBytes(PathOf("MENU.SWL"), menu_);
  }

  std::string menu_;
};

// With any one standard descriptor closed, show, export, check and preview leave the
// menu byte for byte as it was; where standard output was closed they fail
// (162) before they read the menu, and otherwise answer as with all open.
TEST_F(SwlmenuStandardStreams, ReadingCommandsNeverWriteIntoTheMenu) {
  for (const std::string& command : kReadingCommands) {
    SCOPED_TRACE(command);
    const ProgramRun all_open = Swlmenu({command, "MENU.SWL"});
    ASSERT_NE(all_open.out, "");
    // clang-format off
    const struct {
      const char* redirection;
      ProgramRun expected;
    } kCases[] = {
        {"<&-", all_open},
        {">&-", {Exited(162), "", kLostOutput}},
        {"2>&-", {all_open.status, all_open.out, ""}},
        {"<&- >&- 2>&-", {Exited(162), "", ""}},
    };
    // clang-format on
    for (const auto& test : kCases) {
      SCOPED_TRACE(test.redirection);
      EXPECT_EQ(Swlmenu({command, "MENU.SWL"}, Redirected(test.redirection)), test.expected);
      EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), menu_);
      EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"MENU.SWL"});
    }
  }
}

// import with a closed standard input refuses "-" and leaves the menu; with
// a closed standard output, which it does not use, it imports as usual.
TEST_F(SwlmenuStandardStreams, ImportReadsNoClosedInputAndNeedsNoOutput) {
  WriteFileBytes(PathOf("menu.json"), R"({"format": "swl-menu", "version": 1, "options": [
    {"x": 1, "y": 2, "text": "Chess", "active_color": 3, "inactive_color": 4,
     "cmd_key": "CK", "mstring": "chess.exe"}]})");
  EXPECT_EQ(Swlmenu({"import", "-", "MENU.SWL"}, Redirected("<&-")),
            (ProgramRun{Exited(162), "",
                        "swlmenu: standard input: closed when swlmenu started; there is nothing "
                        "to import\n"}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), menu_);
  EXPECT_EQ(Swlmenu({"import", "menu.json", "MENU.SWL"}, Redirected(">&-")),
            (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecord({.x = 1,
                                                             .y = 2,
                                                             .option_text = "Chess",
                                                             .active_color = 3,
                                                             .inactive_color = 4,
                                                             .cmd_key = "CK",
                                                             .m_string = "chess.exe"}));
}

// An import refused because an editor has the file, with standard error
// closed: the refusal is lost, never written into the file the editor holds.
TEST_F(SwlmenuStandardStreams, ARefusedImportWithoutStandardErrorLeavesTheEditorsFile) {
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("MENU.SWL"), records);
  WriteFileBytes(PathOf("menu.json"), Swlmenu({"export", "MENU.SWL"}).out);
  auto editor = OpenEditor("MENU");
  ASSERT_TRUE(editor->WaitForText("Command #"));
  for (const char* redirection : {"2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    EXPECT_EQ(Swlmenu({"import", "menu.json", "MENU.SWL"}, Redirected(redirection)),
              (ProgramRun{Exited(5), "", ""}));
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records));
  }
  editor->Send("Q");
  EXPECT_EQ(editor->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records));
}

class SwlmenuReadOnlyMenu : public SwlmenuStandardStreams {
 protected:
  // What each reading command gives on the menu `name`.
  std::vector<ProgramRun> Answers(const std::string& name, const PtyOptions& options = {}) {
    std::vector<ProgramRun> answers;
    for (const std::string& command : kReadingCommands) {
      answers.push_back(Swlmenu({command, name}, options));
    }
    return answers;
  }
};

// Another account that may read the menu but not write it (the directory
// and the file are root's; the file is read-only besides) reads it as root
// does.
TEST_F(SwlmenuReadOnlyMenu, AnotherAccountReadsAMenuItMayOnlyRead) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another account's rights needs root";
  const std::string setpriv = FindProgram("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  const std::vector<ProgramRun> as_root = Answers("MENU.SWL");
  ASSERT_EQ(chmod(Directory().c_str(), 0755), 0);
  ASSERT_EQ(chmod(PathOf("MENU.SWL").c_str(), 0444), 0);
  PtyOptions as_nobody;
  as_nobody.wrapper = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
  EXPECT_EQ(Answers("MENU.SWL", as_nobody), as_root);
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), menu_);
}

// A menu on a file system mounted read-only reads as well, root's run
// included.
TEST_F(SwlmenuReadOnlyMenu, AMenuOnAReadOnlyFileSystemReads) {
  // The same menu under the same name on a writable file system first.
  std::filesystem::create_directory(PathOf("ro"));
  WriteFileBytes(PathOf("ro/MENU.SWL"), menu_);
  const std::vector<ProgramRun> writable = Answers("ro/MENU.SWL");
  std::filesystem::remove(PathOf("ro/MENU.SWL"));
  const ScopedTmpfs read_only(PathOf("ro"), "64k");
  if (!read_only.mounted()) GTEST_SKIP() << read_only.reason();
  WriteFileBytes(PathOf("ro/MENU.SWL"), menu_);
  ASSERT_EQ(mount(nullptr, PathOf("ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  EXPECT_EQ(Answers("ro/MENU.SWL"), writable);
  EXPECT_EQ(ReadFileBytes(PathOf("ro/MENU.SWL")), menu_);
}

}  // namespace
