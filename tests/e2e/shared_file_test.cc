// A menu file among other programs, end to end: a second editor on the same
// file, two editors deleting in one directory, a killed editor, files of
// another user, links, devices and a full file system. Each leaves every menu
// byte for byte as its own editor made it, and nothing beside it.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"

namespace {

using ::testing::MatchesRegex;

// The line on standard error of an editor refused the claimed menu
// `file_name`, the holder's process id its one group.
std::string ClaimedPattern(std::string_view file_name) {
  return "swledit: " + RegexEscaped(std::string(file_name)) +
         ": another process \\(pid ([0-9]+)\\) is editing it\n";
}

// One option typed ahead, confirmed with "Y".
const std::string kTypedOption = kTypical.Keys() + "Y";

std::vector<FixtureRecord> Without(std::vector<FixtureRecord> records, int index) {
  records.erase(records.begin() + index);
  return records;
}

// The command line of a running process, its words joined by blanks.
std::string CommandLineOf(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
  std::string words{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::replace(words.begin(), words.end(), '\0', ' ');
  return words;
}

class SharedFileTest : public EndToEndTest {
 protected:
  // A second editor typing `typed_name`, refused before it shows anything of
  // the file: the line on standard error naming the holder, which is the
  // editor running on the same binary, then the stop with code 5.
  void ExpectRefused(std::string_view typed_name) {
    auto second = StartEditor();
    second->Send(std::string(typed_name) + std::string(kEnter));
    EXPECT_EQ(second->WaitForExit(), Exited(5)) << second->ScreenText();
    EXPECT_TRUE(WroteRuntimeError(*second, 5, CheckSite::kStartUpClaim));
    const std::string pattern = ClaimedPattern(std::string(typed_name) + ".SWL");
    EXPECT_THAT(second->Stderr(), MatchesRegex(pattern));
    std::smatch holder;
    const std::string error = second->Stderr();
    if (std::regex_search(error, holder, std::regex(pattern))) {
      EXPECT_THAT(CommandLineOf(holder[1]), ::testing::HasSubstr("swledit"));
    }
    EXPECT_EQ(second->FindRow(kNotFoundLine), -1);
    EXPECT_EQ(second->FindRow(kFoundLine), -1);
    EXPECT_TRUE(SameTerminalSettings(second->SettingsBefore(), second->SettingsNow()));
  }
};

// While one editor has the menu, any other is refused under any name of it,
// before and after the first one's delete; the first goes on undisturbed and
// its later append is saved.
TEST_F(SharedFileTest, ASecondEditorIsRefusedAndTheFirstGoesOn) {
  std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  std::filesystem::create_symlink("NAME.SWL", PathOf("LINK.SWL"));
  auto first = OpenEditor("NAME");
  ASSERT_TRUE(WaitForOption(*first, 0, records[0]));

  ExpectRefused("NAME");
  ExpectRefused("LINK");
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));

  first->Send("D");
  records = Without(records, 0);
  ASSERT_TRUE(WaitForOption(*first, 0, records[0]));
  ExpectRefused("NAME");
  ExpectRefused("./LINK");

  first->Send("I");
  first->Send(kTypedOption);
  ASSERT_TRUE(first->WaitForText(kSavedLine));
  ASSERT_TRUE(WaitForOption(*first, 0, records[0]));
  first->Send("Q");
  EXPECT_EQ(first->WaitForExit(), Exited(0));
  records.push_back(kTypicalRecord);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"LINK.SWL", "NAME.SWL"}));
}

// A new file is claimed as it is made.
TEST_F(SharedFileTest, ANewMenuIsClaimedFromItsCreation) {
  auto first = OpenEditor("NAME");
  ASSERT_TRUE(first->WaitForText(kDefaultOptionText));
  ExpectRefused("NAME");
  first->Send("Q");
  EXPECT_EQ(first->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), DefaultRecordBytes());
}

// The claim dies with the editor, however it ends: after a kill -9 the next
// editor opens the menu at once, and no lock file is left anywhere.
TEST_F(SharedFileTest, AKilledEditorLeavesNoClaim) {
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  auto first = OpenEditor("NAME");
  first->Kill(SIGKILL);
  EXPECT_EQ(first->WaitForExit(), Signalled(SIGKILL));
  auto next = OpenEditor("NAME");
  EXPECT_TRUE(WaitForOption(*next, 0, records[0]));
  next->Send("Q");
  EXPECT_EQ(next->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
}

// Two editors in one directory, each deleting from its own menu at nearly
// the same moment, the large one widening the window: each file loses
// exactly its own record.
TEST_F(SharedFileTest, TwoEditorsInOneDirectoryDeleteEachFromItsOwnMenu) {
  const std::vector<FixtureRecord> small = DistinctRecords(4);
  const std::vector<FixtureRecord> large = DistinctRecords(32767);
  WriteMenuFile(PathOf("A.SWL"), small);
  WriteMenuFile(PathOf("B.SWL"), large);
  auto editor_a = OpenEditor("A");
  auto editor_b = OpenEditor("B");
  editor_b->Send("D");
  editor_a->Send("D");
  EXPECT_TRUE(WaitForOption(*editor_a, 0, small[1]));
  EXPECT_TRUE(WaitForOption(*editor_b, 0, large[1]));
  for (PtySession* editor : {editor_a.get(), editor_b.get()}) {
    editor->Send("Q");
    EXPECT_EQ(editor->WaitForExit(), Exited(0));
  }
  EXPECT_EQ(ReadFileBytes(PathOf("A.SWL")), EncodeRecords(Without(small, 0)));
  EXPECT_EQ(ReadFileBytes(PathOf("B.SWL")), EncodeRecords(Without(large, 0)));
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"A.SWL", "B.SWL"}));
}

// A menu of the host's user, edited by root: the new file keeps its owner,
// group and mode, so the host still reads it.
TEST_F(SharedFileTest, ADeleteKeepsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the menu to another user";
  constexpr uid_t kNobody = 65534;
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  ASSERT_EQ(chown(PathOf("NAME.SWL").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(PathOf("NAME.SWL").c_str(), 0600), 0);
  auto session = OpenEditor("NAME");
  session->Send("D");
  ASSERT_TRUE(WaitForOption(*session, 0, records[1]));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  struct stat status;
  ASSERT_EQ(stat(PathOf("NAME.SWL").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_gid, kNobody);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(Without(records, 0)));
}

// A menu file that is a link into a shared folder: the real menu takes the
// new set there, and the link still leads to it.
TEST_F(SharedFileTest, ADeleteThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  std::filesystem::create_directory(PathOf("shared"));
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("shared/REAL.SWL"), records);
  std::filesystem::create_symlink("shared/REAL.SWL", PathOf("NAME.SWL"));
  auto session = OpenEditor("NAME");
  session->Send("]");
  ASSERT_TRUE(WaitForOption(*session, 1, records[1]));
  session->Send("D");
  ASSERT_TRUE(WaitForOption(*session, 0, records[0]));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("shared/REAL.SWL")), EncodeRecords(Without(records, 1)));
  EXPECT_EQ(std::filesystem::read_symlink(PathOf("NAME.SWL")), "shared/REAL.SWL");
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"NAME.SWL", "shared"}));
  EXPECT_EQ(DirectoryNames(PathOf("shared")), std::vector<std::string>{"REAL.SWL"});
}

// A menu file of two names: a new file could take only one of them, so the
// delete is refused with the file unchanged under both.
TEST_F(SharedFileTest, ADeleteNeverSplitsAHardLink) {
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("NAME.SWL"), records);
  std::filesystem::create_hard_link(PathOf("NAME.SWL"), PathOf("OTHER.SWL"));
  auto session = OpenEditor("NAME");
  session->Send("D");
  EXPECT_EQ(session->WaitForExit(), Exited(5));
  EXPECT_TRUE(WroteRuntimeError(*session, 5, CheckSite::kDeleteNewFileMade));
  EXPECT_EQ(session->Stderr(),
            "swledit: NAME.SWL: has other names (hard links), which a new file would part; "
            "left as it is\n");
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
  EXPECT_EQ(std::filesystem::hard_link_count(PathOf("OTHER.SWL")), 2u);
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"NAME.SWL", "OTHER.SWL"}));
}

// Only a plain file is a menu file: a FIFO, a link to a device or a
// directory under the name is never opened as one, never waited on and
// never changed. Nothing opens, so the new-file path runs, and its create
// refuses the name that is taken.
TEST_F(SharedFileTest, OnlyAPlainFileIsAMenuFile) {
  // clang-format off
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path&);
  } kCases[] = {
      {"a FIFO", [](const std::filesystem::path& path) { mkfifo(path.c_str(), 0666); }},
      {"a link to /dev/zero",
       [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a directory",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove_all(PathOf("NAME.SWL"));
    test.make(PathOf("NAME.SWL"));
    const auto before = std::filesystem::symlink_status(PathOf("NAME.SWL")).type();
    auto session = StartEditor();
    session->Send("NAME\r");
    EXPECT_EQ(session->WaitForExit(), Exited(5)) << session->ScreenText();
    EXPECT_TRUE(WroteRuntimeError(*session, 5, CheckSite::kStartUpNewFileMade));
    EXPECT_EQ(session->Stderr(),
              "swledit: NAME.SWL: is not a plain file (a device, a pipe or a directory); "
              "left as it is\n");
    EXPECT_EQ(std::filesystem::symlink_status(PathOf("NAME.SWL")).type(), before);
    EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
  }
}

// A file system with no room left: the append's record stops part-way and
// the delete's copy cannot be made. Either way the menu file is exactly as
// it was and nothing is left beside it.
TEST_F(SharedFileTest, AFullFileSystemLeavesTheMenuExactlyAsItWas) {
  // clang-format off
  const struct {
    const char* what;
    std::string_view keys;
    CheckSite site;
  } kCases[] = {
      {"append", "I", CheckSite::kInsertWrite},
      {"delete", "D", CheckSite::kDeleteCopyAfter},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    // One page: twelve records fill 3,912 bytes of it, so 184 bytes of a
    // thirteenth still fit and the rest does not.
    const ScopedTmpfs small(PathOf("m"), "4k");
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    const std::vector<FixtureRecord> records = DistinctRecords(12);
    WriteMenuFile(PathOf("m/NAME.SWL"), records);
    auto session = OpenEditor("m/NAME");
    session->Send(test.keys);
    if (test.keys == "I") session->Send(kTypedOption);
    EXPECT_EQ(session->WaitForExit(), Exited(101)) << session->ScreenText();
    EXPECT_TRUE(WroteRuntimeError(*session, 101, test.site));
    EXPECT_EQ(ReadFileBytes(PathOf("m/NAME.SWL")), EncodeRecords(records));
    EXPECT_EQ(DirectoryNames(PathOf("m")), std::vector<std::string>{"NAME.SWL"});
  }
}

}  // namespace
