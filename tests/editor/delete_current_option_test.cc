#include "editor/delete_current_option.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "editor_fixture.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "support/console_testing.h"
#include "support/editor_texts.h"
#include "support/file_helpers.h"
#include "support/scoped_tmpfs.h"

namespace {

// `count` records as another program might write them: short strings with
// leftover bytes after their used lengths, which decoding and re-encoding
// would turn into zeros. Neighbouring records differ in every byte.
Bytes ForeignRecords(int count) {
  Bytes bytes(static_cast<size_t>(count) * kMenuOptionSize);
  for (size_t index = 0; index < bytes.size(); ++index) {
    bytes[index] = static_cast<uint8_t>(index * 7 + index / kMenuOptionSize * 31 + 1);
  }
  for (int record = 0; record < count; ++record) {
    uint8_t* start = bytes.data() + static_cast<size_t>(record) * kMenuOptionSize;
    // The pattern repeats every 256 records; the record's own number in its
    // first four bytes (X and Y) tells every record from every other.
    for (int byte = 0; byte < 4; ++byte) start[byte] = static_cast<uint8_t>(record >> (8 * byte));
    start[kOptionTextOffset] = 3;
    start[kCmdKeyOffset] = 1;
    start[kMStringOffset] = 2;
  }
  return bytes;
}

// `bytes` without record `record`.
Bytes WithoutRecord(const Bytes& bytes, int record) {
  Bytes rest = bytes;
  const auto start = rest.begin() + static_cast<std::ptrdiff_t>(record) * kMenuOptionSize;
  rest.erase(start, start + kMenuOptionSize);
  return rest;
}

MenuOption DecodeFirstRecord(const Bytes& bytes) {
  return DecodeMenuOption(ConstMenuOptionBytes(bytes.data(), kMenuOptionSize));
}

class DeleteCurrentOptionTest : public EditorTest {
 protected:
  // The state every deletion leaves: the file holds `expected`, MenuFile is
  // open at 0 with record 0 current, and nothing is left beside it.
  void ExpectDeleted(const Bytes& expected, const std::string& name = "NAME.SWL",
                     const std::vector<std::string>& others = {}) {
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadBytes(name), expected);
    EXPECT_GE(MenuFile.descriptor, 0);
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, DecodeFirstRecord(expected));
    std::vector<std::string> entries = others;
    entries.push_back(std::filesystem::path(name).filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(DirectoryNames(std::filesystem::path(name).parent_path().empty()
                                 ? "."
                                 : std::filesystem::path(name).parent_path().string()),
              entries);
  }
};

TEST_F(DeleteCurrentOptionTest, RemovesTheCurrentRecordKeepingTheOthersByteForByte) {
  struct Case {
    int records;
    int current;
  };
  const Case cases[] = {{2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}, {6, 4}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.records << " records, current " << test.current);
    const Bytes before = ForeignRecords(test.records);
    OpenMenuBytes(before, test.current);
    DeleteCurrentOption();
    ExpectDeleted(WithoutRecord(before, test.current));
    CloseRecordFile(MenuFile);
  }
}

TEST_F(DeleteCurrentOptionTest, ASecondDeleteRemovesRecordZero) {
  const Bytes before = ForeignRecords(4);
  OpenMenuBytes(before, 2);
  DeleteCurrentOption();
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(WithoutRecord(before, 2), 0));
}

// Positions are 32-bit: a record past 32,767 is deleted exactly, not one
// whose number has the same low 16 bits.
TEST_F(DeleteCurrentOptionTest, DeletesExactlyBeyond32767Records) {
  const Bytes before = ForeignRecords(32770);
  OpenMenuBytes(before, 32768);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 32768));
}

// The host must still be able to read the menu: the new file takes the old
// one's access rights, whatever the mask of the editor's process.
TEST_F(DeleteCurrentOptionTest, TheNewMenuKeepsTheOldAccessRights) {
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 1);
  ASSERT_EQ(chmod("NAME.SWL", 0604), 0);
  const mode_t previous_mask = umask(077);
  DeleteCurrentOption();
  umask(previous_mask);
  ExpectDeleted(WithoutRecord(before, 1));
  struct stat status;
  ASSERT_EQ(stat("NAME.SWL", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

// A menu that belongs to the host's user stays that user's when root
// deletes from it: the host can still read it.
TEST_F(DeleteCurrentOptionTest, TheNewMenuKeepsTheOldOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  constexpr uid_t kNobody = 65534;
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 0);
  ASSERT_EQ(chown("NAME.SWL", kNobody, kNobody), 0);
  ASSERT_EQ(chmod("NAME.SWL", 0600), 0);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 0));
  struct stat status;
  ASSERT_EQ(stat("NAME.SWL", &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_gid, kNobody);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// "temp." is an ordinary file of the operator's like any other: a file, or a
// link, of that name is never opened, emptied or followed by a delete.
TEST_F(DeleteCurrentOptionTest, AFileNamedTempIsNeverTouched) {
  const Bytes other(1000, 0x5A);
  WriteBytes("other", other);
  const Bytes old_temp(5000, 0xEE);
  for (const bool link_to_other : {false, true}) {
    SCOPED_TRACE(link_to_other ? "a link to another file" : "a file");
    unlink("temp.");
    if (link_to_other) {
      ASSERT_EQ(symlink("other", "temp."), 0);
    } else {
      WriteBytes("temp.", old_temp);
    }
    const Bytes before = ForeignRecords(3);
    OpenMenuBytes(before, 2);
    DeleteCurrentOption();
    ExpectDeleted(WithoutRecord(before, 2), "NAME.SWL", {"other", "temp."});
    EXPECT_EQ(ReadBytes("other"), other);
    struct stat status;
    ASSERT_EQ(lstat("temp.", &status), 0);
    EXPECT_EQ(S_ISLNK(status.st_mode), link_to_other);
    if (!link_to_other) {
      EXPECT_EQ(ReadBytes("temp."), old_temp);
    }
  }
}

// A menu file that is a link into another folder: the file it leads to
// takes the new set, in its own folder; the link stays a link to it.
TEST_F(DeleteCurrentOptionTest, ASymbolicLinkKeepsLeadingToTheNewMenu) {
  ASSERT_EQ(mkdir("shared", 0777), 0);
  const Bytes before = ForeignRecords(3);
  WriteBytes("shared/REAL.SWL", before);
  ASSERT_EQ(symlink("shared/REAL.SWL", "NAME.SWL"), 0);
  OpenMenuBytes(before, 1, "shared/REAL.SWL");
  AssignFileName(MenuFile, "NAME.SWL");
  OpenRecordFile(MenuFile, kMenuOptionSize);
  SeekRecord(MenuFile, 1);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 1), "shared/REAL.SWL");
  char target[64] = {};
  ASSERT_GT(readlink("NAME.SWL", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "shared/REAL.SWL");
  EXPECT_EQ(DirectoryNames("."), (std::vector<std::string>{"NAME.SWL", "shared"}));
}

// Names that lead to the menu file in roundabout ways, "temp." among them,
// take the new set like any other.
TEST_F(DeleteCurrentOptionTest, AnyNameOfTheMenuTakesTheNewSet) {
  ASSERT_EQ(mkdir("sub", 0777), 0);
  for (const char* name : {"./././/temp.", "sub/../NAME.SWL"}) {
    SCOPED_TRACE(name);
    const Bytes before = ForeignRecords(3);
    OpenMenuBytes(before, 1, name);
    DeleteCurrentOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ReadBytes(name), WithoutRecord(before, 1));
    std::vector<std::string> expected = {std::filesystem::path(name).filename().string(), "sub"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DirectoryNames("."), expected);
    AssignFileName(MenuFile, "");
    unlink(name);
  }
}

// The claim on the menu goes over to the new file with the name: another
// editor opening the menu after the delete is still refused.
TEST_F(DeleteCurrentOptionTest, TheClaimMovesToTheNewMenu) {
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 1);
  ClaimRecordFile(MenuFile);
  ASSERT_EQ(PendingIoError(), 0);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 1));
  struct stat claimed;
  struct stat named;
  ASSERT_EQ(fstat(MenuFile.claim, &claimed), 0);
  ASSERT_EQ(stat("NAME.SWL", &named), 0);
  EXPECT_EQ(claimed.st_ino, named.st_ino);
  RecordFile second;
  AssignFileName(second, "NAME.SWL");
  OpenRecordFile(second, kMenuOptionSize);
  ClaimRecordFile(second);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  AssignFileName(second, "");
}

TEST_F(DeleteCurrentOptionTest, RefusesTheLastOption) {
  struct Case {
    const char* name;
    bool temp_file_before;
    int fragment;  // Bytes after the one whole record.
  };
  // clang-format off
  const Case cases[] = {
      {"one record", false, 0},
      {"an older temp. stays as it was", true, 0},
      {"a trailing fragment is not a record", false, 100},
  };
  // clang-format on
  const Bytes old_temp(700, 0x5A);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.temp_file_before) WriteBytes("temp.", old_temp);
    Bytes before = ForeignRecords(1);
    before.resize(before.size() + test.fragment, 0x77);
    OpenMenuBytes(before, 0);
    const MenuOption current = CurrentOption;
    // The message takes the colour in force (the command list's blue on the
    // real screen); another colour shows that it sets none of its own.
    SetTextColor(5);
    DeleteCurrentOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ConsoleScreen().RowText(0), kRefusalLine);
    EXPECT_EQ(ConsoleScreen().At(0, 0).Foreground(), 5);
    EXPECT_EQ(ConsoleScreen().CursorRow(), 1);
    EXPECT_EQ(ReadBytes("NAME.SWL"), before);
    EXPECT_EQ(CurrentOption, current);
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(Exists("temp."), test.temp_file_before);
    if (test.temp_file_before) {
      EXPECT_EQ(ReadBytes("temp."), old_temp);
    }
    CloseRecordFile(MenuFile);
    unlink("temp.");
  }
}

// The stop comes from a child: the menu file is then looked at in this
// process, in the same directory, so the style must be "fast" (a fork), not
// a fresh run of the test elsewhere.
TEST_F(DeleteCurrentOptionTest, ATrailingFragmentStopsBeforeAnythingIsWritten) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int current : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "current " << current);
    Bytes before = ForeignRecords(3);
    before.resize(before.size() + 100, 0x42);
    OpenMenuBytes(before, current);
    EXPECT_EXIT(DeleteCurrentOption(), testing::ExitedWithCode(kIoShortRead), "");
    EXPECT_EQ(ReadBytes("NAME.SWL"), before);
    EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"NAME.SWL"});
    CloseRecordFile(MenuFile);
  }
}

// A file of several names cannot be replaced without parting them: the
// delete refuses it, and every name keeps the same, unchanged file.
TEST_F(DeleteCurrentOptionTest, AMenuWithOtherNamesIsRefusedUnchanged) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 1);
  ASSERT_EQ(link("NAME.SWL", "OTHER.SWL"), 0);
  EXPECT_EXIT(DeleteCurrentOption(), testing::ExitedWithCode(kIoAccessDenied),
              "swledit: NAME.SWL: has other names \\(hard links\\)");
  EXPECT_EQ(ReadBytes("NAME.SWL"), before);
  struct stat status;
  ASSERT_EQ(stat("OTHER.SWL", &status), 0);
  EXPECT_EQ(status.st_nlink, 2u);
  EXPECT_EQ(DirectoryNames("."), (std::vector<std::string>{"NAME.SWL", "OTHER.SWL"}));
}

// A disk that fills during the copy: a file-size limit on the process, or a
// small file system for the menu (root only).
TEST_F(DeleteCurrentOptionTest, AFullDiskStopsTheCopyWithTheMenuUnchanged) {
  GTEST_FLAG_SET(death_test_style, "fast");
  {
    SCOPED_TRACE("a file-size limit");
    const Bytes before = ForeignRecords(6);
    OpenMenuBytes(before, 1);
    // The limit ends the copy part-way through its third record.
    const auto fill_a_small_disk = [] {
      const rlimit limit{2 * kMenuOptionSize + 100, 2 * kMenuOptionSize + 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      DeleteCurrentOption();
    };
    ExpectStopAt(fill_a_small_disk, kIoShortWrite, CheckSite::kDeleteCopyAfter);
    EXPECT_EQ(ReadBytes("NAME.SWL"), before);
    EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"NAME.SWL"});
  }
  SCOPED_TRACE("a small file system");
  // 100 records fill eight 4 KiB pages of its twelve; the copy needs as many
  // again.
  const ScopedTmpfs small("small", "48k");
  if (!small.mounted()) GTEST_SKIP() << small.reason();
  const Bytes before = ForeignRecords(100);
  OpenMenuBytes(before, 1, "small/NAME.SWL");
  ExpectStopAt(DeleteCurrentOption, kIoShortWrite, CheckSite::kDeleteCopyAfter);
  EXPECT_EQ(ReadBytes("small/NAME.SWL"), before);
  EXPECT_EQ(DirectoryNames("small"), std::vector<std::string>{"NAME.SWL"});
  // The tmpfs can go only once the editor lets go of the menu's directory.
  AssignFileName(MenuFile, "");
}

// A directory the operator may write but not read: the new set takes the
// menu file's name, and the flush of the directory that this user cannot
// open is no failure.
TEST_F(DeleteCurrentOptionTest, ADirectoryThatCannotBeReadStillTakesTheNewMenu) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  GTEST_FLAG_SET(death_test_style, "fast");
  constexpr uid_t kNobody = 65534;
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 1);
  ASSERT_EQ(chown("NAME.SWL", kNobody, kNobody), 0);
  ASSERT_EQ(chown(".", kNobody, kNobody), 0);
  ASSERT_EQ(chmod(".", 0300), 0);
  const auto delete_as_nobody = [] {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    DeleteCurrentOption();
    _exit(PendingIoError());
  };
  EXPECT_EXIT(delete_as_nobody(), testing::ExitedWithCode(0), "");
  ASSERT_EQ(chmod(".", 0700), 0);
  EXPECT_EQ(ReadBytes("NAME.SWL"), WithoutRecord(before, 1));
}

TEST_F(DeleteCurrentOptionTest, ReplacesAMenuFileOnAnotherFileSystem) {
  const ScopedTmpfs other("m", "1m");
  if (!other.mounted()) GTEST_SKIP() << other.reason();
  const Bytes before = ForeignRecords(4);
  OpenMenuBytes(before, 1, "m/NAME.SWL");
  ASSERT_EQ(chmod("m/NAME.SWL", 0644), 0);
  const mode_t previous_mask = umask(077);
  DeleteCurrentOption();
  umask(previous_mask);
  ExpectDeleted(WithoutRecord(before, 1), "m/NAME.SWL");
  struct stat status;
  ASSERT_EQ(stat("m/NAME.SWL", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"m"});
  // The editor holds the menu's directory until the name is bound anew; the
  // tmpfs can go only after.
  AssignFileName(MenuFile, "");
}

}  // namespace
