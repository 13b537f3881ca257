#include "services/process/stoppable_write.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "services/process/posix_calls.h"
#include "services/process/signal_notes.h"

namespace {

// When a write first saw a stop noted, in milliseconds of the monotonic
// clock; -1 before. One for the whole program: the grace is for the whole
// way out, every write on it together.
int64_t stop_seen_at = -1;

// The milliseconds of `grace` left since the stop was first seen.
int GraceLeft(int grace) {
  const int64_t now = MonotonicMilliseconds();
  if (stop_seen_at < 0) stop_seen_at = now;
  return static_cast<int>(std::max(int64_t{0}, stop_seen_at + grace - now));
}

// A write to a blocking descriptor is begun only once poll has found room,
// and with at most PIPE_BUF bytes, which a pipe then takes at once: every
// wait is in poll, which a stop that comes meanwhile ends. A non-blocking
// one is tried first and takes what fits.
bool WriteWhileNotStopped(int descriptor, bool blocking, std::string_view bytes,
                          int grace_milliseconds) {
  const size_t most = blocking ? PIPE_BUF : bytes.size();
  bool wait_first = blocking;
  while (!bytes.empty()) {
    if (wait_first) {
      const bool stopping = SignalledStop() != ConsoleStop::kNone;
      // While no stop is noted the stop pipe is polled too, so one that comes
      // after the look at the notes still ends the wait.
      pollfd wanted[] = {
          {.fd = descriptor, .events = POLLOUT, .revents = 0},
          {.fd = stopping ? -1 : StopSignalDescriptor(), .events = POLLIN, .revents = 0}};
      const int ready = poll(wanted, 2, stopping ? GraceLeft(grace_milliseconds) : -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      if (wanted[0].revents == 0) continue;  // A stop came: the grace counts from now.
    }
    wait_first = true;
    const ssize_t written = write(descriptor, bytes.data(), std::min(bytes.size(), most));
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written == 0 || (errno != EAGAIN && errno != EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteUnlessStopped(int descriptor, std::string_view bytes, int grace_milliseconds) {
  const int flags = fcntl(descriptor, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  return WriteWhileNotStopped(descriptor, blocking, bytes, grace_milliseconds);
}

bool WriteNonBlockingUnlessStopped(int descriptor, std::string_view bytes, int grace_milliseconds) {
  return WriteWhileNotStopped(descriptor, false, bytes, grace_milliseconds);
}
