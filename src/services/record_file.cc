#include "services/record_file.h"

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

#include "services/errno_codes.h"
#include "services/posix_calls.h"
#include "services/record_file_checks.h"

namespace {

// How often a claim is taken anew on the file that the name has come to
// lead to before the name counts as changing under us.
constexpr int kClaimAttempts = 8;

// True when the directory part of `name` exists as a directory; a name
// without one lies in the current directory.
bool DirectoryOfNameExists(const char* name) {
  char directory[PATH_MAX];
  SplitPath(name, directory, /*relative_allowed=*/true);
  struct stat status;
  return stat(directory, &status) == 0 && S_ISDIR(status.st_mode);
}

// The code of a failed call on the existing file `name`. The system reports a
// missing directory on the way like a missing file (ENOENT); telling them
// apart needs a look at the directory.
uint16_t CodeOfNameFailure(int error_number, const char* name) {
  if (error_number == ENOENT && !DirectoryOfNameExists(name)) return kIoPathNotFound;
  return IoCodeOfErrno(error_number);
}

// Copies `name` as a NUL-terminated name of at most kMaxFileNameLength bytes.
void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]) {
  const size_t length = std::min(name.size(), size_t{kMaxFileNameLength});
  name.copy(out, length);
  out[length] = '\0';
}

void CloseOpenFile(RecordFile& file) {
  if (!CloseDescriptor(file.descriptor)) FailWithErrno(errno);
}

void ReleaseClaim(RecordFile& file) {
  if (file.claim >= 0) CloseDescriptor(file.claim);
}

// Opens the bound name with `flags` (O_RDONLY or O_RDWR, and more) at
// position 0.
void OpenBoundName(RecordFile& file, int record_size, int flags) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  if (file.descriptor >= 0) CloseOpenFile(file);
  // Only a regular file is a record file; a name that shows another kind
  // beforehand is refused before the open.
  struct stat status;
  if (stat(file.name, &status) == 0 && !S_ISREG(status.st_mode)) {
    RefuseNotRegular(file.name);
    return;
  }
  // A file-size limit shows as a short write, and the process runs on. Every
  // write goes through a file opened here, so this is the place.
  signal(SIGXFSZ, SIG_IGN);
  // O_NONBLOCK: should the name become a FIFO or a device in the meantime,
  // the open returns at once (a regular file reads and writes the same
  // either way); O_NOCTTY keeps the controlling terminal as it is.
  int descriptor = OpenRetried(file.name, flags | O_NONBLOCK | O_NOCTTY, 0666);
  if (descriptor < 0) {
    // When creating, ENOENT means a missing directory.
    const bool creating = (flags & O_CREAT) != 0;
    if (creating && errno == EEXIST) {
      RefuseTakenName(file.name);
      return;
    }
    SetIoError(creating && errno == ENOENT ? kIoPathNotFound
                                           : CodeOfNameFailure(errno, file.name));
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

void RefuseClaimed(const RecordFile& file, const struct stat& status) {
  const long holder = ClaimHolder(status);
  char why[96];
  if (holder > 0) {
    std::snprintf(why, sizeof why, "another process (pid %ld) is editing it", holder);
  } else {
    std::snprintf(why, sizeof why, "another process is editing it");
  }
  RefuseFile(file.name, why);
}

}  // namespace

void AssignFileName(RecordFile& file, std::string_view name) {
  // Binding always succeeds: a file still open is closed silently, its
  // records having gone to the file by their own writes.
  if (file.descriptor >= 0) CloseDescriptor(file.descriptor);
  ReleaseClaim(file);
  CopyFileName(name, file.name);
  file.bound = true;
}

void OpenRecordFile(RecordFile& file, int record_size) {
  OpenBoundName(file, record_size, O_RDWR);
}

void OpenRecordFileToRead(RecordFile& file, int record_size) {
  OpenBoundName(file, record_size, O_RDONLY);
}

void CreateNewRecordFile(RecordFile& file, int record_size) {
  // O_EXCL makes the system refuse a taken name (a link included) in the
  // same step that creates the file, so an existing file stays as it was.
  OpenBoundName(file, record_size, O_RDWR | O_CREAT | O_EXCL);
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
      FailWithErrno(errno);
      return;
    }
    if (fstat(claim, &held) != 0) {
      FailWithErrno(errno);
      CloseDescriptor(claim);
      return;
    }
    if (flock(claim, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      CloseDescriptor(claim);
      if (error_number == EWOULDBLOCK) {
        RefuseClaimed(file, held);
      } else {
        FailWithErrno(error_number);
      }
      return;
    }
    struct stat named;
    if (stat(file.name, &named) == 0 && SameFile(held, named)) {
      ReleaseClaim(file);
      file.claim = claim;
      return;
    }
    CloseDescriptor(claim);
    if (attempt == kClaimAttempts) {
      RefuseFile(file.name, "keeps being replaced by another program");
      return;
    }
    OpenRecordFile(file, file.record_size);
    if (file.descriptor < 0) return;
  }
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
