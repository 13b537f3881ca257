#include "services/record_files/file_rights.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "services/failure/io_error.h"
#include "services/record_files/record_file_fixture.h"
#include "support/file_attributes.h"

namespace {

constexpr uid_t kNobody = 65534;
// Groups that the user nobody is not of.
constexpr gid_t kFileGroup = 23451;
constexpr gid_t kDirectoryGroup = 23452;

// A named user with read and write, and the mask that lets them through:
// the list the host's account is given on a shared menu.
const std::string kNamedUserList = NamedUserAccessList(kNobody);

// "old", the file whose rights are kept, and "new", made as a replacement
// is: by this process, readable by it alone.
class FileRightsTest : public TemporaryDirectoryTest {
 protected:
  void SetUp() override {
    TemporaryDirectoryTest::SetUp();
    WriteBytes(PathOf("old"), Pattern(kRecordSize));
  }

  // Whether this file system keeps user attributes and access lists.
  bool KeepsAttributes() const {
    return SetAttribute(PathOf("old"), "user.probe", "") &&
           removexattr(PathOf("old").c_str(), "user.probe") == 0 &&
           SetAttribute(PathOf("old"), kAccessListAttribute, kNamedUserList) &&
           removexattr(PathOf("old").c_str(), kAccessListAttribute) == 0;
  }

  // Makes `new_path` and gives it the rights of "old"; the pending code,
  // or, where the result and the code disagree or a refusal has no reason
  // naming the file, 254 (as a child's exit status shows it).
  uint16_t KeepRightsOfOldIn(const std::string& new_path) const {
    constexpr uint16_t kInconsistent = 254;
    const int replaced = open(PathOf("old").c_str(), O_RDONLY | O_CLOEXEC);
    const int replacement = open(new_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (replaced < 0 || replacement < 0) return kInconsistent;
    const bool kept = KeepFileRights(replacement, replaced, "old");
    close(replaced);
    close(replacement);
    const bool refusal_named =
        PendingIoError() != kIoAccessDenied || PendingIoReason().starts_with("old: ");
    const uint16_t code = TakeIoError();
    return kept == (code == 0) && refusal_named ? code : kInconsistent;
  }

  // The attributes a replacement takes, each with its value.
  static std::vector<std::pair<std::string, std::optional<std::string>>> KeptAttributes(
      const std::string& path) {
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const std::string& name : AttributeNames(path)) {
      if (name == kAccessListAttribute || name.starts_with("user.")) {
        kept.emplace_back(name, Attribute(path, name.c_str()));
      }
    }
    return kept;
  }

  static struct stat StatusOf(const std::string& path) {
    struct stat status = {};
    stat(path.c_str(), &status);
    return status;
  }
};

// The named user keeps access and the group gains nothing: the list goes
// over byte for byte, mask included, and so does every user attribute,
// whatever bytes its value holds.
TEST_F(FileRightsTest, CopiesTheAccessListAndUserAttributesByteForByte) {
  if (!KeepsAttributes())
    GTEST_SKIP() << "this file system keeps no user attributes or access lists";
  // clang-format off
  const struct {
    const char* what;
    mode_t mode;
    std::string list;  // Empty: none.
    std::vector<std::pair<const char*, std::string>> attributes;
  } kCases[] = {
      {"a named user and a mask", 0640, kNamedUserList, {}},
      {"a named group whose mask lets only reading through",
       0600,
       AccessListBytes({{kListOwner, 6},
                        {kListOwningGroup, 0},
                        {kListGroup, 6, kFileGroup},
                        {kListMask, 4},
                        {kListOther, 0}}),
       {}},
      {"user attributes",
       0604,
       "",
       {{"user.origin", "host menu"},
        {"user.binary", std::string("\0\xff\n\0", 4)},
        {"user.empty", ""}}},
      {"both", 0600, kNamedUserList, {{"user.origin", std::string(3000, 'x')}}},
  };
  // clang-format on
  int made = 0;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    ASSERT_EQ(chmod(PathOf("old").c_str(), test.mode), 0);
    if (!test.list.empty()) {
      ASSERT_TRUE(SetAttribute(PathOf("old"), kAccessListAttribute, test.list));
    }
    for (const auto& [name, value] : test.attributes)
      ASSERT_TRUE(SetAttribute(PathOf("old"), name, value));
    const std::string new_path = PathOf("new" + std::to_string(made++));
    EXPECT_EQ(KeepRightsOfOldIn(new_path), 0);
    EXPECT_EQ(KeptAttributes(new_path), KeptAttributes(PathOf("old")));
    if (!test.list.empty()) {
      EXPECT_EQ(Attribute(new_path, kAccessListAttribute), test.list);
    }
    EXPECT_EQ(StatusOf(new_path).st_mode & 07777, StatusOf(PathOf("old")).st_mode & 07777);
    for (const std::string& name : AttributeNames(PathOf("old")))
      removexattr(PathOf("old").c_str(), name.c_str());
  }
}

// A folder whose files get a list of their own: the new file takes the
// old one's rights, which had no list, and not the folder's.
TEST_F(FileRightsTest, AListTheNewFileTookFromItsFolderGoesWhereTheOldFileHadNone) {
  if (!KeepsAttributes())
    GTEST_SKIP() << "this file system keeps no user attributes or access lists";
  ASSERT_EQ(mkdir(PathOf("shared").c_str(), 0700), 0);
  ASSERT_TRUE(SetAttribute(PathOf("shared"), kDefaultListAttribute,
                           AccessListBytes({{kListOwner, 7},
                                            {kListUser, 7, kNobody},
                                            {kListOwningGroup, 5},
                                            {kListMask, 7},
                                            {kListOther, 5}})));
  ASSERT_EQ(chmod(PathOf("old").c_str(), 0640), 0);
  const std::string new_path = PathOf("shared/new");
  EXPECT_EQ(KeepRightsOfOldIn(new_path), 0);
  EXPECT_EQ(Attribute(new_path, kAccessListAttribute), std::nullopt);
  EXPECT_EQ(StatusOf(new_path).st_mode & 07777, 0640u);
}

// A user who is not of the file's group cannot give the new file that
// group; the new file is then of the user's own group, or of the folder's
// where the folder hands its group down. That is refused wherever the
// group's rights differ from everyone's, or a list names the group's
// rights: the group's members would lose them, the new group gain them.
TEST_F(FileRightsTest, AGroupThatCannotBeKeptIsRefusedWhereItsRightsWouldMove) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // clang-format off
  const struct {
    const char* what;
    mode_t mode;
    bool list;
    bool group_handing_folder;
    bool refused;
  } kCases[] = {
      {"group may read, others not", 0640, false, false, true},
      {"group may write, others only read", 0664, false, false, true},
      {"the same, in a folder that hands down its group", 0664, false, true, true},
      {"group and others alike", 0644, false, false, false},
      {"alike, in a folder that hands down its group", 0666, false, true, false},
      {"alike, but a list names rights", 0644, true, false, true},
  };
  // clang-format on
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
  ASSERT_EQ(chown(PathOf("old").c_str(), kNobody, kFileGroup), 0);
  int made = 0;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    ASSERT_EQ(chmod(PathOf("old").c_str(), test.mode), 0);
    if (test.list) {
      if (!KeepsAttributes()) continue;
      ASSERT_TRUE(SetAttribute(PathOf("old"), kAccessListAttribute,
                               AccessListBytes({{kListOwner, 6},
                                                {kListUser, 4, 1000},
                                                {kListOwningGroup, 4},
                                                {kListMask, 4},
                                                {kListOther, 4}})));
    }
    const std::string folder = PathOf("folder" + std::to_string(made++));
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chown(folder.c_str(), 0, kDirectoryGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), test.group_handing_folder ? 02777 : 0777), 0);
    const std::string new_path = folder + "/new";
    const int status = RunInChild([&] {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
      _exit(KeepRightsOfOldIn(new_path));
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), test.refused ? kIoAccessDenied : 0);
    const struct stat made_status = StatusOf(new_path);
    EXPECT_EQ(made_status.st_uid, kNobody);
    EXPECT_EQ(made_status.st_gid, test.group_handing_folder ? kDirectoryGroup : kNobody);
    EXPECT_EQ(made_status.st_mode & 07777, test.refused ? 0600u : test.mode);
    removexattr(PathOf("old").c_str(), kAccessListAttribute);
  }
}

// A replacement on a file system that keeps no attributes, for a file that
// carries one: refused, so no right is lost. A file that carries none, as
// on such a file system, needs none kept.
TEST_F(FileRightsTest, ARightTheFileSystemCannotKeepIsRefused) {
  if (!KeepsAttributes())
    GTEST_SKIP() << "this file system keeps no user attributes or access lists";
  const std::string bare = PathOf("bare");
  ASSERT_EQ(mkdir(bare.c_str(), 0777), 0);
  // clang-format off
  const struct {
    const char* what;
    const char* attribute;  // On "old"; none where null.
    uint16_t code;
  } kCases[] = {
      {"a user attribute", "user.origin", kIoAccessDenied},
      {"an access list", kAccessListAttribute, kIoAccessDenied},
      {"nothing beyond the mode", nullptr, 0},
  };
  // clang-format on
  int made = 0;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    if (test.attribute != nullptr) {
      ASSERT_TRUE(SetAttribute(PathOf("old"), test.attribute,
                               test.attribute == kAccessListAttribute ? kNamedUserList : "host"));
    }
    const std::string new_path = bare + "/new" + std::to_string(made++);
    const int status = RunInChild([&] {
      MountPrivateFileSystem(bare, "ramfs", "");
      _exit(KeepRightsOfOldIn(new_path));
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
      GTEST_SKIP() << "this system refuses a private ramfs (unshare or mount failed)";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), test.code);
    if (test.attribute != nullptr) removexattr(PathOf("old").c_str(), test.attribute);
  }
}

}  // namespace
