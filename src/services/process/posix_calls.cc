/*
 * Wraps POSIX calls so that a signal or a partial transfer does not surface as a failure.
 * WriteAll, PwriteAll and PreadAll share one loop, MoveAll, and differ only in the call they hand
 * to it; OpenRetried goes through OpenAtRetried. The one piece of file-level state records which
 * standard descriptors were closed: OpenClosedStandardDescriptors fills it, so it has to run
 * before StandardDescriptorWasClosed can report anything but false.
 */
#include "services/process/posix_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// Repeats `transfer(moved)`, one call that moves the bytes from `moved` on,
// until `length` bytes have moved or a call moves none.
template <typename Transfer>
ssize_t MoveAll(size_t length, Transfer transfer) {
  size_t moved = 0;
  while (moved < length) {
    const ssize_t result = transfer(moved);
    if (result < 0 && errno == EINTR) continue;
    // An error is reported as -1 only while nothing has moved. With length 10, a first call that
    // moves 4 and a second that fails, the result is 4 and errno still tells why.
    if (result < 0 && moved == 0) return -1;
    if (result <= 0) break;
    moved += static_cast<size_t>(result);
  }
  return static_cast<ssize_t>(moved);
}

// The standard descriptors that OpenClosedStandardDescriptors found closed.
bool standard_descriptor_closed[3] = {};

}  // namespace

bool OpenClosedStandardDescriptors() {
  // One look at all three: poll marks a closed one POLLNVAL.
  pollfd standard[3] = {{.fd = 0, .events = 0, .revents = 0},
                        {.fd = 1, .events = 0, .revents = 0},
                        {.fd = 2, .events = 0, .revents = 0}};
  // The zero timeout makes this a look, not a wait; POLLNVAL is reported although no events are
  // asked for.
  while (poll(standard, 3, 0) < 0) {
    if (errno != EINTR) return false;
  }
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if ((standard[descriptor].revents & POLLNVAL) == 0) continue;
    // Noted before the open, so the answer stays true even if /dev/null cannot be opened.
    standard_descriptor_closed[descriptor] = true;
    // The lower ones are open, so the lowest free number is this one. Not
    // closed on exec: it stands for the stream, as an inherited one would.
    int opened;
    do {
      opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return false;
  }
  return true;
}

bool StandardDescriptorWasClosed(int descriptor) {
  return descriptor >= 0 && descriptor < 3 && standard_descriptor_closed[descriptor];
}

int OpenRetried(const char* name, int flags, mode_t mode) {
  // AT_FDCWD makes openat resolve a relative name against the working directory, as open does.
  return OpenAtRetried(AT_FDCWD, name, flags, mode);
}

int OpenAtRetried(int directory, const char* name, int flags, mode_t mode) {
  int descriptor;
  do {
    descriptor = openat(directory, name, flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool CloseDescriptor(int& descriptor) {
  const bool closed = close(descriptor) == 0 || errno == EINTR;
  // Cleared on failure too, so the caller cannot close a number that another open may since have
  // been given.
  descriptor = -1;
  return closed;
}

ssize_t WriteAll(int descriptor, const void* bytes, size_t length) {
  const auto* from = static_cast<const char*>(bytes);
  return MoveAll(length,
                 [&](size_t moved) { return write(descriptor, from + moved, length - moved); });
}

ssize_t PwriteAll(int descriptor, const void* bytes, size_t length, int64_t offset) {
  const auto* from = static_cast<const char*>(bytes);
  return MoveAll(length, [&](size_t moved) {
    // The file offset advances with the buffer, since pwrite neither uses nor moves the
    // descriptor's own position.
    return pwrite(descriptor, from + moved, length - moved, offset + static_cast<int64_t>(moved));
  });
}

ssize_t PreadAll(int descriptor, void* bytes, size_t length, int64_t offset) {
  auto* to = static_cast<char*>(bytes);
  return MoveAll(length, [&](size_t moved) {
    return pread(descriptor, to + moved, length - moved, offset + static_cast<int64_t>(moved));
  });
}

namespace {

int64_t Milliseconds(clockid_t clock) {
  timespec now = {};
  clock_gettime(clock, &now);
  // 2 s and 345678901 ns give 2345: the fraction is cut, not rounded.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int64_t MonotonicMilliseconds() { return Milliseconds(CLOCK_MONOTONIC); }

int64_t CoarseMonotonicMilliseconds() { return Milliseconds(CLOCK_MONOTONIC_COARSE); }

int64_t SizeOfOpenFile(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return -1;
  return status.st_size;
}

bool SameFile(const struct stat& status, const struct stat& other) {
  // Inode numbers are unique only within one device, so both must match.
  return status.st_dev == other.st_dev && status.st_ino == other.st_ino;
}

const char* SplitPath(const char* path, char (&directory)[PATH_MAX], bool relative_allowed) {
  const char* last_slash = std::strrchr(path, '/');
  if (last_slash == nullptr && relative_allowed) {
    std::strcpy(directory, ".");
    return path;
  }
  // A slash in first place is kept as the directory: "/a" gives "/" and "a", while "/a/b" gives
  // "/a" and "b".
  const size_t length = last_slash == path ? 1 : static_cast<size_t>(last_slash - path);
  std::memcpy(directory, path, length);
  directory[length] = '\0';
  return last_slash + 1;
}

SignalHandledAs::SignalHandledAs(int number, void (*handler)(int)) : number_(number) {
  struct sigaction handling = {};
  handling.sa_handler = handler;
  sigemptyset(&handling.sa_mask);
  sigaction(number_, &handling, &before_);
}

// Objects for the same signal must go in reverse order of creation, or an older handling is put
// back too early.
SignalHandledAs::~SignalHandledAs() { sigaction(number_, &before_, nullptr); }
