/*
 * Turns failed checks on record files into pending error codes; the refusals share the
 * access-denied code and differ in the reason, which is cut to fit a fixed local buffer.
 */
#include "services/record_file_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "services/errno_codes.h"
#include "services/io_error.h"
#include "services/posix_calls.h"

bool RequireOpen(int descriptor) {
  // Zero is a valid descriptor, so only a negative one counts as closed.
  if (descriptor >= 0) return true;
  SetIoError(kIoNotOpen);
  return false;
}

int64_t OpenFileSize(int descriptor) {
  const int64_t size = SizeOfOpenFile(descriptor);
  if (size < 0) FailWithErrno(errno);
  return size;
}

void RefuseFile(const char* name, std::string_view why) {
  char reason[kMaxStopReasonLength + 1];
  const int length = std::snprintf(reason, sizeof reason, "%s: %.*s", name,
                                   static_cast<int>(why.size()), why.data());
  // snprintf returns the length the whole text needed, not what it stored, so a cut reason must be
  // clamped; an encoding error gives an empty one.
  const size_t kept = length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), kMaxStopReasonLength);
  SetIoError(kIoAccessDenied, {reason, kept});
}

void RefuseNotRegular(const char* name) {
  RefuseFile(name, "is not a plain file (a device, a pipe or a directory); left as it is");
}

void RefuseTakenName(const char* name) {
  struct stat status;
  // stat follows links, so a link to a device is refused as a device, while a dangling link fails
  // here and gets the other reason.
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
  const size_t kept = length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), kMaxStopReasonLength);
  SetIoError(kIoAccessDenied, {reason, kept});
}
