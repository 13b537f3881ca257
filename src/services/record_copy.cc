#include "services/record_copy.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "services/errno_codes.h"
#include "services/file_rights.h"
#include "services/io_error.h"
#include "services/posix_calls.h"
#include "services/record_file_checks.h"
#include "services/run_time_error_stop.h"

namespace {

// The longest a kernel copy is asked for in one call; Linux moves less than
// 2 GiB per call anyway.
constexpr int64_t kKernelCopyChunk = int64_t{1} << 30;
// A replacement that needs a name of its own before it takes the file's is
// ".NAME.swledit-XXXXXX" beside it: hidden, recognisably ours, and tied to
// the file it replaces. NAME is cut so the whole stays a valid name.
constexpr std::string_view kScratchInfix = ".swledit-";
constexpr int kScratchRandomCharacters = 6;
constexpr size_t kScratchKeptNameLength = 200;
constexpr int kScratchNameAttempts = 100;

// The buffer of a copy the kernel cannot make itself: large, so that a file
// of many records moves in few transfers. Static: nothing is allocated.
alignas(4096) uint8_t copy_buffer[1 << 20];

// True where copy_file_range cannot serve this pair of files (another file
// system, an old kernel, a file system without it); the bytes then go
// through the buffer.
bool KernelCopyUnsupported(int error_number) {
  return error_number == EXDEV || error_number == ENOSYS || error_number == EINVAL ||
         error_number == EOPNOTSUPP;
}

// Writes `length` bytes of the buffer at `offset`; false with the code stored
// on a failure. Once part of them is in the file, whatever stops the rest is
// a short write.
bool WriteBuffer(int descriptor, int64_t offset, size_t length) {
  const ssize_t written = PwriteAll(descriptor, copy_buffer, length, offset);
  if (written == static_cast<ssize_t>(length)) return true;
  if (written < 0) return FailWithErrno(errno);
  SetIoError(kIoShortWrite);
  return false;
}

// One transfer through the buffer: the bytes moved (all of them written), 0
// at the end of the input, -1 with errno set when the read fails, -2 with
// the code stored when the write fails.
ssize_t BufferCopy(int input, int64_t input_offset, int output, int64_t output_offset,
                   int64_t length) {
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(length, sizeof copy_buffer));
  const ssize_t read_bytes = pread(input, copy_buffer, wanted, input_offset);
  if (read_bytes <= 0) return read_bytes;
  if (!WriteBuffer(output, output_offset, static_cast<size_t>(read_bytes))) return -2;
  return read_bytes;
}

// Copies `length` bytes from `input` at `input_offset` to `output` at
// `output_offset`, moving both offsets by the bytes that reached `output`.
// False with the code stored on a failure; an input that ends first is a
// short read (100).
bool CopyBytes(int input, int64_t& input_offset, int output, int64_t& output_offset,
               int64_t length) {
  bool kernel_copy = true;
  while (length > 0) {
    ssize_t result;
    if (kernel_copy) {
      off_t kernel_input = input_offset;
      off_t kernel_output = output_offset;
      result = copy_file_range(input, &kernel_input, output, &kernel_output,
                               static_cast<size_t>(std::min(length, kKernelCopyChunk)), 0);
      if (result < 0 && KernelCopyUnsupported(errno)) {
        kernel_copy = false;
        continue;
      }
    } else {
      result = BufferCopy(input, input_offset, output, output_offset, length);
      if (result == -2) return false;
    }
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return FailWithErrno(errno);
    if (result == 0) {
      SetIoError(kIoShortRead);
      return false;
    }
    input_offset += result;
    output_offset += result;
    length -= result;
  }
  return true;
}

// The code of a failure to make a file in a directory or to find that
// directory: there ENOENT means the directory is missing.
void FailInDirectory(int error_number) {
  if (error_number == ENOENT) {
    SetIoError(kIoPathNotFound);
  } else {
    FailWithErrno(error_number);
  }
}

// Where the replacement in the making goes: the path of the file that the
// original's name leads to, and the replacement's own name while it has one.
// One replacement at a time; static, as nothing is allocated.
char target_path[PATH_MAX];
char scratch_path[PATH_MAX];
bool scratch_named = false;
// The file the replacement is made for, as it was when the copy began.
struct stat replaced_file;

// Tries names ".NAME.swledit-XXXXXX" beside `target` in `scratch_path` until
// `make(name)` succeeds; false with errno set when it fails otherwise than
// for a name taken, or every attempt found its name taken.
template <typename Make>
bool MakeScratchName(const char* target, Make make) {
  char directory[PATH_MAX];
  const std::string_view name = SplitPath(target, directory);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
    unsigned char random[kScratchRandomCharacters];
    if (getrandom(random, sizeof random, 0) != sizeof random) {
      for (unsigned char& byte : random) byte = static_cast<unsigned char>(std::rand());
    }
    char suffix[kScratchRandomCharacters + 1];
    for (int index = 0; index < kScratchRandomCharacters; ++index) {
      suffix[index] = kLetters[random[index] % (sizeof kLetters - 1)];
    }
    suffix[kScratchRandomCharacters] = '\0';
    const std::string_view kept = name.substr(0, kScratchKeptNameLength);
    const int length = std::snprintf(
        scratch_path, sizeof scratch_path, "%s%s.%.*s%.*s%s", directory,
        directory[1] == '\0' ? "" : "/", static_cast<int>(kept.size()), kept.data(),
        static_cast<int>(kScratchInfix.size()), kScratchInfix.data(), suffix);
    if (length < 0 || static_cast<size_t>(length) >= sizeof scratch_path) {
      errno = ENAMETOOLONG;
      return false;
    }
    if (make(scratch_path)) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// Where the file system cannot make a file without a name, or a kernel
// predates them.
bool UnnamedFilesUnsupported(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// Gives the unnamed file `descriptor` the name `name`, which must be free.
bool LinkUnnamed(int descriptor, const char* name) {
  char own_path[32];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", descriptor);
  if (linkat(AT_FDCWD, own_path, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, the system links a descriptor itself for those it lets.
  return errno == ENOENT && linkat(descriptor, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0;
}

void ForgetScratchName() {
  scratch_named = false;
  RemoveAtStop(nullptr);
}

// Notes the replacement's own name, for the rename and for a stop to remove.
void NoteScratchName() {
  scratch_named = true;
  RemoveAtStop(scratch_path);
}

// Puts the entries of the directory of `path` on the disk, so that a rename
// into it survives a power cut.
bool FlushDirectoryOf(const char* path) {
  char directory[PATH_MAX];
  SplitPath(path, directory);
  int descriptor = OpenRetried(directory, O_RDONLY | O_DIRECTORY);
  // A directory this user may not read cannot be flushed by it; the rename
  // has taken effect all the same, and the system flushes it in its time.
  if (descriptor < 0) return errno == EACCES || errno == EPERM || FailWithErrno(errno);
  // A file system that cannot flush a directory on its own (EINVAL) keeps
  // its entries by other means, so its flush counts as done.
  const bool flushed = fsync(descriptor) == 0 || errno == EINVAL;
  const int flush_error = errno;
  CloseDescriptor(descriptor);
  return flushed || FailWithErrno(flush_error);
}

// The replaced file's rights go to the replacement, so that the host that
// reads the menu, as whatever user, reads the new file as it did the old.
// They are read from the file itself: through the claim this process holds
// on it, or, without a claim, through the path just checked.
bool KeepReplacedRights(int descriptor, const RecordFile& original, const struct stat& replaced) {
  struct stat claimed;
  if (original.claim >= 0 && fstat(original.claim, &claimed) == 0 && SameFile(claimed, replaced)) {
    return KeepFileRights(descriptor, original.claim, original.name);
  }
  int replaced_descriptor = OpenRetried(target_path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (replaced_descriptor < 0) return FailWithErrno(errno);
  const bool kept = KeepFileRights(descriptor, replaced_descriptor, original.name);
  CloseDescriptor(replaced_descriptor);
  return kept;
}

// The name of the file to replace, through every symbolic link; false with
// the code stored.
bool ResolveTarget(const RecordFile& original) {
  return realpath(original.name, target_path) != nullptr || FailWithErrno(errno);
}

// Opens `replacement` as an empty file without a name in the directory of
// `target_path` (or, where the file system cannot, under a scratch name of
// its own that a stop removes), with `record_size`.
void OpenBesideTarget(RecordFile& replacement, int record_size) {
  if (replacement.descriptor >= 0) CloseRecordFile(replacement);
  char directory[PATH_MAX];
  SplitPath(target_path, directory);
  ForgetScratchName();
  // Readable by this user alone until it takes its rights.
  int descriptor = OpenRetried(directory, O_TMPFILE | O_RDWR, 0600);
  if (descriptor < 0 && UnnamedFilesUnsupported(errno)) {
    MakeScratchName(target_path, [&](const char* name) {
      descriptor = OpenRetried(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      return descriptor >= 0;
    });
    if (descriptor >= 0) NoteScratchName();
  }
  if (descriptor < 0) {
    FailInDirectory(errno);
    return;
  }
  replacement.descriptor = descriptor;
  replacement.record_size = record_size;
  replacement.position = 0;
}

}  // namespace

void CreateReplacementRecordFile(RecordFile& replacement, const RecordFile& original) {
  if (!RequireOpen(original.descriptor)) return;
  struct stat status;
  if (fstat(original.descriptor, &status) != 0) {
    FailWithErrno(errno);
    return;
  }
  if (status.st_nlink > 1) {
    RefuseFile(original.name, "has other names (hard links), which a new file would part; left as it is");
    return;
  }
  if (!ResolveTarget(original)) return;
  replaced_file = status;
  OpenBesideTarget(replacement, original.record_size);
}

void CreateNewRecordFileFor(RecordFile& replacement, const RecordFile& target, int record_size) {
  if (!target.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // A name that is taken, a link to nothing included, is refused and left
  // as it is.
  struct stat existing;
  if (lstat(target.name, &existing) == 0) {
    RefuseTakenName(target.name);
    return;
  }
  // The directory through its links, and the name the new file takes in it.
  char directory[PATH_MAX];
  char target_directory[PATH_MAX];
  const char* name = SplitPath(target.name, directory, /*relative_allowed=*/true);
  if (realpath(directory, target_directory) == nullptr) {
    FailInDirectory(errno);
    return;
  }
  const int length = std::snprintf(target_path, sizeof target_path, "%s%s%s", target_directory,
                                   target_directory[1] == '\0' ? "" : "/", name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof target_path) {
    FailWithErrno(ENAMETOOLONG);
    return;
  }
  OpenBesideTarget(replacement, record_size);
}

void PlaceNewRecordFile(RecordFile& replacement, RecordFile& target) {
  if (!RequireOpen(replacement.descriptor)) return;
  if (!target.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // The rights any new file of this process gets.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(replacement.descriptor, 0666 & ~mask) != 0 || fsync(replacement.descriptor) != 0 ||
      flock(replacement.descriptor, LOCK_EX | LOCK_NB) != 0) {
    FailWithErrno(errno);
    return;
  }
  // link(2) takes only a free name, so a file that appeared meanwhile stays
  // as it is.
  const bool linked = scratch_named ? link(scratch_path, target_path) == 0
                                    : LinkUnnamed(replacement.descriptor, target_path);
  if (!linked) {
    if (errno == EEXIST) {
      RefuseFile(target.name, "was made by another program meanwhile; left as it is");
    } else {
      FailWithErrno(errno);
    }
    return;
  }
  if (scratch_named) unlink(scratch_path);
  ForgetScratchName();
  if (target.descriptor >= 0) CloseRecordFile(target);
  if (target.claim >= 0) CloseDescriptor(target.claim);
  target.claim = replacement.descriptor;
  replacement.descriptor = -1;
  FlushDirectoryOf(target_path);
}

void ReplaceRecordFile(RecordFile& replacement, RecordFile& original) {
  if (!RequireOpen(replacement.descriptor)) return;
  if (!original.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // The name must still lead to the file the copy was made from, through the
  // same links; its owner and rights are taken as they are now.
  struct stat replaced;
  struct stat named;
  if (stat(target_path, &replaced) != 0 || !SameFile(replaced, replaced_file) ||
      stat(original.name, &named) != 0 || !SameFile(replaced, named)) {
    RefuseFile(original.name, "was replaced by another program meanwhile; left as it is");
    return;
  }
  if (!KeepReplacedRights(replacement.descriptor, original, replaced)) return;
  // On the disk before it takes the name, so after a power cut the name
  // leads to a complete file.
  if (fsync(replacement.descriptor) != 0) {
    FailWithErrno(errno);
    return;
  }
  if (original.claim >= 0 && flock(replacement.descriptor, LOCK_EX | LOCK_NB) != 0) {
    FailWithErrno(errno);
    return;
  }
  if (!scratch_named) {
    if (!MakeScratchName(target_path,
                         [&](const char* name) { return LinkUnnamed(replacement.descriptor, name); })) {
      FailWithErrno(errno);
      return;
    }
    NoteScratchName();
  }
  // rename(2) replaces the file in one step: at every instant the name
  // leads to its old content or its new.
  if (rename(scratch_path, target_path) != 0) {
    FailWithErrno(errno);
    unlink(scratch_path);
    ForgetScratchName();
    return;
  }
  ForgetScratchName();
  if (original.claim >= 0) {
    CloseDescriptor(original.claim);
    original.claim = replacement.descriptor;
  } else {
    CloseDescriptor(replacement.descriptor);
  }
  replacement.descriptor = -1;
  FlushDirectoryOf(target_path);
}

void CopyRecordRange(RecordFile& from, RecordFile& to, int32_t first_record, int32_t count) {
  if (!RequireOpen(from.descriptor) || !RequireOpen(to.descriptor)) return;
  const int64_t size = OpenFileSize(from.descriptor);
  if (size < 0) return;
  const int64_t record_size = from.record_size;
  const int64_t start = int64_t{first_record} * record_size;
  const int64_t whole_records = std::clamp<int64_t>((size - start) / record_size, 0, count);
  from.position = start;
  if (!CopyBytes(from.descriptor, from.position, to.descriptor, to.position,
                 whole_records * record_size)) {
    return;
  }
  if (whole_records < count) SetIoError(kIoShortRead);
}

void CopyRecordsToEnd(RecordFile& from, RecordFile& to, int32_t first_record) {
  if (!RequireOpen(from.descriptor)) return;
  const int64_t size = OpenFileSize(from.descriptor);
  if (size < 0) return;
  const int64_t record_size = from.record_size;
  const int64_t rest = size - int64_t{first_record} * record_size;
  // Every record begun counts, a partial last one too, so that it is met as
  // a record cut short.
  const int64_t records_begun = rest > 0 ? (rest + record_size - 1) / record_size : 0;
  CopyRecordRange(from, to, first_record, static_cast<int32_t>(records_begun));
}

