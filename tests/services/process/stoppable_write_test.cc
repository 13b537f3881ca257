#include "services/process/stoppable_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "services/process/signal_notes.h"

namespace {

// A pipe, closed again when it goes.
class Pipe {
 public:
  explicit Pipe(bool nonblocking) {
    if (pipe2(ends_, O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    for (const int end : ends_) {
      if (end >= 0) close(end);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int WriteEnd() const { return ends_[1]; }
  void CloseReadEnd() {
    close(ends_[0]);
    ends_[0] = -1;
  }
  // Fills the pipe until it takes nothing more, whether it blocks or not.
  void Fill() {
    const int flags = fcntl(ends_[1], F_GETFL);
    fcntl(ends_[1], F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (write(ends_[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(ends_[1], F_SETFL, flags);
  }
  std::string ReadAll() {
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(ends_[0], buffer, sizeof buffer)) > 0) text.append(buffer, count);
    return text;
  }

 private:
  int ends_[2];
};

TEST(WriteUnlessStopped, WritesEverythingWhereThereIsRoom) {
  // More than one pipe buffer's worth of a blocking write goes in pieces.
  std::string bytes(10000, 'x');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (const bool nonblocking : {false, true}) {
    SCOPED_TRACE(nonblocking ? "non-blocking" : "blocking");
    Pipe pipe(nonblocking);
    EXPECT_TRUE(WriteUnlessStopped(pipe.WriteEnd(), bytes, 0));
    EXPECT_EQ(pipe.ReadAll(), bytes);
  }
}

// A write that never gives up ends the death test's process by SIGALRM
// after this long, instead of holding the test up for good.
constexpr unsigned kDeadlineSeconds = 10;

// Death tests: each runs in a process of its own, whose stop stays noted.
TEST(WriteUnlessStopped, GivesUpOnAFullDescriptorOnceAStopSignalIsNoted) {
  // clang-format off
  const struct {
    const char* name;
    int signal_number;
    bool nonblocking;
    int grace_milliseconds;
  } kCases[] = {
      {"SIGTERM, blocking, no grace", SIGTERM, false, 0},
      {"SIGHUP, blocking, a grace", SIGHUP, false, 50},
      {"SIGINT, non-blocking, a grace", SIGINT, true, 50},
      {"SIGQUIT, non-blocking, no grace", SIGQUIT, true, 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EXIT(
        {
          alarm(kDeadlineSeconds);
          InstallConsoleSignalHandlers();
          Pipe pipe(test.nonblocking);
          pipe.Fill();
          raise(test.signal_number);
          const bool written =
              WriteUnlessStopped(pipe.WriteEnd(), "Runtime error\r\n", test.grace_milliseconds);
          std::_Exit(written ? 1 : 3);
        },
        testing::ExitedWithCode(3), "");
  }
}

TEST(WriteUnlessStopped, ReportsADescriptorThatFails) {
  EXPECT_EXIT(
      {
        InstallConsoleSignalHandlers();  // SIGPIPE ignored: the write fails.
        Pipe pipe(false);
        pipe.CloseReadEnd();
        const bool written = WriteUnlessStopped(pipe.WriteEnd(), "line", 0);
        std::_Exit(!written && errno == EPIPE ? 3 : 1);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
