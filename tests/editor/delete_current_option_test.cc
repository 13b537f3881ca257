#include "editor/delete_current_option.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "menu_data/menu_file.h"
#include "services/console.h"
#include "services/console_testing.h"
#include "services/io_error.h"
#include "services/record_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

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

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0;
}

class DeleteCurrentOptionTest : public EditorTest {
 protected:
  // Writes `bytes` as the menu file `name` and opens it as the editor does,
  // with record `position` as the current option.
  void OpenMenuBytes(const Bytes& bytes, int position, const std::string& name = "NAME.SWL") {
    WriteFile(name, bytes);
    FileName.Assign(name);
    AssignFileName(MenuFile, name);
    OpenRecordFile(MenuFile, kMenuOptionSize);
    SeekRecord(MenuFile, position);
    ReadMenuOption(MenuFile, CurrentOption);
    SeekRecord(MenuFile, position);
    ASSERT_EQ(PendingIoError(), 0);
    OpenTestConsole(80, 25, "");
  }

  // The state every deletion leaves: the file holds `expected`, MenuFile is
  // open at 0 with record 0 current, and no "temp." remains.
  void ExpectDeleted(const Bytes& expected, const std::string& name = "NAME.SWL") {
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(FileBytes(name), expected);
    EXPECT_GE(MenuFile.descriptor, 0);
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(CurrentOption, DecodeFirstRecord(expected));
    EXPECT_FALSE(Exists("temp."));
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
// one's access rights, not those "temp." was made with.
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

TEST_F(DeleteCurrentOptionTest, EmptiesAnExistingTempFile) {
  // Longer than the new menu: leftovers would show at its end.
  WriteFile("temp.", Bytes(5000, 0xEE));
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 0);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 0));
}

TEST_F(DeleteCurrentOptionTest, RefusesTheLastOption) {
  struct Case {
    const char* name;
    bool temp_file_before;
    int fragment;  // Bytes after the one whole record.
  };
  const Case cases[] = {
      {"one record", false, 0},
      {"an older temp. stays as it was", true, 0},
      {"a trailing fragment is not a record", false, 100},
  };
  const Bytes old_temp(700, 0x5A);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.temp_file_before) WriteFile("temp.", old_temp);
    Bytes before = ForeignRecords(1);
    before.resize(before.size() + test.fragment, 0x77);
    OpenMenuBytes(before, 0);
    const MenuOption current = CurrentOption;
    // The message takes the colour in force (the command list's blue on the
    // real screen); another colour shows that it sets none of its own.
    SetTextColor(5);
    DeleteCurrentOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(ConsoleScreen().RowText(0), "Last Option! Go Delete The File!!");
    EXPECT_EQ(ConsoleScreen().At(0, 0).attribute & 0x0F, 5);
    EXPECT_EQ(ConsoleScreen().CursorRow(), 1);
    EXPECT_EQ(FileBytes("NAME.SWL"), before);
    EXPECT_EQ(CurrentOption, current);
    EXPECT_EQ(RecordPosition(MenuFile), 0);
    EXPECT_EQ(Exists("temp."), test.temp_file_before);
    if (test.temp_file_before) {
      EXPECT_EQ(FileBytes("temp."), old_temp);
    }
    CloseRecordFile(MenuFile);
    unlink("temp.");
  }
}

// The stop comes from a child: the menu file is then looked at in this
// process, in the same directory, so the style must be "fast" (a fork), not
// a fresh run of the test elsewhere.
TEST_F(DeleteCurrentOptionTest, ATrailingFragmentStopsTheCopyWithTheMenuUnchanged) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int current : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "current " << current);
    Bytes before = ForeignRecords(3);
    before.resize(before.size() + 100, 0x42);
    OpenMenuBytes(before, current);
    EXPECT_EXIT(DeleteCurrentOption(), testing::ExitedWithCode(kIoShortRead), "");
    EXPECT_EQ(FileBytes("NAME.SWL"), before);
    // As the read of the fragment fails, every whole record but the deleted
    // one has been copied.
    Bytes whole = before;
    whole.resize(3 * kMenuOptionSize);
    EXPECT_EQ(FileBytes("temp."), WithoutRecord(whole, current));
    CloseRecordFile(MenuFile);
  }
}

// "temp." that is the menu file under another name (a link, or the typed
// name itself, such as "./././/temp."): emptying it would empty the menu, so
// the delete stops with 5 before anything is written.
TEST_F(DeleteCurrentOptionTest, ATempThatIsTheMenuFileStopsWithTheMenuUnchanged) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const Bytes before = ForeignRecords(3);
  struct Case {
    const char* what;
    const char* menu_name;
    int (*make_temp)(const char*, const char*);  // nullptr: the menu is "temp.".
  };
  const Case cases[] = {
      {"hard link", "NAME.SWL", link},
      {"symbolic link", "NAME.SWL", symlink},
      {"the menu's own name", "./././/temp.", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    unlink("temp.");
    OpenMenuBytes(before, 1, test.menu_name);
    if (test.make_temp != nullptr) {
      ASSERT_EQ(test.make_temp(test.menu_name, "temp."), 0);
    }
    EXPECT_EXIT(DeleteCurrentOption(), testing::ExitedWithCode(kIoAccessDenied), "");
    EXPECT_EQ(FileBytes(test.menu_name), before);
    CloseRecordFile(MenuFile);
  }
}

// A "temp." that leads elsewhere is replaced by a file of its own: the file
// it led to is not emptied, and the delete completes.
TEST_F(DeleteCurrentOptionTest, ATempLinkToAnotherFileIsReplacedNotFollowed) {
  const Bytes other(1000, 0x5A);
  WriteFile("other", other);
  ASSERT_EQ(symlink("other", "temp."), 0);
  const Bytes before = ForeignRecords(3);
  OpenMenuBytes(before, 2);
  DeleteCurrentOption();
  ExpectDeleted(WithoutRecord(before, 2));
  EXPECT_EQ(FileBytes("other"), other);
}

TEST_F(DeleteCurrentOptionTest, AFullDiskStopsTheCopyWithTheMenuUnchanged) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const Bytes before = ForeignRecords(6);
  OpenMenuBytes(before, 1);
  // The file-size limit stands for the full disk; it ends "temp." part-way
  // through its third record.
  const auto fill_a_small_disk = [] {
    const rlimit limit{2 * kMenuOptionSize + 100, 2 * kMenuOptionSize + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    DeleteCurrentOption();
  };
  EXPECT_EXIT(fill_a_small_disk(), testing::ExitedWithCode(kIoShortWrite), "");
  EXPECT_EQ(FileBytes("NAME.SWL"), before);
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
  EXPECT_EQ(FileBytes("NAME.SWL"), WithoutRecord(before, 1));
}

// Unmounts the file system made for one test when the test ends.
class MountedTmpfs {
 public:
  explicit MountedTmpfs(const std::string& directory) : directory_(directory) {
    mkdir(directory.c_str(), 0777);
    mounted_ = mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=1m") == 0;
    error_ = errno;
  }
  ~MountedTmpfs() {
    if (MenuFile.descriptor >= 0) CloseRecordFile(MenuFile);
    if (mounted_) umount(directory_.c_str());
  }
  bool mounted() const { return mounted_; }
  const char* error() const { return std::strerror(error_); }

 private:
  std::string directory_;
  bool mounted_;
  int error_;
};

TEST_F(DeleteCurrentOptionTest, ReplacesAMenuFileOnAnotherFileSystem) {
  const MountedTmpfs other("m");
  if (!other.mounted()) {
    GTEST_SKIP() << "a tmpfs for the menu file needs mount rights (root): " << other.error();
  }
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
  // The staging copy beside the menu file has taken its name.
  EXPECT_FALSE(Exists("m/NAME.SWL.temp."));
}

}  // namespace
