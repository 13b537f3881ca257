#include "services/record_files/record_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "services/record_files/record_file_fixture.h"
#include "support/file_helpers.h"

namespace {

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
    AssignFileName(replacement_.file, "");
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
    CopyRecordRange(original_, replacement_.file, 0, 1);
    CopyRecordsToEnd(original_, replacement_.file, 2);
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
  RecordFileReplacement replacement_;
};

TEST_F(RecordCopyTest, ReplacesTheFileInOneStepAndLeavesNothingBeside) {
  OpenOriginal("menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  ASSERT_EQ(TakeIoError(), 0);
  // Until it is complete the replacement has no name at all.
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
  CopyRecordRange(original_, replacement_.file, 0, 1);
  CopyRecordsToEnd(original_, replacement_.file, 2);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), before_);
  CloseRecordFile(original_);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(replacement_.file.descriptor, -1);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), WithoutRecord1());
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

// Each replacement carries what it was made for: two in the making at once,
// for two files, each takes the name of its own file with its own records,
// whichever is placed first.
TEST_F(RecordCopyTest, TwoReplacementsInTheMakingEachReplaceTheirOwnFile) {
  const Bytes second_before = Pattern(2 * kRecordSize, 90);
  WriteBytes(PathOf("second.swl"), second_before);
  OpenOriginal("menu.swl");
  RecordFile second;
  AssignFileName(second, PathOf("second.swl"));
  OpenRecordFile(second, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  RecordFileReplacement second_replacement;
  CreateReplacementRecordFile(replacement_, original_);
  CreateReplacementRecordFile(second_replacement, second);
  ASSERT_EQ(TakeIoError(), 0);
  CopyRecordRange(original_, replacement_.file, 0, 1);
  CopyRecordsToEnd(original_, replacement_.file, 2);
  CopyRecordsToEnd(second, second_replacement.file, 1);
  ASSERT_EQ(TakeIoError(), 0);
  CloseRecordFile(original_);
  CloseRecordFile(second);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_EQ(TakeIoError(), 0) << PendingIoReason();
  ReplaceRecordFile(second_replacement, second);
  EXPECT_EQ(TakeIoError(), 0) << PendingIoReason();
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), WithoutRecord1());
  EXPECT_EQ(ReadBytes(PathOf("second.swl")),
            Bytes(second_before.begin() + kRecordSize, second_before.end()));
  EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "second.swl"}));
  AssignFileName(second, "");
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
  EXPECT_EQ(replacement_.file.descriptor, -1);
  EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "other.swl"}));
}

// Another program has put a file of its own under the name since the copy
// began: that file is kept, and nothing is left of the copy.
TEST_F(RecordCopyTest, KeepsAFileAnotherProgramPutUnderTheNameMeanwhile) {
  OpenOriginal("menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  CopyRecordsToEnd(original_, replacement_.file, 1);
  ASSERT_EQ(TakeIoError(), 0);
  const Bytes theirs = Pattern(kRecordSize, 90);
  WriteBytes(PathOf("theirs"), theirs);
  ASSERT_EQ(rename(PathOf("theirs").c_str(), PathOf("menu.swl").c_str()), 0);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_NE(PendingIoReason().find("was replaced by another program"), std::string_view::npos);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), theirs);
  CloseRecordFile(replacement_.file);
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

// The claim goes over to the new file before it has the name: another
// process opening the name at any moment finds the file claimed.
TEST_F(RecordCopyTest, TheClaimGoesOverToTheNewFile) {
  OpenOriginal("menu.swl");
  ReplaceWithoutRecord1();
  ASSERT_EQ(TakeIoError(), 0);
  struct stat held;
  struct stat named;
  ASSERT_EQ(fstat(original_.claim, &held), 0);
  ASSERT_EQ(stat(PathOf("menu.swl").c_str(), &named), 0);
  EXPECT_EQ(held.st_ino, named.st_ino);
  RecordFile second;
  AssignFileName(second, PathOf("menu.swl"));
  OpenRecordFile(second, kRecordSize);
  ClaimRecordFile(second);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  AssignFileName(second, "");
}

// The records asked for, byte for byte, after what `to` holds at its
// position; both positions move past the bytes copied. Where `from` ends
// first, its whole records among them are copied, then code 100.
TEST_F(RecordCopyTest, CopiesTheRangeAskedForAndMovesBothPositions) {
  const Bytes fragment = Pattern(100, 70);
  Bytes with_fragment = before_;
  with_fragment.insert(with_fragment.end(), fragment.begin(), fragment.end());
  WriteBytes(PathOf("menu.swl"), with_fragment);
  const Bytes held = Pattern(kRecordSize, 10);
  // clang-format off
  const struct {
    const char* what;
    int32_t first;
    int32_t count;  // -1: CopyRecordsToEnd.
    int32_t first_copied;
    int32_t copied;
    uint16_t code;
  } kCases[] = {
      {"the middle record", 1, 1, 1, 1, 0},
      {"the first two", 0, 2, 0, 2, 0},
      {"no record", 1, 0, 1, 0, 0},
      {"a range past the end", 2, 3, 2, 1, kIoShortRead},
      {"a range beyond the end", 5, 1, 5, 0, kIoShortRead},
      {"to the end, over a fragment", 1, -1, 1, 2, kIoShortRead},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    OpenOriginal("menu.swl");
    WriteBytes(PathOf("copy.swl"), held);
    RecordFile copy;
    AssignFileName(copy, PathOf("copy.swl"));
    OpenRecordFile(copy, kRecordSize);
    SeekRecord(copy, 1);
    ASSERT_EQ(TakeIoError(), 0);
    if (test.count < 0) {
      CopyRecordsToEnd(original_, copy, test.first);
    } else {
      CopyRecordRange(original_, copy, test.first, test.count);
    }
    EXPECT_EQ(TakeIoError(), test.code);
    Bytes expected = held;
    const auto copied_from = with_fragment.begin() + test.first_copied * kRecordSize;
    expected.insert(expected.end(), copied_from, copied_from + test.copied * kRecordSize);
    EXPECT_EQ(ReadBytes(PathOf("copy.swl")), expected);
    EXPECT_EQ(copy.position, (1 + test.copied) * kRecordSize);
    EXPECT_EQ(original_.position, (test.first_copied + test.copied) * kRecordSize);
    EXPECT_EQ(ReadBytes(PathOf("menu.swl")), with_fragment);
    AssignFileName(copy, "");
  }
}

// A disk that fills during the copy into the replacement: code 101, and
// once the replacement is closed the menu and its folder are as they were.
TEST_F(RecordCopyTest, AFullDiskDuringTheCopyLeavesTheMenuAsItWas) {
  const std::string mounted = PathOf("small");
  ASSERT_EQ(mkdir(mounted.c_str(), 0777), 0);
  // 30 records take three of the disk's four pages; their copy cannot fit.
  const Bytes menu = Pattern(30 * kRecordSize, 50);
  const int status = RunInChild([&] {
    MountPrivateTmpfs(mounted, "size=16k");
    WriteBytes(mounted + "/menu.swl", menu);
    OpenOriginal("small/menu.swl");
    CreateReplacementRecordFile(replacement_, original_);
    if (TakeIoError() != 0) _exit(2);
    CopyRecordsToEnd(original_, replacement_.file, 0);
    const uint16_t code = TakeIoError();
    CloseRecordFile(replacement_.file);
    if (TakeIoError() != 0) _exit(3);
    if (ReadBytes(mounted + "/menu.swl") != menu) _exit(4);
    if (DirectoryNames(mounted) != std::vector<std::string>{"menu.swl"}) _exit(5);
    _exit(code);
  });
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
    GTEST_SKIP() << "this system refuses a private tmpfs (unshare or mount failed)";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kIoShortWrite);
}

// Where no claim was held none is made: the new file is free to claim.
TEST_F(RecordCopyTest, NoClaimIsMadeWhereNoneWasHeld) {
  AssignFileName(original_, PathOf("menu.swl"));
  OpenRecordFile(original_, kRecordSize);
  ReplaceWithoutRecord1();
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(original_.claim, -1);
  EXPECT_EQ(replacement_.file.descriptor, -1);
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), WithoutRecord1());
  RecordFile second;
  AssignFileName(second, PathOf("menu.swl"));
  OpenRecordFile(second, kRecordSize);
  ClaimRecordFile(second);
  EXPECT_EQ(TakeIoError(), 0);
  AssignFileName(second, "");
}

// A menu file made new: nameless until complete, then under its name in one
// step with the rights a new file of this process gets, claimed for
// `original_`, which stays closed.
TEST_F(RecordCopyTest, PlacesANewFileCompleteAndClaimed) {
  AssignFileName(original_, PathOf("new.swl"));
  CreateNewRecordFileFor(replacement_, original_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  const Bytes records = Pattern(2 * kRecordSize, 60);
  WriteRecord(replacement_.file, records);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
  const mode_t previous_mask = umask(027);
  PlaceNewRecordFile(replacement_, original_);
  umask(previous_mask);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadBytes(PathOf("new.swl")), records);
  struct stat status;
  ASSERT_EQ(stat(PathOf("new.swl").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(replacement_.file.descriptor, -1);
  EXPECT_EQ(original_.descriptor, -1);
  struct stat held;
  ASSERT_EQ(fstat(original_.claim, &held), 0);
  EXPECT_EQ(held.st_ino, status.st_ino);
  EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "new.swl"}));
}

// A name that is taken, or comes to be, is never made over: code 5 with a
// reason, the other file kept, nothing of the new one left.
TEST_F(RecordCopyTest, ANewFileNeverTakesANameThatIsTaken) {
  const Bytes theirs = Pattern(kRecordSize, 90);
  // clang-format off
  const struct {
    const char* what;
    bool taken_before;  // Else another program makes it meanwhile.
    const char* reason;
  } kCases[] = {
      {"a link to nothing", true, "exists, but could not be opened"},
      {"a file made meanwhile", false, "was made by another program meanwhile"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove(PathOf("new.swl"));
    if (test.taken_before) {
      ASSERT_EQ(symlink("nowhere", PathOf("new.swl").c_str()), 0);
    }
    AssignFileName(original_, PathOf("new.swl"));
    CreateNewRecordFileFor(replacement_, original_, kRecordSize);
    if (!test.taken_before) {
      ASSERT_EQ(TakeIoError(), 0);
      WriteRecord(replacement_.file, Pattern(kRecordSize, 60));
      WriteBytes(PathOf("new.swl"), theirs);
      PlaceNewRecordFile(replacement_, original_);
    }
    EXPECT_NE(PendingIoReason().find(test.reason), std::string_view::npos) << PendingIoReason();
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    if (test.taken_before) {
      EXPECT_EQ(replacement_.file.descriptor, -1);
      EXPECT_TRUE(std::filesystem::is_symlink(PathOf("new.swl")));
    } else {
      EXPECT_EQ(ReadBytes(PathOf("new.swl")), theirs);
      CloseRecordFile(replacement_.file);
    }
    EXPECT_EQ(original_.claim, -1);
    EXPECT_EQ(DirectoryNames(directory_), (std::vector<std::string>{"menu.swl", "new.swl"}));
  }
}

TEST_F(RecordCopyTest, ANewFileInAMissingFolderGives3) {
  AssignFileName(original_, PathOf("nowhere/new.swl"));
  CreateNewRecordFileFor(replacement_, original_, kRecordSize);
  EXPECT_EQ(TakeIoError(), kIoPathNotFound);
  EXPECT_EQ(replacement_.file.descriptor, -1);
}

// A stop in the middle of the copy: the menu is as it was and nothing of the
// copy is left.
TEST_F(RecordCopyTest, AStopDuringTheCopyLeavesNothingBehind) {
  GTEST_FLAG_SET(death_test_style, "fast");
  OpenOriginal("menu.swl");
  const auto stop_during_the_copy = [this] {
    CreateReplacementRecordFile(replacement_, original_);
    CopyRecordRange(original_, replacement_.file, 0, 1);
    SetIoError(kIoShortWrite);
    CheckIoError(CheckSite::kDeleteCopyBefore);
  };
  EXPECT_EXIT(stop_during_the_copy(), testing::ExitedWithCode(kIoShortWrite), "");
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), before_);
  EXPECT_EQ(DirectoryNames(directory_), std::vector<std::string>{"menu.swl"});
}

}  // namespace

namespace {

// A working directory whose path is far longer than PATH_MAX, reached a
// folder at a time: the replacing and the making of a menu file there work
// relative to its directory, so the path's length does not matter. Run in a
// child, which alone changes its working directory; the child also removes
// what it made, a folder at a time, as no path reaches it.
TEST_F(RecordCopyTest, WorksInAWorkingDirectoryOfAPathLongerThanTheSystemTakes) {
  const std::string folder(200, 'f');
  constexpr int kDepth = 24;  // Over 4,800 bytes below the test's directory.
  const Bytes records = Pattern(kRecordSize, 70);
  const int status = RunInChild([&] {
    if (chdir(directory_.c_str()) != 0) _exit(2);
    for (int depth = 0; depth < kDepth; ++depth) {
      if (mkdir(folder.c_str(), 0700) != 0 || chdir(folder.c_str()) != 0) _exit(2);
    }
    WriteBytes("menu.swl", before_);
    AssignFileName(original_, "menu.swl");
    OpenRecordFile(original_, kRecordSize);
    ClaimRecordFile(original_);
    ReplaceWithoutRecord1();
    if (TakeIoError() != 0) _exit(3);
    if (ReadBytes("menu.swl") != WithoutRecord1()) _exit(4);
    RecordFile target;
    AssignFileName(target, "new.swl");
    CreateNewRecordFileFor(replacement_, target, kRecordSize);
    WriteRecord(replacement_.file, records);
    PlaceNewRecordFile(replacement_, target);
    if (TakeIoError() != 0) _exit(5);
    if (ReadBytes("new.swl") != records) _exit(6);
    if (DirectoryNames(".") != std::vector<std::string>{"menu.swl", "new.swl"}) _exit(7);
    AssignFileName(target, "");
    AssignFileName(original_, "");
    unlink("menu.swl");
    unlink("new.swl");
    for (int depth = 0; depth < kDepth; ++depth) {
      if (chdir("..") != 0 || rmdir(folder.c_str()) != 0) _exit(8);
    }
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

// The folder of the menu swapped, between the copy and the replacing, for a
// link to another folder that holds a file of the same name: that file is
// never touched. The menu's own folder no longer is where its name leads, so
// nothing is changed at all.
TEST_F(RecordCopyTest, AFolderSwappedForALinkMeanwhileSteersNothing) {
  const Bytes victim = Pattern(2 * kRecordSize, 80);
  ASSERT_EQ(mkdir(PathOf("menus").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(PathOf("elsewhere").c_str(), 0700), 0);
  WriteBytes(PathOf("menus/menu.swl"), before_);
  WriteBytes(PathOf("elsewhere/menu.swl"), victim);
  OpenOriginal("menus/menu.swl");
  CreateReplacementRecordFile(replacement_, original_);
  ASSERT_EQ(TakeIoError(), 0);
  CopyRecordRange(original_, replacement_.file, 0, 1);
  CopyRecordsToEnd(original_, replacement_.file, 2);
  ASSERT_EQ(TakeIoError(), 0);
  ASSERT_EQ(rename(PathOf("menus").c_str(), PathOf("menus.old").c_str()), 0);
  ASSERT_EQ(symlink("elsewhere", PathOf("menus").c_str()), 0);
  CloseRecordFile(original_);
  ReplaceRecordFile(replacement_, original_);
  EXPECT_EQ(PendingIoReason(),
            PathOf("menus/menu.swl") + " was replaced by another program; nothing changed");
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  EXPECT_EQ(ReadBytes(PathOf("elsewhere/menu.swl")), victim);
  EXPECT_EQ(ReadBytes(PathOf("menus.old/menu.swl")), before_);
  EXPECT_EQ(DirectoryNames(PathOf("elsewhere")), std::vector<std::string>{"menu.swl"});
  EXPECT_EQ(DirectoryNames(PathOf("menus.old")), std::vector<std::string>{"menu.swl"});
  CloseRecordFile(replacement_.file);
}

// Before a replacement is made, the scratch files of this menu that a
// killed run left go: one no process holds, and one that is a second name
// of the menu itself (which would make the menu one of several names).
// Anything held, of another name, or not a plain file stays.
TEST_F(RecordCopyTest, RemovesTheScratchFilesAKilledRunLeftAndNothingElse) {
  WriteBytes(PathOf(".menu.swl.swledit-AAAAAA"), Pattern(kRecordSize, 50));
  WriteBytes(PathOf(".menu.swl.swledit-BBBBBB"), Pattern(kRecordSize, 51));
  ASSERT_EQ(link(PathOf("menu.swl").c_str(), PathOf(".menu.swl.swledit-CCCCCC").c_str()), 0);
  const std::vector<std::string> kept = {
      ".menu.swl.swledit-BBBBBB",   // Held by a living run.
      ".menu.swl.swledit-EEEEEEE",  // Not a name this program makes.
      ".menu.swl.swledit-GGGGGG",   // A link, not a plain file.
      ".other.swl.swledit-DDDDDD",  // Another menu's.
      "menu.swl",
      "menu.swl.swledit-FFFFFF",
  };
  WriteBytes(PathOf(".menu.swl.swledit-EEEEEEE"), Pattern(kRecordSize, 52));
  ASSERT_EQ(symlink("menu.swl", PathOf(".menu.swl.swledit-GGGGGG").c_str()), 0);
  WriteBytes(PathOf(".other.swl.swledit-DDDDDD"), Pattern(kRecordSize, 53));
  WriteBytes(PathOf("menu.swl.swledit-FFFFFF"), Pattern(kRecordSize, 54));
  const int held = open(PathOf(".menu.swl.swledit-BBBBBB").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  OpenOriginal("menu.swl");
  ReplaceWithoutRecord1();
  EXPECT_EQ(TakeIoError(), 0) << PendingIoReason();
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), WithoutRecord1());
  EXPECT_EQ(DirectoryNames(directory_), kept);
  close(held);
}

}  // namespace
