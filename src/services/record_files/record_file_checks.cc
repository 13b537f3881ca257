#include "services/record_files/record_file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"

namespace {

// The id of the process that holds a whole-file lock (flock) on the file of
// `status`, as the system lists it in /proc/locks; 0 where it does not tell.
// Lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", a waiting
// lock's with "->" after the number; the device is in hexadecimal.
long ClaimHolder(const struct stat& status) {
  int descriptor = OpenRetried("/proc/locks", O_RDONLY);
  if (descriptor < 0) return 0;
  char wanted[64];
  const int wanted_length =
      std::snprintf(wanted, sizeof wanted, " %02x:%02x:%llu ", major(status.st_dev),
                    minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
  const std::string_view file_field(wanted, static_cast<size_t>(wanted_length));
  // Lines are read whole into a fixed buffer; one longer than it is skipped.
  char buffer[4096];
  size_t held = 0;
  long holder = 0;
  for (;;) {
    const ssize_t count = read(descriptor, buffer + held, sizeof buffer - held);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    held += static_cast<size_t>(count);
    size_t start = 0;
    for (char* end; (end = static_cast<char*>(std::memchr(buffer + start, '\n', held - start)));
         start = static_cast<size_t>(end - buffer) + 1) {
      const std::string_view line(buffer + start, static_cast<size_t>(end - buffer) - start);
      const size_t at = line.find(file_field);
      if (holder != 0 || at == std::string_view::npos ||
          line.find(" FLOCK ") == std::string_view::npos ||
          line.find(" -> ") != std::string_view::npos) {
        continue;
      }
      // The process id is the word just before the file.
      const std::string_view before = line.substr(0, at);
      const std::string_view number = before.substr(before.rfind(' ') + 1);
      std::from_chars(number.data(), number.data() + number.size(), holder);
    }
    if (start == 0 && held == sizeof buffer) start = held;  // A line too long.
    std::memmove(buffer, buffer + start, held - start);
    held -= start;
  }
  CloseDescriptor(descriptor);
  return holder;
}

}  // namespace

bool RequireOpen(int descriptor) {
  if (descriptor >= 0) return true;
  SetIoError(kIoNotOpen);
  return false;
}

int64_t OpenFileSize(int descriptor) {
  const int64_t size = SizeOfOpenFile(descriptor);
  if (size < 0) StoreErrnoAndReturnFalse(errno);
  return size;
}

void RefuseFile(const char* name, std::string_view why) {
  SetFileIoError(kIoAccessDenied, name, why);
}

void RefuseNotRegular(const char* name) {
  RefuseFile(name, "is not a plain file (a device, a pipe or a directory); left as it is");
}

void RefuseTakenName(const char* name) {
  struct stat status;
  if (stat(name, &status) == 0 && !S_ISREG(status.st_mode)) {
    RefuseNotRegular(name);
  } else {
    RefuseFile(name, "exists, but could not be opened; left as it is");
  }
}

void RefuseReplacedName(const char* name) {
  char reason[kMaxStopReasonLength + 1];
  const int length = std::snprintf(reason, sizeof reason,
                                   "%s was replaced by another program; nothing changed", name);
  const size_t kept =
      length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), kMaxStopReasonLength);
  SetIoError(kIoAccessDenied, {reason, kept});
}

void RefuseClaimed(const char* name, const struct stat& status) {
  const long holder = ClaimHolder(status);
  char why[96];
  if (holder > 0) {
    std::snprintf(why, sizeof why, "another process (pid %ld) is editing it", holder);
  } else {
    std::snprintf(why, sizeof why, "another process is editing it");
  }
  RefuseFile(name, why);
}
