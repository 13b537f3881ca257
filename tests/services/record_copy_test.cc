#include "services/record_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record_file_fixture.h"
#include "services/io_error.h"
#include "services/record_file.h"
#include "support/file_helpers.h"

namespace {

constexpr int kRecordSize = 326;

Bytes Pattern(size_t count, uint8_t seed) {
  Bytes bytes(count);
  for (size_t index = 0; index < count; ++index) {
    bytes[index] = static_cast<uint8_t>(seed + index * 5 + index / kRecordSize);
  }
  return bytes;
}

// A directory of its own for each test, holding "menu.swl" of three records,
// open and claimed as `original_`.
class RecordCopyTest : public TemporaryDirectoryTest {
 protected:
  void SetUp() override {
    TemporaryDirectoryTest::SetUp();
    WriteBytes(PathOf("menu.swl"), before_);
  }
  void TearDown() override {
    AssignFileName(original_, "");
    AssignFileName(replacement_, "");
    TemporaryDirectoryTest::TearDown();
  }

  void OpenOriginal(const std::string& name) {
    AssignFileName(original_, PathOf(name));
    OpenRecordFile(original_, kRecordSize);
    ClaimRecordFile(original_);
    ASSERT_EQ(TakeIoError(), 0);
  }

  // The replacement of records 0 and 2, put in place.
  void ReplaceWithoutRecord1() {
    CreateReplacementRecordFile(replacement_, original_);
    ASSERT_EQ(TakeIoError(), 0);
    CopyRecordRange(original_, replacement_, 0, 1);
    CopyRecordsToEnd(original_, replacement_, 2);
    ASSERT_EQ(TakeIoError(), 0);
    CloseRecordFile(original_);
    ReplaceRecordFile(replacement_, original_);
  }

  Bytes WithoutRecord1() const {
    Bytes rest = before_;
    rest.erase(rest.begin() + kRecordSize, rest.begin() + 2 * kRecordSize);
    return rest;
  }

  const Bytes before_ = Pattern(3 * kRecordSize, 40);
  RecordFile original_;
  RecordFile replacement_;
};

TEST_F(RecordCopyTest, ReplacesTheFileInOneStepAndLeavesNothingBeside) {
  OpenOriginal("menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  ASSERT_EQ(TakeIoError(), 0);
  // Until it is complete the replacement has no name at all.
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
  CopyRecordRange(original_, replacement_, 0, 1);
  CopyRecordsToEnd(original_, replacement_, 2);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), before_);
  CloseRecordFile(original_);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(replacement_.descriptor, -1);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), WithoutRecord1());
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

// The host reads the menu as whatever user it runs as: the new file keeps
// the old one's owner and group (root may give them away) and its rights,
// whatever the mask of this process.
TEST_F(RecordCopyTest, KeepsOwnerGroupAndAccessRights) {
  const bool root = geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    ASSERT_EQ(chown(PathOf("menu.swl").c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(PathOf("menu.swl").c_str(), 0640), 0);
  struct stat old_status;
  ASSERT_EQ(stat(PathOf("menu.swl").c_str(), &old_status), 0);
  OpenOriginal("menu.swl");
  const mode_t previous_mask = umask(077);
  ReplaceWithoutRecord1();
  umask(previous_mask);
  ASSERT_EQ(TakeIoError(), 0);
  struct stat status;
  ASSERT_EQ(stat(PathOf("menu.swl").c_str(), &status), 0);
  EXPECT_NE(status.st_ino, old_status.st_ino);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(status.st_uid, old_status.st_uid);
  EXPECT_EQ(status.st_gid, old_status.st_gid);
}

// A name that is a link into another folder keeps leading there: the file
// it leads to is replaced in its own folder.
TEST_F(RecordCopyTest, FollowsSymbolicLinksToTheFileTheyLeadTo) {
  ASSERT_EQ(mkdir(PathOf("shared").c_str(), 0777), 0);
  ASSERT_EQ(rename(PathOf("menu.swl").c_str(), PathOf("shared/real.swl").c_str()), 0);
  ASSERT_EQ(symlink("shared/real.swl", PathOf("menu.swl").c_str()), 0);
  ASSERT_EQ(symlink("menu.swl", PathOf("second").c_str()), 0);
  OpenOriginal("second");
  ReplaceWithoutRecord1();
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadBytes(PathOf("shared/real.swl")), WithoutRecord1());
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("menu.swl")));
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("second")));
  EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "second", "shared"}));
  EXPECT_EQ(DirectoryNames(PathOf("shared")), std::vector<std::string>{"real.swl"});
}

TEST_F(RecordCopyTest, RefusesAFileOfSeveralNames) {
  ASSERT_EQ(link(PathOf("menu.swl").c_str(), PathOf("other.swl").c_str()), 0);
  OpenOriginal("menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  EXPECT_EQ(std::string(PendingIoReason()),
            PathOf("menu.swl") +
                ": has other names (hard links), which a new file would part; left as it is");
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  EXPECT_EQ(replacement_.descriptor, -1);
  EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "other.swl"}));
}

// Another program has put a file of its own under the name since the copy
// began: that file is kept, and nothing is left of the copy.
TEST_F(RecordCopyTest, KeepsAFileAnotherProgramPutUnderTheNameMeanwhile) {
  OpenOriginal("menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  CopyRecordsToEnd(original_, replacement_, 1);
  ASSERT_EQ(TakeIoError(), 0);
  const Bytes theirs = Pattern(kRecordSize, 90);
  WriteBytes(PathOf("theirs"), theirs);
  ASSERT_EQ(rename(PathOf("theirs").c_str(), PathOf("menu.swl").c_str()), 0);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_NE(PendingIoReason().find("was replaced by another program"), std::string_view::npos);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), theirs);
  CloseRecordFile(replacement_);
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

// The claim goes over to the new file before it has the name: another
// process opening the name at any moment finds the file claimed.
TEST_F(RecordCopyTest, TheClaimGoesOverToTheNewFile) {
  OpenOriginal("menu.swl");
  ReplaceWithoutRecord1();
  ASSERT_EQ(TakeIoError(), 0);
  RecordFile second;
  AssignFileName(second, PathOf("menu.swl"));
  OpenRecordFile(second, kRecordSize);
  ClaimRecordFile(second);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  AssignFileName(second, "");
}

// A stop in the middle of the copy: the menu is as it was and nothing of the
// copy is left.
TEST_F(RecordCopyTest, AStopDuringTheCopyLeavesNothingBehind) {
  GTEST_FLAG_SET(death_test_style, "fast");
  OpenOriginal("menu.swl");
  const auto stop_during_the_copy = [this] {
    CreateReplacementRecordFile(replacement_, original_);
    CopyRecordRange(original_, replacement_, 0, 1);
    SetIoError(kIoShortWrite);
    CheckIoError();
  };
  EXPECT_EXIT(stop_during_the_copy(), testing::ExitedWithCode(kIoShortWrite), "");
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), before_);
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

}  // namespace
