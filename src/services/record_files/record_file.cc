#include "services/record_files/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "services/failure/errno_codes.h"
#include "services/process/posix_calls.h"
#include "services/record_files/record_file_checks.h"

namespace {

// How often a claim is taken anew on the file that the name has come to
// lead to before the name counts as changing under us.
constexpr int kClaimAttempts = 8;

// The code of a failure to find a name's place: there ENOENT means a
// missing directory on the way.
uint16_t CodeOfPlaceFailure(int error_number) {
  return error_number == ENOENT ? kIoPathNotFound : IoCodeOfErrno(error_number);
}

// Copies `name` as a NUL-terminated name of at most kMaxFileNameLength bytes.
void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]) {
  const size_t length = std::min(name.size(), size_t{kMaxFileNameLength});
  name.copy(out, length);
  out[length] = '\0';
}

void CloseOpenFile(RecordFile& file) {
  if (!CloseDescriptor(file.descriptor)) StoreErrnoAndReturnFalse(errno);
}

void ReleaseClaim(RecordFile& file) {
  if (file.claim >= 0) CloseDescriptor(file.claim);
}

// Opens the bound name with `flags` (O_RDONLY or O_RDWR) at position 0, at
// the name's place.
void OpenBoundName(RecordFile& file, int record_size, int flags) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  if (file.descriptor >= 0) CloseOpenFile(file);
  if (file.place.directory < 0 && !OpenFilePlace(file.name, /*follow=*/true, file.place)) {
    SetIoError(CodeOfPlaceFailure(errno));
    return;
  }
  // Only a regular file is a record file; a name that shows another kind
  // beforehand is refused before the open.
  struct stat status;
  if (fstatat(file.place.directory, file.place.entry, &status, 0) == 0 &&
      !S_ISREG(status.st_mode)) {
    RefuseNotRegular(file.name);
    return;
  }
  // A file-size limit shows as a short write, and the process runs on. Every
  // write goes through a file opened here or made beside one, so this is the
  // place.
  signal(SIGXFSZ, SIG_IGN);
  // O_NONBLOCK: should the name become a FIFO or a device in the meantime,
  // the open returns at once (a regular file reads and writes the same
  // either way); O_NOCTTY keeps the controlling terminal as it is. The
  // directory is held, so a missing file is the file itself.
  int descriptor =
      OpenAtRetried(file.place.directory, file.place.entry, flags | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    CloseDescriptor(descriptor);
    RefuseNotRegular(file.name);
    return;
  }
  file.descriptor = descriptor;
  file.record_size = record_size;
  file.position = 0;
}

// Moves the position on by the `moved` bytes of a PreadAll or PwriteAll of
// `size` bytes there. A failure before any byte moved has its own code; once
// part of the record has moved, whatever stopped the rest leaves it short.
// False on a failure, with the code stored.
bool MovedRecord(RecordFile& file, ssize_t moved, size_t size, uint16_t short_code) {
  if (moved > 0) file.position += moved;
  if (moved == static_cast<ssize_t>(size)) return true;
  SetIoError(moved < 0 ? IoCodeOfErrno(errno) : short_code);
  return false;
}

}  // namespace

void AssignFileName(RecordFile& file, std::string_view name) {
  // Binding always succeeds: a file still open is closed silently, its
  // records having gone to the file by their own writes.
  if (file.descriptor >= 0) CloseDescriptor(file.descriptor);
  ReleaseClaim(file);
  CloseFilePlace(file.place);
  CopyFileName(name, file.name);
  file.bound = true;
}

void OpenRecordFile(RecordFile& file, int record_size) { OpenBoundName(file, record_size, O_RDWR); }

void OpenRecordFileToRead(RecordFile& file, int record_size) {
  OpenBoundName(file, record_size, O_RDONLY);
}

void ClaimRecordFile(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return;
  struct stat held;
  if (file.claim >= 0 && fstat(file.claim, &held) == 0) {
    struct stat open_file;
    if (fstat(file.descriptor, &open_file) == 0 && SameFile(held, open_file)) return;
  }
  // Another editor's delete puts a new file under the name: the file opened
  // may differ from the one the name now leads to. So the claim is taken, then
  // the name looked at, and the claim taken anew on the file it now names.
  for (int attempt = 1;; ++attempt) {
    int claim = fcntl(file.descriptor, F_DUPFD_CLOEXEC, 0);
    if (claim < 0) {
      StoreErrnoAndReturnFalse(errno);
      return;
    }
    if (fstat(claim, &held) != 0) {
      StoreErrnoAndReturnFalse(errno);
      CloseDescriptor(claim);
      return;
    }
    if (flock(claim, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      CloseDescriptor(claim);
      if (error_number == EWOULDBLOCK) {
        RefuseClaimed(file.name, held);
      } else {
        StoreErrnoAndReturnFalse(error_number);
      }
      return;
    }
    if (NameLeadsToFile(file.name, file.place, held)) {
      ReleaseClaim(file);
      file.claim = claim;
      return;
    }
    CloseDescriptor(claim);
    if (attempt == kClaimAttempts) {
      RefuseFile(file.name, "keeps being replaced by another program");
      return;
    }
    // The name now leads elsewhere, perhaps through another directory: its
    // place is found anew.
    CloseFilePlace(file.place);
    OpenRecordFile(file, file.record_size);
    if (file.descriptor < 0) return;
  }
}

void RequireFileUnderName(RecordFile& file) {
  const int held = file.claim >= 0 ? file.claim : file.descriptor;
  if (!RequireOpen(held)) return;
  struct stat status;
  if (fstat(held, &status) != 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  if (file.place.directory < 0 || !NameLeadsToFile(file.name, file.place, status)) {
    RefuseReplacedName(file.name);
  }
}

void FlushRecordFile(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return;
  if (fsync(file.descriptor) != 0 && errno != EINVAL) StoreErrnoAndReturnFalse(errno);
}

void CloseRecordFile(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return;
  CloseOpenFile(file);
}

void SeekRecord(RecordFile& file, int32_t number) {
  if (!RequireOpen(file.descriptor)) return;
  file.position = static_cast<int64_t>(number) * file.record_size;
}

int32_t RecordPosition(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return 0;
  return static_cast<int32_t>(file.position / file.record_size);
}

int32_t RecordCount(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return 0;
  const int64_t size = OpenFileSize(file.descriptor);
  if (size < 0) return 0;
  return static_cast<int32_t>(size / file.record_size);
}

void RequireWholeRecords(RecordFile& file) {
  if (!RequireOpen(file.descriptor)) return;
  const int64_t size = OpenFileSize(file.descriptor);
  if (size >= 0 && size % file.record_size != 0) SetIoError(kIoShortRead);
}

void ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  if (!RequireOpen(file.descriptor)) return;
  // A regular file returns less than asked only at its end; asking again for
  // the rest confirms that.
  const ssize_t moved = PreadAll(file.descriptor, record.data(), record.size(), file.position);
  MovedRecord(file, moved, record.size(), kIoShortRead);
}

void WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  if (!RequireOpen(file.descriptor)) return;
  const int64_t start = file.position;
  const ssize_t moved = PwriteAll(file.descriptor, record.data(), record.size(), start);
  const bool written = MovedRecord(file, moved, record.size(), kIoShortWrite);
  if (written || file.position == start) return;
  // Stopped part-way. Where the file now ends with these bytes, they were
  // added at its end (or over its trailing fragment, which ended within
  // them): cut off again, the file ends where the write began. A write
  // inside the file ends before the file does, and is kept as it went.
  const int64_t size = OpenFileSize(file.descriptor);
  if (size == file.position && ftruncate(file.descriptor, start) == 0) file.position = start;
}
