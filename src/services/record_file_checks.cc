#include "services/record_file_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "services/errno_codes.h"
#include "services/io_error.h"
#include "services/posix_calls.h"

bool RequireOpen(const RecordFile& file) {
  if (file.descriptor >= 0) return true;
  SetIoError(kIoNotOpen);
  return false;
}

int64_t OpenFileSize(const RecordFile& file) {
  const int64_t size = SizeOfOpenFile(file.descriptor);
  if (size < 0) FailWithErrno(errno);
  return size;
}

void RefuseFile(const RecordFile& file, std::string_view why) {
  char reason[kMaxIoReasonLength + 1];
  const int length = std::snprintf(reason, sizeof reason, "%s: %.*s", file.name,
                                   static_cast<int>(why.size()), why.data());
  const size_t kept = length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), kMaxIoReasonLength);
  SetIoError(kIoAccessDenied, {reason, kept});
}

void RefuseNotRegular(const RecordFile& file) {
  RefuseFile(file, "is not a plain file (a device, a pipe or a directory); left as it is");
}

void RefuseTakenName(const RecordFile& file) {
  struct stat status;
  if (stat(file.name, &status) == 0 && !S_ISREG(status.st_mode)) {
    RefuseNotRegular(file);
  } else {
    RefuseFile(file, "exists, but could not be opened; left as it is");
  }
}
