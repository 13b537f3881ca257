// The rights a menu file carries, end to end through the editor's delete and
// swlmenu's import: the new file has every one the old had (owner, group,
// mode, access list, user attributes), or nothing changes at all, the run
// stops with its code and the menu is the old file, byte for byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "option_screen.h"
#include "scoped_fuse_mount.h"
#include "support/file_attributes.h"
#include "support/file_helpers.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

constexpr uid_t kNobody = 65534;
// Groups that the user nobody is not of.
constexpr gid_t kFileGroup = 23461;
constexpr gid_t kFolderGroup = 23462;

constexpr std::string_view kMenuFile = "NAME.SWL";

// The host's account may read and write the menu through a named entry.
const std::string kHostList = NamedUserAccessList(kNobody);

// The one option of the imported text.
constexpr std::string_view kImportedText =
    R"({"format": "swl-menu", "version": 1, "options": [{"x": 7, "y": 8, "text": "Draughts",)"
    R"( "active_color": 9, "inactive_color": 10, "cmd_key": "DR", "mstring": "draughts"}]})";
const FixtureRecord kImportedRecord = {.x = 7,
                                       .y = 8,
                                       .option_text = "Draughts",
                                       .active_color = 9,
                                       .inactive_color = 10,
                                       .cmd_key = "DR",
                                       .m_string = "draughts"};

// What a file carries beyond its bytes.
struct Rights {
  ino_t inode;
  uid_t owner;
  gid_t group;
  mode_t mode;
  std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
  friend bool operator==(const Rights&, const Rights&) = default;
};

void PrintTo(const Rights& rights, std::ostream* out) {
  *out << "inode " << rights.inode << ", owner " << rights.owner << ", group " << rights.group
       << ", mode " << std::oct << rights.mode << std::dec;
  for (const auto& [name, value] : rights.attributes) {
    *out << ", " << name << " (" << (value ? value->size() : 0) << " bytes)";
  }
}

Rights RightsOf(const std::filesystem::path& path) {
  struct stat status = {};
  stat(path.c_str(), &status);
  Rights rights{status.st_ino, status.st_uid, status.st_gid, status.st_mode & 07777, {}};
  for (const std::string& name : AttributeNames(path)) {
    rights.attributes.emplace_back(name, Attribute(path, name.c_str()));
  }
  return rights;
}

// The same rights on another file.
Rights WithInode(Rights rights, ino_t inode) {
  rights.inode = inode;
  return rights;
}

// The two ways a menu file is replaced.
enum class Way {
  kDelete,  // The editor's "D" on record 1.
  kImport,  // swlmenu import of one option.
};

void PrintTo(Way way, std::ostream* out) { *out << (way == Way::kDelete ? "delete" : "import"); }

class RightsTest : public SwlmenuTest {
 protected:
  void SetUp() override {
    SwlmenuTest::SetUp();
    WriteFileBytes(PathOf("menu.json"), std::string(kImportedText));
  }

  // NAME.SWL of three records with the rights of a shared menu: the host's
  // account named in its list, and user attributes; as root, another
  // user's file. False where this file system keeps no lists or user
  // attributes.
  bool MakeSharedMenu() {
    const std::string menu = PathOf(kMenuFile).string();
    WriteMenuFile(menu, records_);
    if (geteuid() == 0 && chown(menu.c_str(), kNobody, kFileGroup) != 0) return false;
    return chmod(menu.c_str(), 0640) == 0 && SetAttribute(menu, kAccessListAttribute, kHostList) &&
           SetAttribute(menu, "user.origin", "host menu, v2") &&
           SetAttribute(menu, "user.checksum", std::string("\x01\x00\xfe", 3));
  }

  // Replaces NAME.SWL the given way, started with `options`, to the run's
  // end; `completes` says whether the delete is to get past its replacement.
  ProgramRun Replace(Way way, PtyOptions options = {}, bool completes = true) {
    if (way == Way::kImport)
      return Swlmenu({"import", "menu.json", std::string(kMenuFile)}, options);
    auto session = StartEditor(options);
    session->Send("NAME\r]");
    EXPECT_TRUE(WaitForOption(*session, 1, records_[1]));
    session->Send("D");
    if (completes) {
      EXPECT_TRUE(WaitForOption(*session, 0, records_[0]));
      session->Send("Q");
    }
    const ExitStatus status = session->WaitForExit();
    return {status, session->Stdout(), session->Stderr()};
  }

  // The menu's bytes after `way` has replaced it.
  std::string Replaced(Way way) const {
    if (way == Way::kImport) return EncodeRecord(kImportedRecord);
    std::vector<FixtureRecord> rest = records_;
    rest.erase(rest.begin() + 1);
    return EncodeRecords(rest);
  }

  const std::vector<FixtureRecord> records_ = DistinctRecords(3);
};

// The host's account keeps its named access and the group gains nothing;
// the attributes other programs left on the menu stay, byte for byte.
TEST_F(RightsTest, ADeleteAndAnImportKeepEveryRightOfTheMenu) {
  for (const Way way : {Way::kDelete, Way::kImport}) {
    SCOPED_TRACE(::testing::PrintToString(way));
    if (!MakeSharedMenu())
      GTEST_SKIP() << "this file system keeps no access lists or user attributes";
    const Rights before = RightsOf(PathOf(kMenuFile));
    ASSERT_EQ(before.attributes.size(), 3u);
    EXPECT_EQ(Replace(way), (ProgramRun{Exited(0), "", ""}));
    EXPECT_EQ(ReadFileBytes(PathOf(kMenuFile)), Replaced(way));
    const Rights after = RightsOf(PathOf(kMenuFile));
    EXPECT_NE(after.inode, before.inode) << "replaced, not written over";
    EXPECT_EQ(after, WithInode(before, after.inode));
    EXPECT_EQ(Attribute(PathOf(kMenuFile), kAccessListAttribute), kHostList);
    EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"NAME.SWL", "menu.json"}));
  }
}

// A right the new file cannot be given, each failure made by strace's fault
// injection: the run stops with the code, the reason where one says more,
// and the menu is the old file with every right it had.
TEST_F(RightsTest, ARightThatCannotBeGivenStopsWithNothingChanged) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
  const std::string kListRefused =
      "NAME.SWL: carries an access list or user attributes that a new file on this file system "
      "cannot take; left as it is";
  const std::string kModeRefused =
      "NAME.SWL: has access rights that a new file on this file system cannot take; left as it is";
  // clang-format off
  const struct {
    const char* what;
    Way way;
    std::string injection;
    bool root_only;  // The owner is given only where the file is another user's.
    int code;
    std::string reason;  // On standard error; empty: the editor writes none.
  } kCases[] = {
      {"a list the file system cannot take", Way::kDelete, "fsetxattr:error=EOPNOTSUPP", false, 5,
       kListRefused},
      {"the same, imported", Way::kImport, "fsetxattr:error=EOPNOTSUPP", false, 5, kListRefused},
      {"a mode the file system cannot take", Way::kDelete, "fchmod:error=EOPNOTSUPP", false, 5,
       kModeRefused},
      {"root may not give the owner", Way::kDelete, "fchown:error=EPERM", true, 5, ""},
      {"the same, imported", Way::kImport, "fchown:error=EPERM", true, 5,
       "NAME.SWL: access denied"},
      {"a disk fault giving the owner", Way::kDelete, "fchown:error=EIO", true, 162, ""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    if (test.root_only && geteuid() != 0) continue;
    if (!MakeSharedMenu())
      GTEST_SKIP() << "this file system keeps no access lists or user attributes";
    const Rights before = RightsOf(PathOf(kMenuFile));
    PtyOptions options = TracedBy(strace, {"-o", "/dev/null", "-e", "inject=" + test.injection});
    options.deadline = std::chrono::milliseconds(60000);
    const ProgramRun run = Replace(test.way, options, /*completes=*/false);
    EXPECT_EQ(run.status, Exited(test.code));
    if (test.way == Way::kImport) {
      EXPECT_EQ(run.error, "swlmenu: " + test.reason + "\n");
    } else {
      EXPECT_EQ(run.error, test.reason.empty() ? "" : "swledit: " + test.reason + "\n");
      // The rights are given as the new file takes the menu's name.
      EXPECT_EQ(run.out, RuntimeErrorLine(test.code, CheckSite::kDeleteReplace));
    }
    EXPECT_EQ(ReadFileBytes(PathOf(kMenuFile)), EncodeRecords(records_));
    EXPECT_EQ(RightsOf(PathOf(kMenuFile)), before);
    EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"NAME.SWL", "menu.json"}));
  }
}

// A folder that hands its group down to new files, and a user who is not of
// the menu's group: the new file could only be of the folder's group. Where
// the menu's group has rights others have not, they would move to that
// group: refused, nothing changed. Where they are everyone's, nobody's
// rights change, and the menu is replaced.
TEST_F(RightsTest, AGroupTheUserCannotKeepIsRefusedWhereItsRightsWouldMove) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the programs as another user";
  const std::string setpriv = FindProgram("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  ASSERT_EQ(chown(Directory().c_str(), 0, kFolderGroup), 0);
  ASSERT_EQ(chmod(Directory().c_str(), 02777), 0);
  // clang-format off
  const struct {
    const char* what;
    Way way;
    mode_t mode;
    bool refused;
  } kCases[] = {
      {"the group may write, others only read", Way::kDelete, 0664, true},
      {"the same, imported", Way::kImport, 0664, true},
      {"group and others alike", Way::kDelete, 0666, false},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const std::string menu = PathOf(kMenuFile).string();
    WriteMenuFile(menu, records_);
    ASSERT_EQ(chown(menu.c_str(), kNobody, kFileGroup), 0);
    ASSERT_EQ(chmod(menu.c_str(), test.mode), 0);
    const Rights before = RightsOf(menu);
    PtyOptions options;
    options.wrapper = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    const ProgramRun run = Replace(test.way, options, /*completes=*/!test.refused);
    if (test.refused) {
      const std::string reason =
          "NAME.SWL: belongs to a group this user cannot give a new file, whose members would "
          "lose or gain rights; left as it is\n";
      EXPECT_EQ(run.status, Exited(5));
      EXPECT_EQ(run.error, (test.way == Way::kDelete ? "swledit: " : "swlmenu: ") + reason);
      EXPECT_EQ(ReadFileBytes(menu), EncodeRecords(records_));
      EXPECT_EQ(RightsOf(menu), before);
    } else {
      EXPECT_EQ(run, (ProgramRun{Exited(0), "", ""}));
      EXPECT_EQ(ReadFileBytes(menu), Replaced(test.way));
      const Rights after = RightsOf(menu);
      EXPECT_EQ(after.owner, kNobody);
      EXPECT_EQ(after.group, kFolderGroup);
      EXPECT_EQ(after.mode, test.mode);
    }
    EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"NAME.SWL", "menu.json"}));
  }
}

// On a file system that keeps no access rights and no owners (FAT), the new
// file has the same ones as the old, as every file there has: none is asked
// for, and the delete and the import work.
TEST_F(RightsTest, ADeleteAndAnImportNeedNoRightsWhereTheFileSystemKeepsNone) {
  const std::filesystem::path image = Directory().string() + ".fat";
  for (const Way way : {Way::kDelete, Way::kImport}) {
    SCOPED_TRACE(::testing::PrintToString(way));
    std::filesystem::remove(image);
    // FUSE mounts only on an empty directory.
    std::filesystem::remove(PathOf("menu.json"));
    const ScopedFuseMount fat(FuseKind::kFatImage, image, Directory());
    if (!fat.mounted()) GTEST_SKIP() << fat.reason();
    WriteFileBytes(PathOf("menu.json"), std::string(kImportedText));
    WriteMenuFile(PathOf(kMenuFile), records_);
    const Rights before = RightsOf(PathOf(kMenuFile));
    ASSERT_NE(chmod(PathOf(kMenuFile).c_str(), before.mode), 0) << "this FAT keeps access rights";
    EXPECT_EQ(Replace(way), (ProgramRun{Exited(0), "", ""}));
    EXPECT_EQ(ReadFileBytes(PathOf(kMenuFile)), Replaced(way));
    const Rights after = RightsOf(PathOf(kMenuFile));
    EXPECT_EQ(after, WithInode(before, after.inode));
    EXPECT_EQ(DirectoryNames(Directory()).size(), 2u) << "the menu and the text, nothing beside";
  }
  std::filesystem::remove(image);
}

}  // namespace
