/*
 * Exercises the record file calls against real files in a temporary directory and compares what
 * they leave on disk with expected bytes. A test binds the fixture's file to a name, makes the
 * calls, then takes the pending I/O error code, which both reads and clears it, so a code left
 * untaken would be seen by the next check. Tests that change resource limits, signal actions or
 * mounts do so in a forked child, whose exit status carries the code or a small failure number
 * back. File names, sizes and positions are checked next to the codes, because a refused call must
 * also leave its surroundings as they were.
 */
#include "services/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRecordSize = 326;

using Bytes = std::vector<uint8_t>;

// `count` bytes that differ from record to record, so a byte in the wrong
// place shows.
Bytes Pattern(size_t count, uint8_t seed) {
  Bytes bytes(count);
  for (size_t index = 0; index < count; ++index) {
    // The cast wraps modulo 256. One record on, the value has moved by 326 * 7 = 2282, which is
    // 234 modulo 256: with seed 1 record 0 starts with 1 and record 1 with 235. Seeds that differ
    // by one give patterns that differ in every byte.
    bytes[index] = static_cast<uint8_t>(seed + index * 7);
  }
  return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // The stream's destructor flushes and closes it on return, so the bytes are in the file before
  // the caller opens it by another route.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened also gives an empty result, so emptiness alone does not show that
// the file exists.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat looks at the name itself: a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Runs `body` in a child process and returns the child's wait status. The
// body ends the child with _exit; reaching the end is status 1.
template <typename Body>
int RunInChild(Body body) {
  // The child works on a copy of the test's memory, so a failed expectation there would not reach
  // the parent; results have to travel in the exit status. Limits, signal actions and mount
  // namespaces changed in the child end with it.
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// A temporary directory made for each test, removed after it; the pending
// error code starts and ends clear.
class RecordFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the directory's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/swledit-records-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    // Successful calls do not clear a pending code, so one left by an earlier test would be taken
    // for a failure of this one.
    TakeIoError();
  }
  void TearDown() override {
    // Many tests end with the file already closed, where the descriptor is -1 and there is nothing
    // to release.
    if (file_.descriptor >= 0) close(file_.descriptor);
    std::filesystem::remove_all(directory_);
    TakeIoError();
  }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  // Binds the file to `name` in the temporary directory.
  void Bind(const std::string& name) { AssignFileName(file_, PathOf(name)); }

  std::string directory_;
  // Shared by the loops over cases: binding it again closes whatever the previous case left open.
  RecordFile file_;
};

TEST_F(RecordFileTest, WritesAndReadsRecordsAtThePosition) {
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 0);
  const Bytes first = Pattern(kRecordSize, 1);
  const Bytes second = Pattern(kRecordSize, 2);
  // Each write goes to the current position and moves it on by one record, so the two land at byte
  // 0 and byte 326 without a seek between them.
  WriteRecord(file_, first);
  WriteRecord(file_, second);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordPosition(file_), 2);
  EXPECT_EQ(RecordCount(file_), 2);

  // Each record is in the file when the write returns: nothing is held back.
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(ReadFile(PathOf("menu.swl")), expected);

  SeekRecord(file_, 1);
  Bytes record(kRecordSize);
  // Reading moves the position as writing does: from record 1 to record 2, the end of the file.
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(record, second);
  EXPECT_EQ(RecordPosition(file_), 2);

  // Overwriting in place leaves the count alone.
  SeekRecord(file_, 0);
  WriteRecord(file_, second);
  // The position is 1 here while the count is still 2: the count follows the length of the file,
  // not the position.
  EXPECT_EQ(RecordCount(file_), 2);
  SeekRecord(file_, 0);
  ReadRecord(file_, record);
  EXPECT_EQ(record, second);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, OpensAnExistingFileAtPositionZeroClosedOnExec) {
  const Bytes content = Pattern(2 * kRecordSize, 3);
  WriteFile(PathOf("menu.swl"), content);
  Bind("menu.swl");
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  // The field counts bytes, while RecordPosition counts records; at zero the two agree.
  EXPECT_EQ(file_.position, 0);
  EXPECT_EQ(RecordCount(file_), 2);
  // With this flag set, a program started through exec does not inherit the descriptor.
  EXPECT_NE(fcntl(file_.descriptor, F_GETFD) & FD_CLOEXEC, 0);
  Bytes record(kRecordSize);
  ReadRecord(file_, record);
  EXPECT_EQ(record, Bytes(content.begin(), content.begin() + kRecordSize));
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, ShortReadStoresTheBytesAndMovesByThem) {
  // 426 bytes: one whole record, then 100 bytes of a second. The seek to record 1 goes to byte
  // 326, which leaves 100 bytes to read.
  const Bytes content = Pattern(kRecordSize + 100, 4);
  WriteFile(PathOf("fragment.swl"), content);
  Bind("fragment.swl");
  OpenRecordFile(file_, kRecordSize);
  SeekRecord(file_, 1);
  ASSERT_EQ(TakeIoError(), 0);

  // The filler marks what the read did not store: bytes 0 to 99 come from the file and the other
  // 226 must still be 0xEE.
  Bytes record(kRecordSize, 0xEE);
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
  Bytes expected(content.begin() + kRecordSize, content.end());
  expected.resize(kRecordSize, 0xEE);
  EXPECT_EQ(record, expected);
  // After a short read the position is byte 426, which is not a record boundary, so the next call
  // does not start at a record unless a seek comes first.
  EXPECT_EQ(file_.position, kRecordSize + 100);

  // At the end a read moves nothing and is short as well.
  Bytes untouched(kRecordSize, 0x55);
  ReadRecord(file_, untouched);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
  EXPECT_EQ(untouched, Bytes(kRecordSize, 0x55));
  EXPECT_EQ(file_.position, kRecordSize + 100);
}

TEST_F(RecordFileTest, RecordCountIgnoresAPartialLastRecord) {
  // 662 bytes: 662 / 326 is 2 with 10 bytes over, and those 10 do not count as a record.
  WriteFile(PathOf("partial.swl"), Pattern(2 * kRecordSize + 10, 5));
  Bind("partial.swl");
  OpenRecordFile(file_, kRecordSize);
  SeekRecord(file_, 1);
  EXPECT_EQ(RecordCount(file_), 2);
  // Asking for the count must not disturb the position, or a read after it would fetch the wrong
  // record.
  EXPECT_EQ(RecordPosition(file_), 1);
  SeekRecord(file_, 2);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, SeekBeyondTheEndIsAcceptedAndAWriteThereExtends) {
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  WriteRecord(file_, Pattern(kRecordSize, 6));
  // Only the position moves, to byte 5 * 326 = 1630; the file stays 326 bytes long until something
  // is written there.
  SeekRecord(file_, 5);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordPosition(file_), 5);
  EXPECT_EQ(RecordCount(file_), 1);
  WriteRecord(file_, Pattern(kRecordSize, 7));
  EXPECT_EQ(TakeIoError(), 0);
  // The write ends at byte 1956, which is 6 * 326. Records 1 to 4 were never written and count all
  // the same; the system reads such a gap as zeros.
  EXPECT_EQ(RecordCount(file_), 6);
  EXPECT_EQ(RecordPosition(file_), 6);
}

TEST_F(RecordFileTest, PositionsBeyond32767RecordsAreExact) {
  Bind("large.swl");
  CreateRecordFile(file_, kRecordSize);
  // Record 40000 does not fit a signed 16-bit number. It starts at byte 13,040,000, and the write
  // after it ends at 13,040,326. The gap before it is never written, so on file systems with
  // sparse files it takes hardly any disk space.
  SeekRecord(file_, 40000);
  WriteRecord(file_, Pattern(kRecordSize, 8));
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 40001);
  EXPECT_EQ(file_.position, int64_t{40001} * kRecordSize);
}

TEST_F(RecordFileTest, CreateEmptiesAnExistingFile) {
  WriteFile(PathOf("menu.swl"), Pattern(3 * kRecordSize, 9));
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 0);
  EXPECT_TRUE(ReadFile(PathOf("menu.swl")).empty());
}

// A link named like the file to create is replaced, not followed: the file
// it leads to is never emptied.
TEST_F(RecordFileTest, CreateReplacesASymbolicLinkInsteadOfEmptyingItsTarget) {
  const Bytes kept = Pattern(2 * kRecordSize, 21);
  WriteFile(PathOf("kept.swl"), kept);
  ASSERT_EQ(symlink(PathOf("kept.swl").c_str(), PathOf("scratch").c_str()), 0);
  Bind("scratch");
  CreateRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadFile(PathOf("kept.swl")), kept);
  struct stat status;
  // lstat and not stat: stat would follow a link left in place and report a regular file in either
  // case.
  ASSERT_EQ(lstat(PathOf("scratch").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
}

// A scratch copy never empties the file it is a copy of, whatever name
// leads there: the create is refused with 5 and nothing is touched.
TEST_F(RecordFileTest, ScratchCreateRefusesANameOfTheOriginal) {
  const Bytes content = Pattern(2 * kRecordSize, 22);
  WriteFile(PathOf("menu.swl"), content);
  ASSERT_EQ(link(PathOf("menu.swl").c_str(), PathOf("hard").c_str()), 0);
  ASSERT_EQ(symlink(PathOf("menu.swl").c_str(), PathOf("soft").c_str()), 0);
  RecordFile original;
  AssignFileName(original, PathOf("menu.swl"));
  OpenRecordFile(original, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  // All four names reach the same file, but only the first is spelled like the name the original
  // was bound to, so comparing names would not be enough to refuse the rest.
  for (const char* name : {"menu.swl", "hard", "soft", "./menu.swl"}) {
    SCOPED_TRACE(name);
    Bind(name);
    CreateScratchRecordFile(file_, kRecordSize, original);
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    EXPECT_EQ(file_.descriptor, -1);
    EXPECT_EQ(ReadFile(PathOf("menu.swl")), content);
  }
  // The same call with a free name succeeds, which shows that the refusals above came from the
  // names.
  Bind("other");
  CreateScratchRecordFile(file_, kRecordSize, original);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_GE(file_.descriptor, 0);
  // The fixture closes only its own file, so this local one has to be closed here.
  CloseRecordFile(original);
}

TEST_F(RecordFileTest, CreateNewMakesANewEmptyFile) {
  Bind("new.swl");
  CreateNewRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_GE(file_.descriptor, 0);
  EXPECT_EQ(RecordCount(file_), 0);
  EXPECT_TRUE(Exists(PathOf("new.swl")));
}

TEST_F(RecordFileTest, CreateNewNeverEmptiesAnExistingFile) {
  const Bytes content = Pattern(kRecordSize, 10);
  WriteFile(PathOf("menu.swl"), content);
  // The link's name exists although it is not itself a record file; creating through it must
  // neither follow it nor replace it, unlike CreateRecordFile.
  ASSERT_EQ(symlink(PathOf("menu.swl").c_str(), PathOf("link.swl").c_str()), 0);
  for (const char* name : {"menu.swl", "link.swl"}) {
    SCOPED_TRACE(name);
    Bind(name);
    CreateNewRecordFile(file_, kRecordSize);
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    EXPECT_EQ(file_.descriptor, -1);
    EXPECT_EQ(ReadFile(PathOf("menu.swl")), content);
  }
}

TEST_F(RecordFileTest, OpeningFailuresGiveTheirCodesAndLeaveTheFileClosed) {
  WriteFile(PathOf("plain"), Bytes{1, 2, 3});
  mkdir(PathOf("folder").c_str(), 0777);
  // The system reports a missing file and a missing directory with the same errno, ENOENT, yet the
  // table expects different codes for them, so errno alone cannot decide the code.
  enum Operation { kOpen, kCreate, kCreateNew };
  const struct {
    const char* what;
    Operation operation;
    const char* name;
    uint16_t code;
  } kCases[] = {
      {"open a missing file", kOpen, "missing.swl", kIoFileNotFound},
      {"open in a missing directory", kOpen, "nowhere/menu.swl", kIoPathNotFound},
      {"open below a plain file", kOpen, "plain/menu.swl", kIoPathNotFound},
      {"open a directory", kOpen, "folder", kIoAccessDenied},
      {"create in a missing directory", kCreate, "nowhere/menu.swl", kIoPathNotFound},
      {"create below a plain file", kCreate, "plain/menu.swl", kIoPathNotFound},
      {"create a directory", kCreate, "folder", kIoAccessDenied},
      {"create new in a missing directory", kCreateNew, "nowhere/menu.swl", kIoPathNotFound},
      {"create new over a directory", kCreateNew, "folder", kIoAccessDenied},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Bind(test.name);
    switch (test.operation) {
      case kOpen: OpenRecordFile(file_, kRecordSize); break;
      case kCreate: CreateRecordFile(file_, kRecordSize); break;
      case kCreateNew: CreateNewRecordFile(file_, kRecordSize); break;
    }
    EXPECT_EQ(TakeIoError(), test.code);
    EXPECT_EQ(file_.descriptor, -1);
  }
}

TEST_F(RecordFileTest, AFailedReopenLeavesTheFileClosed) {
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  // Removing the name leaves the open descriptor working; only an open by name can notice that the
  // file is gone.
  ASSERT_EQ(unlink(PathOf("menu.swl").c_str()), 0);
  // Kept because the failed reopen sets the field to -1. Nothing is opened afterwards, so the
  // number is not reused before it is checked.
  const int old_descriptor = file_.descriptor;
  OpenRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), kIoFileNotFound);
  EXPECT_EQ(file_.descriptor, -1);
  // The old descriptor was closed, not leaked.
  EXPECT_EQ(fcntl(old_descriptor, F_GETFD), -1);
}

TEST_F(RecordFileTest, ASucceedingOperationLeavesAPendingCodeAlone) {
  // A code planted first must survive the run of successful calls below. A caller can therefore
  // make several calls and ask for the code once at the end.
  SetIoError(kIoShortRead);
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  WriteRecord(file_, Pattern(kRecordSize, 11));
  SeekRecord(file_, 0);
  EXPECT_EQ(RecordCount(file_), 1);
  CloseRecordFile(file_);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
}

TEST_F(RecordFileTest, ANeverBoundFileFailsWith102AndDoesNothing) {
  // Lambdas without captures convert to plain function pointers; kRecordSize is a constant and
  // needs no capture.
  const struct {
    const char* what;
    void (*call)(RecordFile&);
  } kCases[] = {
      {"open", [](RecordFile& file) { OpenRecordFile(file, kRecordSize); }},
      {"create", [](RecordFile& file) { CreateRecordFile(file, kRecordSize); }},
      {"create new", [](RecordFile& file) { CreateNewRecordFile(file, kRecordSize); }},
      {"rename", [](RecordFile& file) { RenameFile(file, "renamed.swl"); }},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    // A new object for each case, since a file once bound stays bound.
    RecordFile unbound;
    test.call(unbound);
    EXPECT_EQ(TakeIoError(), kIoNeverBound);
    EXPECT_FALSE(unbound.bound);
    EXPECT_EQ(unbound.descriptor, -1);
    EXPECT_STREQ(unbound.name, "");
  }
}

TEST_F(RecordFileTest, AClosedFileFailsWith103AndDoesNothing) {
  const struct {
    const char* what;
    // Calls with no result return 0 here so that one check serves all: position and count must
    // give 0 on a closed file, and the read must leave its zeroed buffer alone.
    int (*call)(RecordFile&);
  } kCases[] = {
      {"close", [](RecordFile& file) { CloseRecordFile(file); return 0; }},
      {"seek", [](RecordFile& file) { SeekRecord(file, 7); return 0; }},
      {"position", [](RecordFile& file) { return int{RecordPosition(file)}; }},
      {"count", [](RecordFile& file) { return int{RecordCount(file)}; }},
      {"read",
       [](RecordFile& file) {
         uint8_t record[kRecordSize] = {};
         ReadRecord(file, record);
         return int{record[0]};
       }},
      {"write",
       [](RecordFile& file) {
         const uint8_t record[kRecordSize] = {1};
         WriteRecord(file, record);
         return 0;
       }},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Bind("closed.swl");
    // A closed file keeps the record size and position it had.
    file_.record_size = kRecordSize;
    // Set by hand to a nonzero value, so that a call that moved or reset it would show, and so
    // that the 0 from RecordPosition cannot be this field passed through.
    file_.position = 3 * kRecordSize;
    EXPECT_EQ(test.call(file_), 0);
    EXPECT_EQ(TakeIoError(), kIoNotOpen);
    EXPECT_EQ(file_.position, 3 * kRecordSize);
    EXPECT_EQ(file_.descriptor, -1);
    EXPECT_FALSE(Exists(PathOf("closed.swl")));
  }
}

TEST_F(RecordFileTest, CloseKeepsTheNameBound) {
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  CloseRecordFile(file_);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(file_.descriptor, -1);
  EXPECT_TRUE(file_.bound);
  EXPECT_EQ(file_.name, PathOf("menu.swl"));
  // Opens again without a new AssignFileName, which works only because closing kept the name.
  OpenRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, AssignCutsTheNameTo79AndClosesAnOpenFile) {
  Bind("menu.swl");
  CreateRecordFile(file_, kRecordSize);
  const int old_descriptor = file_.descriptor;
  const std::string long_name(100, 'n');
  // The 100-character name is cut to its first 79 without raising a code. The file open under the
  // old name is closed first, so its descriptor does not leak.
  AssignFileName(file_, long_name);
  EXPECT_EQ(file_.name, long_name.substr(0, 79));
  EXPECT_EQ(file_.descriptor, -1);
  EXPECT_EQ(fcntl(old_descriptor, F_GETFD), -1);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, RenameReplacesTheTargetAndBindsTheNewName) {
  const Bytes content = Pattern(kRecordSize, 13);
  WriteFile(PathOf("temp."), content);
  WriteFile(PathOf("menu.swl"), Pattern(2 * kRecordSize, 14));
  Bind("temp.");
  // The file is bound but was never opened: renaming works on the name alone. The target's 652
  // bytes give way to the 326 of the source.
  RenameFile(file_, PathOf("menu.swl"));
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(file_.name, PathOf("menu.swl"));
  EXPECT_FALSE(Exists(PathOf("temp.")));
  EXPECT_EQ(ReadFile(PathOf("menu.swl")), content);
}

TEST_F(RecordFileTest, RenameFailuresGiveTheirCodes) {
  WriteFile(PathOf("plain"), Bytes{1});
  mkdir(PathOf("folder").c_str(), 0777);
  mkdir(PathOf("full").c_str(), 0777);
  // The file inside matters: the system lets a directory be renamed onto an empty one, so without
  // it the last case would succeed.
  WriteFile(PathOf("full/inside"), Bytes{2});
  const struct {
    const char* what;
    const char* name;
    const char* new_name;
    uint16_t code;
  } kCases[] = {
      {"rename a missing file", "missing", "other", kIoFileNotFound},
      {"rename from a missing directory", "nowhere/menu.swl", "other", kIoPathNotFound},
      {"rename into a missing directory", "plain", "nowhere/other", kIoPathNotFound},
      {"rename onto a directory", "plain", "folder", kIoAccessDenied},
      {"rename a directory onto one holding files", "folder", "full", kIoAccessDenied},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Bind(test.name);
    RenameFile(file_, PathOf(test.new_name));
    EXPECT_EQ(TakeIoError(), test.code);
    // A failed rename keeps the old name bound, so the object still names the file that is on
    // disk.
    EXPECT_EQ(file_.name, PathOf(test.name));
  }
  EXPECT_TRUE(Exists(PathOf("plain")));
  EXPECT_TRUE(Exists(PathOf("full/inside")));
}

// Across file systems the content goes through a staging copy beside the
// target; where the target's file system takes no file at all (/proc), that
// copy cannot be made and the file keeps its name, nothing left behind.
TEST_F(RecordFileTest, RenameToAFileSystemThatTakesNoCopyLeavesTheFile) {
  struct stat here;
  struct stat proc;
  ASSERT_EQ(stat(directory_.c_str(), &here), 0);
  // A device number of its own means that a plain rename cannot reach /proc. Without that, the
  // call would not take the route through a copy that this test is about.
  if (stat("/proc", &proc) != 0 || proc.st_dev == here.st_dev) {
    GTEST_SKIP() << "no /proc on a file system of its own to rename into";
  }
  WriteFile(PathOf("menu.swl"), Bytes{1});
  Bind("menu.swl");
  RenameFile(file_, "/proc/menu.swl");
  EXPECT_EQ(TakeIoError(), kIoFileNotFound);
  EXPECT_EQ(file_.name, PathOf("menu.swl"));
  EXPECT_TRUE(Exists(PathOf("menu.swl")));
  EXPECT_FALSE(Exists("/proc/menu.swl.temp."));
}

TEST_F(RecordFileTest, AFullDiskIsAShortWrite) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Linux's /dev/full opens normally and fails each write with "no space left", which stands for a
  // full disk without filling one.
  AssignFileName(file_, "/dev/full");
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  WriteRecord(file_, Pattern(kRecordSize, 15));
  EXPECT_EQ(TakeIoError(), kIoShortWrite);
  // No byte went in, so the position does not move.
  EXPECT_EQ(file_.position, 0);
}

TEST_F(RecordFileTest, AFileWithoutPositionsIsAGeneralFailure) {
  // A pipe opens like a file but cannot be read or written at a position.
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0666), 0);
  Bind("pipe");
  // On Linux opening a FIFO for both reading and writing returns at once, with no process at the
  // other end. The failure comes only with the first transfer at a position, which the system
  // refuses for a pipe.
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  WriteRecord(file_, Pattern(kRecordSize, 19));
  EXPECT_EQ(TakeIoError(), kIoGeneralFailure);
  Bytes record(kRecordSize);
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), kIoGeneralFailure);
  EXPECT_EQ(file_.position, 0);
}

TEST_F(RecordFileTest, AFileSizeLimitIsAShortWriteNotASignal) {
  const struct {
    const char* what;
    // The limit is the largest size in bytes the child may give a file; size_after is both the
    // length and the position expected once the second write has failed.
    rlim_t limit;
    int64_t size_after;
  } kCases[] = {
      // The second record is cut: 174 of its bytes fit.
      {"limit inside the second record", 500, 500},
      // The second record starts at the limit: nothing of it fits.
      {"limit at the second record", kRecordSize, kRecordSize},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const std::string path = PathOf("limited.swl");
    const int status = RunInChild([&] {
      // The default action would kill the process; the record file services
      // must set it aside themselves.
      signal(SIGXFSZ, SIG_DFL);
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered, which needs no privilege; the hard limit is passed back as
      // it was read.
      limit.rlim_cur = test.limit;
      setrlimit(RLIMIT_FSIZE, &limit);
      RecordFile file;
      AssignFileName(file, path);
      CreateRecordFile(file, kRecordSize);
      WriteRecord(file, Pattern(kRecordSize, 16));
      // The first record fills bytes 0 to 325 and fits under both limits, even the one of exactly
      // 326, so a code here means the setup went wrong.
      if (TakeIoError() != 0) _exit(2);
      WriteRecord(file, Pattern(kRecordSize, 17));
      // The position moves by the bytes that went in.
      if (file.position != test.size_after) _exit(3);
      _exit(TakeIoError());
    });
    // A child killed by SIGXFSZ has no exit status, so this check tells a signal that got through
    // from a wrong code.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kIoShortWrite);
    EXPECT_EQ(static_cast<int64_t>(ReadFile(path).size()), test.size_after);
  }
}

TEST_F(RecordFileTest, TooManyOpenFilesGives4) {
  WriteFile(PathOf("menu.swl"), Bytes{1});
  const std::string path = PathOf("menu.swl");
  const int status = RunInChild([&] {
    struct rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    // A new descriptor must be numbered below the limit, so with 0 each further open fails.
    // Descriptors already open keep working.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &limit);
    RecordFile file;
    AssignFileName(file, path);
    OpenRecordFile(file, kRecordSize);
    _exit(TakeIoError());
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kIoTooManyOpenFiles);
}

// Exit status of a child that could not make a mount of its own.
constexpr int kCannotMount = 250;

// In a child: a private mount namespace (through a user namespace when not
// root) with a tmpfs at `directory` holding "menu.swl", then made read-only.
// Ends the child with kCannotMount when the system refuses any step.
void MountReadOnlyTmpfs(const std::string& directory, const Bytes& content) {
  // Read before unshare: in a new user namespace without maps, both calls would return the
  // overflow id instead of the real one.
  const uid_t user = getuid();
  const gid_t group = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kCannotMount);
    // The order counts: without privilege the kernel accepts a gid_map only after setgroups has
    // been denied. For user 1000 the line is "0 1000 1": one id, 1000 outside, is 0 inside, which
    // gives the child the rights to mount.
    const std::string maps[][2] = {
        {"/proc/self/setgroups", "deny"},
        {"/proc/self/uid_map", "0 " + std::to_string(user) + " 1"},
        {"/proc/self/gid_map", "0 " + std::to_string(group) + " 1"},
    };
    for (const auto& map : maps) {
      std::ofstream out(map[0]);
      out << map[1];
      // The text reaches the kernel when the stream is flushed, so a refusal shows only after the
      // close and the check has to follow it.
      out.close();
      if (!out) _exit(kCannotMount);
    }
  }
  // Nothing mounted here may reach the namespace of the tests.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kCannotMount);
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=64k") != 0) _exit(kCannotMount);
  // The content goes in while the mount is still writable; after the remount below, this write
  // would fail.
  WriteFile(directory + "/menu.swl", content);
  if (mount("tmpfs", directory.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    _exit(kCannotMount);
  }
}

TEST_F(RecordFileTest, AReadOnlyFileSystemGives150) {
  const Bytes content = Pattern(kRecordSize, 18);
  const std::string mounted = PathOf("read-only");
  // Made by the parent only as a mount point. The child's tmpfs covers it in the child's namespace
  // and goes with it, so the teardown finds an empty directory here.
  ASSERT_EQ(mkdir(mounted.c_str(), 0777), 0);
  enum Operation { kOpen, kCreate, kCreateNew };
  const struct {
    const char* what;
    Operation operation;
    const char* name;
  } kCases[] = {
      {"open an existing file", kOpen, "menu.swl"},
      {"create over an existing file", kCreate, "menu.swl"},
      {"create a new file", kCreate, "new.swl"},
      {"create only new", kCreateNew, "new.swl"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const int status = RunInChild([&] {
      MountReadOnlyTmpfs(mounted, content);
      RecordFile file;
      AssignFileName(file, mounted + "/" + test.name);
      switch (test.operation) {
        // Even opening an existing file fails here, because a record file is opened for writing as
        // well as reading.
        case kOpen: OpenRecordFile(file, kRecordSize); break;
        case kCreate: CreateRecordFile(file, kRecordSize); break;
        case kCreateNew: CreateNewRecordFile(file, kRecordSize); break;
      }
      // The file on the read-only disk is as it was.
      if (ReadFile(mounted + "/menu.swl") != content) _exit(2);
      if (file.descriptor != -1) _exit(3);
      _exit(TakeIoError());
    });
    ASSERT_TRUE(WIFEXITED(status));
    // A system that refuses private mounts says nothing about the record files, so the test is
    // skipped and not failed. The skip returns from the whole test, not just this case.
    if (WEXITSTATUS(status) == kCannotMount) {
      GTEST_SKIP() << "this system refuses a private read-only mount (unshare or mount failed)";
    }
    EXPECT_EQ(WEXITSTATUS(status), kIoWriteProtected);
  }
}

}  // namespace
