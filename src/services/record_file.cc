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
#include "services/record_file_parts.h"

void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]) {
  const size_t limit = kMaxFileNameLength;
  const size_t length = name.size() < limit ? name.size() : limit;
  name.copy(out, length);
  out[length] = '\0';
}

bool RequireOpen(const RecordFile& file) {
  if (file.descriptor >= 0) return true;
  SetIoError(kIoNotOpen);
  return false;
}

bool StatusOfOpenFile(int descriptor, struct stat& status) {
  if (fstat(descriptor, &status) == 0) return true;
  SetIoError(IoCodeOfErrno(errno));
  return false;
}

int64_t SizeOfOpenFile(int descriptor) {
  struct stat status;
  if (!StatusOfOpenFile(descriptor, status)) return -1;
  return status.st_size;
}

int OpenRetried(const char* name, int flags, mode_t mode) {
  int descriptor;
  do {
    descriptor = open(name, flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool SameFile(const struct stat& status, const struct stat& other) {
  return status.st_dev == other.st_dev && status.st_ino == other.st_ino;
}

const char* SplitPath(const char* path, char (&directory)[PATH_MAX], bool relative_allowed) {
  const char* last_slash = std::strrchr(path, '/');
  if (last_slash == nullptr && relative_allowed) {
    std::strcpy(directory, ".");
    return path;
  }
  const size_t length = last_slash == path ? 1 : static_cast<size_t>(last_slash - path);
  std::memcpy(directory, path, length);
  directory[length] = '\0';
  return last_slash + 1;
}

void RefuseFile(const RecordFile& file, std::string_view why) {
  char reason[kMaxIoReasonLength + 1];
  const int length = std::snprintf(reason, sizeof reason, "%s: %.*s", file.name,
                                   static_cast<int>(why.size()), why.data());
  const size_t kept = length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), kMaxIoReasonLength);
  SetIoError(kIoAccessDenied, {reason, kept});
}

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

void RefuseNotRegular(const RecordFile& file) {
  RefuseFile(file, "is not a plain file (a device, a pipe or a directory); left as it is");
}

void CloseDescriptor(int& descriptor) {
  // Linux releases the descriptor even when close reports EINTR, so it is
  // never retried.
  if (close(descriptor) != 0 && errno != EINTR) SetIoError(IoCodeOfErrno(errno));
  descriptor = -1;
}

void ReleaseClaim(RecordFile& file) {
  if (file.claim < 0) return;
  close(file.claim);
  file.claim = -1;
}

// Opens the bound name with `flags` (O_RDWR and more) at position 0.
void OpenBoundName(RecordFile& file, int record_size, int flags) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  if (file.descriptor >= 0) CloseDescriptor(file.descriptor);
  // Only a regular file is a record file; anything else is not even opened,
  // where the name shows it beforehand.
  struct stat status;
  if (stat(file.name, &status) == 0 && !S_ISREG(status.st_mode)) {
    RefuseNotRegular(file);
    return;
  }
  // A file-size limit must show as a short write, not kill the process. Every
  // write goes through a file opened here, so this is the place.
  signal(SIGXFSZ, SIG_IGN);
  // O_NONBLOCK: should the name become a FIFO or a device in the meantime,
  // the open returns at once instead of waiting on it (a regular file reads
  // and writes the same either way); and no terminal ever becomes ours.
  const int descriptor = OpenRetried(file.name, flags | O_NONBLOCK | O_NOCTTY, 0666);
  if (descriptor < 0) {
    // When creating, only a missing directory can be missing.
    const bool creating = (flags & O_CREAT) != 0;
    if (creating && errno == EEXIST) {
      RefuseTakenName(file);
      return;
    }
    SetIoError(creating && errno == ENOENT ? kIoPathNotFound
                                           : CodeOfNameFailure(errno, file.name));
    return;
  }
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    RefuseNotRegular(file);
    return;
  }
  file.descriptor = descriptor;
  file.record_size = record_size;
  file.position = 0;
}

// Moves `size` bytes at the position, each call of `transfer(moved)` one
// pread or pwrite of the bytes from `moved` on; the position follows every
// byte moved. A failure before any byte moved has its own code; once part of
// the record has moved, whatever stops the rest leaves it short. False on a
// failure, with the code stored.
template <typename Transfer>
bool MoveRecord(RecordFile& file, size_t size, uint16_t short_code, Transfer transfer) {
  size_t moved = 0;
  while (moved < size) {
    const ssize_t result = transfer(moved);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      SetIoError(result < 0 && moved == 0 ? IoCodeOfErrno(errno) : short_code);
      return false;
    }
    moved += static_cast<size_t>(result);
    file.position += result;
  }
  return true;
}

// The id of the process that holds a whole-file lock (flock) on the file of
// `status`, as the system lists it in /proc/locks; 0 where it does not tell.
// Lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", a waiting
// lock's with "->" after the number; the device is in hexadecimal.
long ClaimHolder(const struct stat& status) {
  const int descriptor = OpenRetried("/proc/locks", O_RDONLY);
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
  close(descriptor);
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
  RefuseFile(file, why);
}

}  // namespace

void RefuseTakenName(const RecordFile& file) {
  struct stat status;
  if (stat(file.name, &status) == 0 && !S_ISREG(status.st_mode)) {
    RefuseNotRegular(file);
  } else {
    RefuseFile(file, "exists, but could not be opened; left as it is");
  }
}

void AssignFileName(RecordFile& file, std::string_view name) {
  // Binding cannot fail: a file still open is let go without a report, its
  // records having gone to the file by their own writes.
  if (file.descriptor >= 0) {
    close(file.descriptor);
    file.descriptor = -1;
  }
  ReleaseClaim(file);
  CopyFileName(name, file.name);
  file.bound = true;
}

void OpenRecordFile(RecordFile& file, int record_size) {
  OpenBoundName(file, record_size, O_RDWR);
}

void CreateNewRecordFile(RecordFile& file, int record_size) {
  // O_EXCL makes the system refuse an existing name (or a link to one) in the
  // same step that creates the file, so nothing is ever emptied.
  OpenBoundName(file, record_size, O_RDWR | O_CREAT | O_EXCL);
}

void ClaimRecordFile(RecordFile& file) {
  if (!RequireOpen(file)) return;
  struct stat held;
  if (file.claim >= 0 && fstat(file.claim, &held) == 0) {
    struct stat open_file;
    if (StatusOfOpenFile(file.descriptor, open_file) && SameFile(held, open_file)) return;
  }
  // Another editor's delete puts a new file under the name: the file opened
  // may no longer be the one the name leads to. So the claim is taken, then
  // the name looked at, and the claim taken anew on the file it now names.
  for (int attempt = 1;; ++attempt) {
    const int claim = fcntl(file.descriptor, F_DUPFD_CLOEXEC, 0);
    if (claim < 0) {
      SetIoError(IoCodeOfErrno(errno));
      return;
    }
    if (!StatusOfOpenFile(claim, held)) {
      close(claim);
      return;
    }
    if (flock(claim, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      close(claim);
      if (error_number == EWOULDBLOCK) {
        RefuseClaimed(file, held);
      } else {
        SetIoError(IoCodeOfErrno(error_number));
      }
      return;
    }
    struct stat named;
    if (stat(file.name, &named) == 0 && SameFile(held, named)) {
      ReleaseClaim(file);
      file.claim = claim;
      return;
    }
    close(claim);
    if (attempt == kClaimAttempts) {
      RefuseFile(file, "keeps being replaced by another program");
      return;
    }
    OpenRecordFile(file, file.record_size);
    if (file.descriptor < 0) return;
  }
}

void CloseRecordFile(RecordFile& file) {
  if (!RequireOpen(file)) return;
  CloseDescriptor(file.descriptor);
}

void SeekRecord(RecordFile& file, int32_t number) {
  if (!RequireOpen(file)) return;
  file.position = static_cast<int64_t>(number) * file.record_size;
}

int32_t RecordPosition(RecordFile& file) {
  if (!RequireOpen(file)) return 0;
  return static_cast<int32_t>(file.position / file.record_size);
}

int32_t RecordCount(RecordFile& file) {
  if (!RequireOpen(file)) return 0;
  const int64_t size = SizeOfOpenFile(file.descriptor);
  if (size < 0) return 0;
  return static_cast<int32_t>(size / file.record_size);
}

void RequireWholeRecords(RecordFile& file) {
  if (!RequireOpen(file)) return;
  const int64_t size = SizeOfOpenFile(file.descriptor);
  if (size >= 0 && size % file.record_size != 0) SetIoError(kIoShortRead);
}

void ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  if (!RequireOpen(file)) return;
  // A regular file returns less than asked only at its end; asking again for
  // the rest confirms that.
  MoveRecord(file, record.size(), kIoShortRead, [&](size_t moved) {
    return pread(file.descriptor, record.data() + moved, record.size() - moved, file.position);
  });
}

void WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  if (!RequireOpen(file)) return;
  const int64_t start = file.position;
  const bool written = MoveRecord(file, record.size(), kIoShortWrite, [&](size_t moved) {
    return pwrite(file.descriptor, record.data() + moved, record.size() - moved, file.position);
  });
  if (written || file.position == start) return;
  // Stopped part-way. Where the file now ends with these bytes, they were
  // added at its end (or over its trailing fragment, which ended within
  // them): cut off again, they leave no fragment. A write inside the file
  // leaves it longer than that, and is kept as it went.
  const int64_t size = SizeOfOpenFile(file.descriptor);
  if (size == file.position && ftruncate(file.descriptor, start) == 0) file.position = start;
}
