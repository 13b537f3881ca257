// The codes the operator sees for failures of the system, each provoked for
// real through the record-file services. The codes of a missing file, a
// missing folder, a directory, too many open files, a file-size limit, a
// short read, a file never bound or not open and a read-only disk are met in
// record_file_test.cc.
#include "services/failure/errno_codes.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "services/failure/io_error.h"
#include "services/record_files/record_copy.h"
#include "services/record_files/record_file.h"
#include "services/record_files/record_file_fixture.h"
#include "support/file_helpers.h"

namespace {

constexpr uid_t kNobody = 65534;
// Exit status of a child that could not give up root or set a filter.
constexpr int kCannotPrepare = 251;

const Bytes kRecord(kRecordSize, 0x5A);

// The wait status of a child as the code it ended with, or a note of how it
// ended otherwise.
testing::AssertionResult EndedWithCode(int status, int code) {
  if (!WIFEXITED(status)) {
    return testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
  }
  if (WEXITSTATUS(status) == code) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "ended with " << WEXITSTATUS(status) << ", not " << code;
}

class FailureCodeTest : public TemporaryDirectoryTest {
 protected:
  RecordFile file_;
};

// Root passes every check of rights, so the child gives root up first.
TEST_F(FailureCodeTest, AFileOrFolderWithoutRightsGives5) {
  WriteBytes(PathOf("menu.swl"), kRecord);
  ASSERT_EQ(chmod(PathOf("menu.swl").c_str(), 0), 0);
  // Searched by anyone, written by no one but root.
  ASSERT_EQ(chmod(directory_.c_str(), 0555), 0);
  // clang-format off
  const struct {
    const char* what;
    void (*open)(RecordFile&, int);  // OpenRecordFile or MakeNew.
    const char* name;
  } kCases[] = {
      {"open a file without rights", OpenRecordFile, "menu.swl"},
      {"create a file in a folder without rights", MakeNew, "new.swl"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const int status = RunInChild([&] {
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(kCannotPrepare);
      }
      AssignFileName(file_, PathOf(test.name));
      test.open(file_, kRecordSize);
      _exit(TakeIoError());
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotPrepare) {
      GTEST_SKIP() << "root could not become another user here";
    }
    EXPECT_TRUE(EndedWithCode(status, kIoAccessDenied));
    EXPECT_FALSE(Exists(PathOf("new.swl")));
  }
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
}

// Records added one by one to a disk of two pages: the one that does not
// fit gives 101 and leaves nothing of itself behind, whether part of it fit
// or the disk was full to begin with.
TEST_F(FailureCodeTest, AFullDiskGives101AndKeepsOnlyWholeRecords) {
  const std::string mounted = PathOf("small");
  ASSERT_EQ(mkdir(mounted.c_str(), 0777), 0);
  constexpr int kNotWholeRecords = 4;
  // clang-format off
  const struct {
    const char* what;
    size_t filler;  // Bytes of another file on the disk first.
  } kCases[] = {
      {"part of a record fits", 0},
      {"nothing fits", 8192},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const int status = RunInChild([&] {
      MountPrivateTmpfs(mounted, "size=8k");
      WriteBytes(mounted + "/filler", Bytes(test.filler, 1));
      if (ReadBytes(mounted + "/filler").size() != test.filler) _exit(3);
      WriteBytes(mounted + "/menu.swl", {});
      AssignFileName(file_, mounted + "/menu.swl");
      OpenRecordFile(file_, kRecordSize);
      if (TakeIoError() != 0) _exit(2);
      int written = 0;
      while (PendingIoError() == 0 && written < 100) {
        WriteRecord(file_, kRecord);
        ++written;
      }
      const Bytes content = ReadBytes(mounted + "/menu.swl");
      const size_t kept = static_cast<size_t>(written - 1) * kRecordSize;
      if (content != Bytes(kept, 0x5A) || file_.position != static_cast<int64_t>(kept)) {
        _exit(kNotWholeRecords);
      }
      _exit(TakeIoError());
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
      GTEST_SKIP() << "this system refuses a private tmpfs (unshare or mount failed)";
    }
    EXPECT_TRUE(EndedWithCode(status, kIoShortWrite));
  }
}

// A new menu file made in a folder that another disk has been mounted over
// since: the name now leads through another directory, so the file takes
// it in neither.
TEST_F(FailureCodeTest, ANameNowOnAnotherDiskIsRefusedWith5) {
  const std::string folder = PathOf("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  const int status = RunInChild([&] {
    RecordFileReplacement replacement;
    AssignFileName(file_, folder + "/new.swl");
    CreateNewRecordFileFor(replacement, file_, kRecordSize);
    WriteRecord(replacement.file, kRecord);
    if (TakeIoError() != 0) _exit(2);
    MountPrivateTmpfs(folder, "size=64k");
    PlaceNewRecordFile(replacement, file_);
    if (Exists(folder + "/new.swl")) _exit(3);
    _exit(TakeIoError());
  });
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
    GTEST_SKIP() << "this system refuses a private tmpfs (unshare or mount failed)";
  }
  EXPECT_TRUE(EndedWithCode(status, kIoAccessDenied));
  EXPECT_EQ(DirectoryNames(folder), std::vector<std::string>{});
}

// The memory of this process, as a file: its first page is never mapped,
// so the device behind it fails every transfer there.
TEST_F(FailureCodeTest, ADeviceThatFailsATransferGives162) {
  AssignFileName(file_, "/proc/self/mem");
  OpenRecordFile(file_, kRecordSize);
  ASSERT_EQ(TakeIoError(), 0);
  Bytes record(kRecordSize);
  ReadRecord(file_, record);
  EXPECT_EQ(TakeIoError(), kIoGeneralFailure);
  WriteRecord(file_, kRecord);
  EXPECT_EQ(TakeIoError(), kIoGeneralFailure);
  EXPECT_EQ(file_.position, 0);
  AssignFileName(file_, "");
}

// Makes every later pread of this process fail with `error_number`, as a
// drive gone from under an open file does; false where the system refuses
// the filter.
bool FailEveryRead(int error_number) {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pread64, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error_number)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter = {.len = static_cast<unsigned short>(std::size(program)),
                             .filter = program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// No disk at hand can be made to stop answering, so the kernel fails the
// reads of the open menu file for it, each way a drive reports it.
TEST_F(FailureCodeTest, ADriveNotReadyGives152) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the read filter is written for x86-64";
#endif
  WriteBytes(PathOf("menu.swl"), kRecord);
  // clang-format off
  const struct {
    const char* what;
    int error_number;
  } kCases[] = {
      {"no such device or address", ENXIO},
      {"no such device", ENODEV},
      {"no medium", ENOMEDIUM},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const int status = RunInChild([&] {
      AssignFileName(file_, PathOf("menu.swl"));
      OpenRecordFile(file_, kRecordSize);
      if (TakeIoError() != 0) _exit(2);
      if (!FailEveryRead(test.error_number)) _exit(kCannotPrepare);
      Bytes record(kRecordSize);
      ReadRecord(file_, record);
      _exit(TakeIoError());
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotPrepare) {
      GTEST_SKIP() << "this system refuses a seccomp filter";
    }
    EXPECT_TRUE(EndedWithCode(status, kIoDriveNotReady));
  }
}

}  // namespace
