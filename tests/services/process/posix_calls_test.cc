#include "services/process/posix_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "services/record_files/record_file_fixture.h"
#include "support/file_helpers.h"

namespace {

std::atomic<int> signals_seen{0};

void NoteSignal(int) { signals_seen.fetch_add(1); }

class PosixCallsTest : public TemporaryDirectoryTest {};

// A signal that stops a write to a full pipe part-way: the rest follows, and
// the reader gets every byte in order.
TEST_F(PosixCallsTest, WriteAllGoesOnAfterASignalCutsAWriteShort) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int capacity = fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  struct sigaction action = {};
  action.sa_handler = NoteSignal;  // No SA_RESTART: the write returns early.
  struct sigaction previous;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  signals_seen = 0;

  const Bytes sent = Pattern(3 * static_cast<size_t>(capacity));
  Bytes received;
  const pthread_t writer = pthread_self();
  std::thread reader([&] {
    // The pipe is full only while the writer waits inside its write.
    for (int queued = 0; queued < capacity;) {
      ioctl(ends[0], FIONREAD, &queued);
      std::this_thread::yield();
    }
    pthread_kill(writer, SIGUSR1);
    uint8_t buffer[4096];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) {
      received.insert(received.end(), buffer, buffer + count);
    }
  });
  const ssize_t written = WriteAll(ends[1], sent.data(), sent.size());
  close(ends[1]);
  reader.join();
  close(ends[0]);
  sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_EQ(signals_seen, 1);
  EXPECT_EQ(written, static_cast<ssize_t>(sent.size()));
  EXPECT_EQ(received, sent);
}

// A write stopped by a file-size limit: the bytes that fit, then -1 with the
// errno of the failure once none fit.
TEST_F(PosixCallsTest, PwriteAllTellsTheBytesWrittenBeforeAFailure) {
  const std::string path = PathOf("limited");
  const int status = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 500;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int descriptor = OpenRetried(path.c_str(), O_RDWR | O_CREAT, 0600);
    const Bytes bytes = Pattern(400);
    if (PwriteAll(descriptor, bytes.data(), bytes.size(), 300) != 200) _exit(2);
    if (PwriteAll(descriptor, bytes.data(), bytes.size(), 500) != -1 || errno != EFBIG) _exit(3);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const Bytes pattern = Pattern(200);
  Bytes expected(300, 0);
  expected.insert(expected.end(), pattern.begin(), pattern.end());
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(PosixCallsTest, PreadAllReadsUpToTheEndOfTheFile) {
  const Bytes content = Pattern(1000);
  WriteBytes(PathOf("file"), content);
  int descriptor = OpenRetried(PathOf("file").c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(SizeOfOpenFile(descriptor), 1000);
  Bytes bytes(400);
  EXPECT_EQ(PreadAll(descriptor, bytes.data(), bytes.size(), 100), 400);
  EXPECT_EQ(bytes, Bytes(content.begin() + 100, content.begin() + 500));
  EXPECT_EQ(PreadAll(descriptor, bytes.data(), bytes.size(), 800), 200);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 200), Bytes(content.begin() + 800, content.end()));
  EXPECT_EQ(PreadAll(descriptor, bytes.data(), bytes.size(), 1000), 0);
  // Opened with O_CLOEXEC, whatever the flags asked.
  EXPECT_EQ(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_TRUE(CloseDescriptor(descriptor));
  EXPECT_EQ(descriptor, -1);
  EXPECT_EQ(SizeOfOpenFile(descriptor), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(CloseDescriptor(descriptor));
  EXPECT_EQ(errno, EBADF);
}

TEST_F(PosixCallsTest, SplitPathGivesTheDirectoryAndTheLastName) {
  // clang-format off
  const struct {
    const char* path;
    bool relative_allowed;
    const char* directory;
    const char* name;
  } kCases[] = {
      {"/srv/menus/MAIN.SWL", false, "/srv/menus", "MAIN.SWL"},
      {"/MAIN.SWL", false, "/", "MAIN.SWL"},
      {"menus/MAIN.SWL", true, "menus", "MAIN.SWL"},
      {"MAIN.SWL", true, ".", "MAIN.SWL"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.path);
    char directory[PATH_MAX];
    EXPECT_STREQ(SplitPath(test.path, directory, test.relative_allowed), test.name);
    EXPECT_STREQ(directory, test.directory);
  }
}

// In a child of its own for each case: the closed ones among 0, 1 and 2
// come back as /dev/null, read-only for standard input and write-only for
// the others, and are remembered as closed; the open ones are left alone;
// a file opened next gets none of their numbers.
TEST(StandardDescriptors, EachClosedOneIsStoodInForByDevNull) {
  const std::vector<std::vector<int>> kClosedSets = {{}, {0}, {1}, {2}, {0, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : kClosedSets) {
    SCOPED_TRACE(testing::PrintToString(closed));
    EXPECT_EXIT(
        {
          struct stat dev_null;
          if (stat("/dev/null", &dev_null) != 0) _exit(10);
          // An open one is marked, to tell it from /dev/null afterwards.
          const int marked = open("/dev/zero", O_RDONLY);
          for (int descriptor = 0; descriptor < 3; ++descriptor) {
            if (std::find(closed.begin(), closed.end(), descriptor) == closed.end()) {
              dup2(marked, descriptor);
            }
          }
          close(marked);
          for (const int descriptor : closed) close(descriptor);
          if (!OpenClosedStandardDescriptors()) _exit(11);
          for (int descriptor = 0; descriptor < 3; ++descriptor) {
            const bool was_closed =
                std::find(closed.begin(), closed.end(), descriptor) != closed.end();
            struct stat status;
            if (fstat(descriptor, &status) != 0) _exit(20 + descriptor);
            const bool is_dev_null = status.st_rdev == dev_null.st_rdev;
            const int access = fcntl(descriptor, F_GETFL) & O_ACCMODE;
            if (is_dev_null != was_closed) _exit(30 + descriptor);
            if (was_closed && access != (descriptor == 0 ? O_RDONLY : O_WRONLY)) {
              _exit(40 + descriptor);
            }
            if (StandardDescriptorWasClosed(descriptor) != was_closed) _exit(50 + descriptor);
          }
          if (open("/dev/null", O_RDONLY) < 3) _exit(60);
          _exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
