#include "services/record_files/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "services/record_files/record_file_fixture.h"
#include "support/file_helpers.h"

namespace {

// `file_` is bound in the test's own directory and let go after the test.
class RecordFileTest : public TemporaryDirectoryTest {
 protected:
  void TearDown() override {
    AssignFileName(file_, "");
    TemporaryDirectoryTest::TearDown();
  }

  // Binds the file to `name` in the temporary directory.
  void Bind(const std::string& name) { AssignFileName(file_, PathOf(name)); }
  // Makes the bound file empty and opens it.
  void OpenEmpty() {
    WriteBytes(file_.name, {});
    OpenRecordFile(file_, kRecordSize);
  }

  RecordFile file_;
};

TEST_F(RecordFileTest, WritesAndReadsRecordsAtThePosition) {
  Bind("menu.swl");
  OpenEmpty();
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 0);
  const Bytes first = Pattern(kRecordSize, 1);
  const Bytes second = Pattern(kRecordSize, 2);
  WriteRecord(file_, first);
  WriteRecord(file_, second);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordPosition(file_), 2);
  EXPECT_EQ(RecordCount(file_), 2);

  // Each record is in the file when the write returns: nothing is held back.
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(ReadBytes(PathOf("menu.swl")), expected);

  SeekRecord(file_, 1);
  Bytes record(kRecordSize);
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(record, second);
  EXPECT_EQ(RecordPosition(file_), 2);

  // Overwriting in place leaves the count alone.
  SeekRecord(file_, 0);
  WriteRecord(file_, second);
  EXPECT_EQ(RecordCount(file_), 2);
  SeekRecord(file_, 0);
  ReadRecord(file_, record);
  EXPECT_EQ(record, second);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, OpensAnExistingFileAtPositionZeroClosedOnExec) {
  const Bytes content = Pattern(2 * kRecordSize, 3);
  WriteBytes(PathOf("menu.swl"), content);
  Bind("menu.swl");
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(file_.position, 0);
  EXPECT_EQ(RecordCount(file_), 2);
  EXPECT_NE(fcntl(file_.descriptor, F_GETFD) & FD_CLOEXEC, 0);
  Bytes record(kRecordSize);
  ReadRecord(file_, record);
  EXPECT_EQ(record, Bytes(content.begin(), content.begin() + kRecordSize));
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, ShortReadStoresTheBytesAndMovesByThem) {
  const Bytes content = Pattern(kRecordSize + 100, 4);
  WriteBytes(PathOf("fragment.swl"), content);
  Bind("fragment.swl");
  OpenRecordFile(file_, kRecordSize);
  SeekRecord(file_, 1);
  ASSERT_EQ(TakeIoError(), 0);

  Bytes record(kRecordSize, 0xEE);
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
  Bytes expected(content.begin() + kRecordSize, content.end());
  expected.resize(kRecordSize, 0xEE);
  EXPECT_EQ(record, expected);
  EXPECT_EQ(file_.position, kRecordSize + 100);

  // At the end a read moves nothing and is short as well.
  Bytes untouched(kRecordSize, 0x55);
  ReadRecord(file_, untouched);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
  EXPECT_EQ(untouched, Bytes(kRecordSize, 0x55));
  EXPECT_EQ(file_.position, kRecordSize + 100);
}

TEST_F(RecordFileTest, RecordCountIgnoresAPartialLastRecord) {
  WriteBytes(PathOf("partial.swl"), Pattern(2 * kRecordSize + 10, 5));
  Bind("partial.swl");
  OpenRecordFile(file_, kRecordSize);
  SeekRecord(file_, 1);
  EXPECT_EQ(RecordCount(file_), 2);
  EXPECT_EQ(RecordPosition(file_), 1);
  SeekRecord(file_, 2);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, SeekBeyondTheEndIsAcceptedAndAWriteThereExtends) {
  Bind("menu.swl");
  OpenEmpty();
  WriteRecord(file_, Pattern(kRecordSize, 6));
  SeekRecord(file_, 5);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordPosition(file_), 5);
  EXPECT_EQ(RecordCount(file_), 1);
  WriteRecord(file_, Pattern(kRecordSize, 7));
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 6);
  EXPECT_EQ(RecordPosition(file_), 6);
}

TEST_F(RecordFileTest, PositionsBeyond32767RecordsAreExact) {
  Bind("large.swl");
  OpenEmpty();
  SeekRecord(file_, 40000);
  WriteRecord(file_, Pattern(kRecordSize, 8));
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(RecordCount(file_), 40001);
  EXPECT_EQ(file_.position, int64_t{40001} * kRecordSize);
}

TEST_F(RecordFileTest, CreateNewNeverEmptiesAnExistingFile) {
  const Bytes content = Pattern(kRecordSize, 10);
  WriteBytes(PathOf("menu.swl"), content);
  ASSERT_EQ(symlink(PathOf("menu.swl").c_str(), PathOf("link.swl").c_str()), 0);
  for (const char* name : {"menu.swl", "link.swl"}) {
    SCOPED_TRACE(name);
    Bind(name);
    RecordFileReplacement made;
    CreateNewRecordFileFor(made, file_, kRecordSize);
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    EXPECT_EQ(made.file.descriptor, -1);
    EXPECT_EQ(ReadBytes(PathOf("menu.swl")), content);
  }
}

// A device, a FIFO, a socket or a directory is never a record file: opening
// one by its name or through a link is refused before anything waits on it,
// and a create new never touches it.
TEST_F(RecordFileTest, OnlyRegularFilesAreRecordFiles) {
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0666), 0);
  ASSERT_EQ(symlink("/dev/zero", PathOf("zero").c_str()), 0);
  ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0777), 0);
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string socket_path = PathOf("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  for (const char* name : {"pipe", "zero", "folder", "socket"}) {
    SCOPED_TRACE(name);
    Bind(name);
    OpenRecordFile(file_, kRecordSize);
    EXPECT_EQ(file_.descriptor, -1);
    EXPECT_NE(PendingIoReason().find("is not a plain file"), std::string_view::npos)
        << PendingIoReason();
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    RecordFileReplacement made;
    CreateNewRecordFileFor(made, file_, kRecordSize);
    EXPECT_EQ(made.file.descriptor, -1);
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  }
  close(listening);
  struct stat status;
  ASSERT_EQ(stat(PathOf("pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The claim is a lock on the file itself: a second claim is refused under
// any name of the file, also from this process through another open file,
// and it outlives a close and reopen of the file that holds it.
TEST_F(RecordFileTest, AClaimHoldsUnderEveryNameAndAcrossAReopen) {
  WriteBytes(PathOf("menu.swl"), Pattern(kRecordSize, 30));
  ASSERT_EQ(symlink("menu.swl", PathOf("soft").c_str()), 0);
  ASSERT_EQ(mkdir(PathOf("sub").c_str(), 0777), 0);
  Bind("menu.swl");
  OpenRecordFile(file_, kRecordSize);
  ClaimRecordFile(file_);
  ASSERT_EQ(TakeIoError(), 0);
  CloseRecordFile(file_);
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  const std::string holder = "another process (pid " + std::to_string(getpid()) + ") is editing it";
  for (const std::string name : {"menu.swl", "soft", "sub/../menu.swl"}) {
    SCOPED_TRACE(name);
    RecordFile second;
    AssignFileName(second, PathOf(name));
    OpenRecordFile(second, kRecordSize);
    ASSERT_EQ(TakeIoError(), 0);
    ClaimRecordFile(second);
    EXPECT_EQ(std::string(PendingIoReason()), PathOf(name) + ": " + holder);
    EXPECT_EQ(TakeIoError(), kIoAccessDenied);
    EXPECT_EQ(second.claim, -1);
    CloseRecordFile(second);
  }
  // Binding the name anew gives the claim up.
  AssignFileName(file_, PathOf("menu.swl"));
  EXPECT_EQ(file_.claim, -1);
  RecordFile second;
  AssignFileName(second, PathOf("soft"));
  OpenRecordFile(second, kRecordSize);
  ClaimRecordFile(second);
  EXPECT_EQ(TakeIoError(), 0);
  AssignFileName(second, PathOf("soft"));
}

// A claim dies with its process, however it ends: nothing stale is left.
TEST_F(RecordFileTest, AClaimEndsWithAKilledProcess) {
  WriteBytes(PathOf("menu.swl"), Pattern(kRecordSize, 31));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    RecordFile held;
    AssignFileName(held, PathOf("menu.swl"));
    OpenRecordFile(held, kRecordSize);
    ClaimRecordFile(held);
    const char byte = TakeIoError() == 0 ? 'y' : 'n';
    // A child that cannot tell the parent ends, and the parent's read fails.
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  Bind("menu.swl");
  OpenRecordFile(file_, kRecordSize);
  ClaimRecordFile(file_);
  EXPECT_NE(PendingIoReason().find("(pid " + std::to_string(child) + ")"), std::string_view::npos)
      << PendingIoReason();
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  ClaimRecordFile(file_);
  EXPECT_EQ(TakeIoError(), 0);
}

// Where another file has taken the name since the open (another editor's
// delete), the claim is taken on the file the name leads to now.
TEST_F(RecordFileTest, AClaimIsTakenOnTheFileTheNameNowLeadsTo) {
  WriteBytes(PathOf("menu.swl"), Pattern(kRecordSize, 32));
  WriteBytes(PathOf("newer"), Pattern(2 * kRecordSize, 33));
  Bind("menu.swl");
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(rename(PathOf("newer").c_str(), PathOf("menu.swl").c_str()), 0);
  ClaimRecordFile(file_);
  ASSERT_EQ(TakeIoError(), 0);
  struct stat claimed;
  struct stat named;
  ASSERT_EQ(fstat(file_.claim, &claimed), 0);
  ASSERT_EQ(stat(PathOf("menu.swl").c_str(), &named), 0);
  EXPECT_EQ(claimed.st_ino, named.st_ino);
  EXPECT_EQ(RecordCount(file_), 2);
}

TEST_F(RecordFileTest, WholeRecordsAreRequiredOnlyOfAFragment) {
  const struct {
    size_t size;
    uint16_t code;
  } kCases[] = {{0, 0},
                {kRecordSize, 0},
                {3 * kRecordSize, 0},
                {1, kIoShortRead},
                {2 * kRecordSize + 10, kIoShortRead}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.size);
    WriteBytes(PathOf("menu.swl"), Pattern(test.size, 34));
    Bind("menu.swl");
    OpenRecordFile(file_, kRecordSize);
    ASSERT_EQ(TakeIoError(), 0);
    RequireWholeRecords(file_);
    EXPECT_EQ(TakeIoError(), test.code);
  }
  CloseRecordFile(file_);
  RequireWholeRecords(file_);
  EXPECT_EQ(TakeIoError(), kIoNotOpen);
}

TEST_F(RecordFileTest, OpeningFailuresGiveTheirCodesAndLeaveTheFileClosed) {
  WriteBytes(PathOf("plain"), Bytes{1, 2, 3});
  mkdir(PathOf("folder").c_str(), 0777);
  // clang-format off
  const struct {
    const char* what;
    void (*open)(RecordFile&, int);  // OpenRecordFile or MakeNew.
    const char* name;
    uint16_t code;
  } kCases[] = {
      {"open a missing file", OpenRecordFile, "missing.swl", kIoFileNotFound},
      {"open in a missing directory", OpenRecordFile, "nowhere/menu.swl", kIoPathNotFound},
      {"open below a plain file", OpenRecordFile, "plain/menu.swl", kIoPathNotFound},
      {"open a directory", OpenRecordFile, "folder", kIoAccessDenied},
      {"create new in a missing directory", MakeNew, "nowhere/menu.swl", kIoPathNotFound},
      {"create new below a plain file", MakeNew, "plain/menu.swl", kIoPathNotFound},
      {"create new over a directory", MakeNew, "folder", kIoAccessDenied},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Bind(test.name);
    test.open(file_, kRecordSize);
    EXPECT_EQ(TakeIoError(), test.code);
    EXPECT_EQ(file_.descriptor, -1);
  }
}

TEST_F(RecordFileTest, AFailedReopenLeavesTheFileClosed) {
  Bind("menu.swl");
  OpenEmpty();
  ASSERT_EQ(TakeIoError(), 0);
  ASSERT_EQ(unlink(PathOf("menu.swl").c_str()), 0);
  const int old_descriptor = file_.descriptor;
  OpenRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), kIoFileNotFound);
  EXPECT_EQ(file_.descriptor, -1);
  // The old descriptor was closed, not leaked.
  EXPECT_EQ(fcntl(old_descriptor, F_GETFD), -1);
}

TEST_F(RecordFileTest, ASucceedingOperationLeavesAPendingCodeAlone) {
  SetIoError(kIoShortRead);
  Bind("menu.swl");
  OpenEmpty();
  WriteRecord(file_, Pattern(kRecordSize, 11));
  SeekRecord(file_, 0);
  EXPECT_EQ(RecordCount(file_), 1);
  CloseRecordFile(file_);
  EXPECT_EQ(TakeIoError(), kIoShortRead);
}

TEST_F(RecordFileTest, ANeverBoundFileFailsWith102AndDoesNothing) {
  // clang-format off
  const struct {
    const char* what;
    void (*call)(RecordFile&);
  } kCases[] = {
      {"open", [](RecordFile& file) { OpenRecordFile(file, kRecordSize); }},
      {"create new", [](RecordFile& file) { MakeNew(file, kRecordSize); }},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    RecordFile unbound;
    test.call(unbound);
    EXPECT_EQ(TakeIoError(), kIoNeverBound);
    EXPECT_FALSE(unbound.bound);
    EXPECT_EQ(unbound.descriptor, -1);
    EXPECT_STREQ(unbound.name, "");
  }
}

TEST_F(RecordFileTest, AClosedFileFailsWith103AndDoesNothing) {
  // clang-format off
  const struct {
    const char* what;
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
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Bind("closed.swl");
    // A closed file keeps the record size and position it had.
    file_.record_size = kRecordSize;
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
  OpenEmpty();
  CloseRecordFile(file_);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(file_.descriptor, -1);
  EXPECT_TRUE(file_.bound);
  EXPECT_EQ(file_.name, PathOf("menu.swl"));
  OpenRecordFile(file_, kRecordSize);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, AssignCutsTheNameToItsBoundAndClosesAnOpenFile) {
  Bind("menu.swl");
  OpenEmpty();
  const int old_descriptor = file_.descriptor;
  const std::string long_name(kMaxFileNameLength + 21, 'n');
  AssignFileName(file_, long_name);
  EXPECT_EQ(file_.name, long_name.substr(0, kMaxFileNameLength));
  EXPECT_EQ(file_.descriptor, -1);
  EXPECT_EQ(fcntl(old_descriptor, F_GETFD), -1);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(RecordFileTest, AFileSizeLimitIsAShortWriteNotASignal) {
  // clang-format off
  const struct {
    const char* what;
    rlim_t limit;
    size_t fragment;  // Bytes after the first record before the second write.
    int64_t size_after;
  } kCases[] = {
      // 174 bytes of the second record fit; they are cut off again, so the
      // file keeps only its whole first record.
      {"limit inside the second record", 500, 0, kRecordSize},
      // The second record starts at the limit: nothing of it fits.
      {"limit at the second record", kRecordSize, 0, kRecordSize},
      // Written over a fragment, the record goes with the fragment.
      {"limit inside a record over a fragment", 500, 50, kRecordSize},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const std::string path = PathOf("limited.swl");
    unlink(path.c_str());
    const int status = RunInChild([&] {
      // The default action would kill the process; the record file services
      // must set it aside themselves.
      signal(SIGXFSZ, SIG_DFL);
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = test.limit;
      setrlimit(RLIMIT_FSIZE, &limit);
      RecordFile file;
      WriteBytes(path, {});
      AssignFileName(file, path);
      OpenRecordFile(file, kRecordSize);
      WriteRecord(file, Pattern(kRecordSize, 16));
      if (TakeIoError() != 0) _exit(2);
      const Bytes fragment = Pattern(test.fragment, 18);
      if (pwrite(file.descriptor, fragment.data(), fragment.size(), kRecordSize) !=
          static_cast<ssize_t>(fragment.size())) {
        _exit(4);
      }
      WriteRecord(file, Pattern(kRecordSize, 17));
      // The position stands where the record began.
      if (file.position != test.size_after) _exit(3);
      _exit(TakeIoError());
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kIoShortWrite);
    EXPECT_EQ(static_cast<int64_t>(ReadBytes(path).size()), test.size_after);
  }
}

TEST_F(RecordFileTest, TooManyOpenFilesGives4) {
  WriteBytes(PathOf("menu.swl"), Bytes{1});
  const std::string path = PathOf("menu.swl");
  const int status = RunInChild([&] {
    struct rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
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

// In a child: a tmpfs of its own at `directory` holding "menu.swl", then
// made read-only. Ends the child with kCannotMount when the system refuses
// any step.
void MountReadOnlyTmpfs(const std::string& directory, const Bytes& content) {
  MountPrivateTmpfs(directory, "size=64k");
  WriteBytes(directory + "/menu.swl", content);
  if (mount("tmpfs", directory.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    _exit(kCannotMount);
  }
}

TEST_F(RecordFileTest, AReadOnlyFileSystemGives150) {
  const Bytes content = Pattern(kRecordSize, 18);
  const std::string mounted = PathOf("read-only");
  ASSERT_EQ(mkdir(mounted.c_str(), 0777), 0);
  // clang-format off
  const struct {
    const char* what;
    void (*open)(RecordFile&, int);  // OpenRecordFile or MakeNew.
    const char* name;
  } kCases[] = {
      {"open an existing file", OpenRecordFile, "menu.swl"},
      {"create a new file", MakeNew, "new.swl"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const int status = RunInChild([&] {
      MountReadOnlyTmpfs(mounted, content);
      RecordFile file;
      AssignFileName(file, mounted + "/" + test.name);
      test.open(file, kRecordSize);
      // The file on the read-only disk is as it was.
      if (ReadBytes(mounted + "/menu.swl") != content) _exit(2);
      if (file.descriptor != -1) _exit(3);
      _exit(TakeIoError());
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) {
      GTEST_SKIP() << "this system refuses a private read-only mount (unshare or mount failed)";
    }
    EXPECT_EQ(WEXITSTATUS(status), kIoWriteProtected);
  }
}

// Opened for reading alone, a file on a read-only file system opens and
// reads from record 0; a write to it fails and changes nothing.
TEST_F(RecordFileTest, AFileOpenedToReadReadsOnAReadOnlyFileSystem) {
  const Bytes content = Pattern(2 * kRecordSize, 19);
  const std::string mounted = PathOf("read-only");
  ASSERT_EQ(mkdir(mounted.c_str(), 0777), 0);
  const int status = RunInChild([&] {
    MountReadOnlyTmpfs(mounted, content);
    RecordFile file;
    AssignFileName(file, mounted + "/menu.swl");
    OpenRecordFileToRead(file, kRecordSize);
    if (TakeIoError() != 0) _exit(2);
    if (RecordCount(file) != 2) _exit(3);
    SeekRecord(file, 1);
    Bytes record(kRecordSize);
    ReadRecord(file, record);
    if (TakeIoError() != 0) _exit(4);
    if (record != Bytes(content.begin() + kRecordSize, content.end())) _exit(5);
    SeekRecord(file, 0);
    WriteRecord(file, Pattern(kRecordSize, 20));
    if (TakeIoError() == 0) _exit(6);
    if (ReadBytes(mounted + "/menu.swl") != content) _exit(7);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) {
    GTEST_SKIP() << "this system refuses a private read-only mount (unshare or mount failed)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
