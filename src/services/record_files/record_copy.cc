#include "services/record_files/record_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/failure/run_time_error_stop.h"
#include "services/process/posix_calls.h"
#include "services/record_files/file_rights.h"
#include "services/record_files/record_file_checks.h"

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
  if (written < 0) return StoreErrnoAndReturnFalse(errno);
  SetIoError(kIoShortWrite);
  return false;
}

// What one transfer of a copy did: moved `bytes` (all of them written), met
// the end of the input, is to be made again (interrupted before it moved
// any, or moved to the buffer), or failed, its code stored.
struct Transfer {
  enum class Outcome { kMoved, kInputEnded, kAgain, kFailed };
  Outcome outcome;
  int64_t bytes;
};

// One transfer through the buffer.
Transfer BufferCopy(int input, int64_t input_offset, int output, int64_t output_offset,
                    int64_t length) {
  using Outcome = Transfer::Outcome;
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(length, sizeof copy_buffer));
  const ssize_t read_bytes = pread(input, copy_buffer, wanted, input_offset);
  if (read_bytes < 0 && errno == EINTR) return {Outcome::kAgain, 0};
  if (read_bytes < 0) {
    StoreErrnoAndReturnFalse(errno);
    return {Outcome::kFailed, 0};
  }
  if (read_bytes == 0) return {Outcome::kInputEnded, 0};
  if (!WriteBuffer(output, output_offset, static_cast<size_t>(read_bytes))) {
    return {Outcome::kFailed, 0};
  }
  return {Outcome::kMoved, read_bytes};
}

// One transfer by the kernel. Where it cannot copy between these files,
// kernel_copy turns false and the transfer is made again through the buffer.
Transfer KernelCopy(int input, int64_t input_offset, int output, int64_t output_offset,
                    int64_t length, bool& kernel_copy) {
  using Outcome = Transfer::Outcome;
  off_t kernel_input = input_offset;
  off_t kernel_output = output_offset;
  const size_t wanted = static_cast<size_t>(std::min(length, kKernelCopyChunk));
  const ssize_t copied = copy_file_range(input, &kernel_input, output, &kernel_output, wanted, 0);
  if (copied > 0) return {Outcome::kMoved, copied};
  if (copied == 0) return {Outcome::kInputEnded, 0};
  if (KernelCopyUnsupported(errno)) {
    kernel_copy = false;
    return {Outcome::kAgain, 0};
  }
  if (errno == EINTR) return {Outcome::kAgain, 0};
  StoreErrnoAndReturnFalse(errno);
  return {Outcome::kFailed, 0};
}

// Copies `length` bytes from `input` at `input_offset` to `output` at
// `output_offset`, moving both offsets by the bytes that reached `output`.
// False with the code stored on a failure; an input that ends first is a
// short read (100).
bool CopyBytes(int input, int64_t& input_offset, int output, int64_t& output_offset,
               int64_t length) {
  bool kernel_copy = true;
  while (length > 0) {
    const Transfer transfer =
        kernel_copy ? KernelCopy(input, input_offset, output, output_offset, length, kernel_copy)
                    : BufferCopy(input, input_offset, output, output_offset, length);
    switch (transfer.outcome) {
      case Transfer::Outcome::kAgain: continue;
      case Transfer::Outcome::kFailed: return false;
      case Transfer::Outcome::kInputEnded: SetIoError(kIoShortRead); return false;
      case Transfer::Outcome::kMoved: break;
    }
    input_offset += transfer.bytes;
    output_offset += transfer.bytes;
    length -= transfer.bytes;
  }
  return true;
}

// The code of a failure to make a file in a directory or to find that
// directory: there ENOENT means the directory is missing.
void FailInDirectory(int error_number) {
  if (error_number == ENOENT) {
    SetIoError(kIoPathNotFound);
  } else {
    StoreErrnoAndReturnFalse(error_number);
  }
}

// Tries names ".NAME.swledit-XXXXXX" in `place`'s directory, NAME its
// entry, in the replacement's scratch name until `make(name)` succeeds;
// false with errno set when it fails otherwise than for a name taken, or
// every attempt found its name taken.
template <typename Make>
bool MakeScratchName(RecordFileReplacement& replacement, const FilePlace& place, Make make) {
  const std::string_view name = place.entry;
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
    std::snprintf(replacement.scratch_name, sizeof replacement.scratch_name, ".%.*s%.*s%s",
                  static_cast<int>(kept.size()), kept.data(),
                  static_cast<int>(kScratchInfix.size()), kScratchInfix.data(), suffix);
    if (make(replacement.scratch_name)) return true;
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

// Gives the unnamed file `descriptor` the name `name` in `place`'s
// directory; the name must be free.
bool LinkUnnamed(int descriptor, const FilePlace& place, const char* name) {
  char own_path[32];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", descriptor);
  if (linkat(AT_FDCWD, own_path, place.directory, name, AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Without /proc, the system links a descriptor itself for those it lets.
  return errno == ENOENT && linkat(descriptor, "", place.directory, name, AT_EMPTY_PATH) == 0;
}

void ForgetScratchName(RecordFileReplacement& replacement) {
  replacement.scratch_named = false;
  RemoveAtStop(-1, nullptr);
}

// Notes the replacement's own name in `place`'s directory, for the rename
// and for a stop to remove.
void NoteScratchName(RecordFileReplacement& replacement, const FilePlace& place) {
  replacement.scratch_named = true;
  RemoveAtStop(place.directory, replacement.scratch_name);
}

// Removes the replacement's own name in `place`'s directory, if it has one.
void RemoveScratchName(RecordFileReplacement& replacement, const FilePlace& place) {
  if (replacement.scratch_named) unlinkat(place.directory, replacement.scratch_name, 0);
  ForgetScratchName(replacement);
}

// The change has taken its name; its directory entry goes to the disk. A
// failure here comes after the change: its reason says so.
void FlushTargetDirectory(const RecordFile& target) {
  if (FlushPlaceDirectory(target.place)) return;
  SetFileIoError(IoCodeOfErrno(errno), target.name,
                 "holds the new records, but the disk may not keep the change");
}

// The replaced file's rights go to the replacement, so that the host that
// reads the menu, as whatever user, reads the new file as it did the old.
// They are read from the file that was checked: through the claim this
// process holds on it or the open file, where either is it, else through its
// entry in the directory held, opened again and checked to be it, never from
// whatever else has the name by then.
bool KeepReplacedRights(int descriptor, const RecordFile& original, const struct stat& replaced) {
  struct stat held;
  for (const int held_descriptor : {original.claim, original.descriptor}) {
    if (held_descriptor >= 0 && fstat(held_descriptor, &held) == 0 && SameFile(held, replaced)) {
      return KeepFileRights(descriptor, held_descriptor, original.name);
    }
  }
  int replaced_descriptor = OpenAtRetried(original.place.directory, original.place.entry,
                                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (replaced_descriptor < 0) return StoreErrnoAndReturnFalse(errno);
  bool kept = false;
  if (fstat(replaced_descriptor, &held) != 0) {
    StoreErrnoAndReturnFalse(errno);
  } else if (!SameFile(held, replaced)) {
    RefuseReplacedName(original.name);
  } else {
    kept = KeepFileRights(descriptor, replaced_descriptor, original.name);
  }
  CloseDescriptor(replaced_descriptor);
  return kept;
}

// Gives the scratch file the free name of `place` in one step, which a name
// taken meanwhile makes fail (EEXIST). Where the file system cannot rename
// so, a link then the scratch name's removal: a kill between them leaves a
// second name that the next run removes (RemoveStaleScratchFiles).
bool MoveScratchToFreeName(RecordFileReplacement& replacement, const FilePlace& place) {
  if (renameat2(place.directory, replacement.scratch_name, place.directory, place.entry,
                RENAME_NOREPLACE) == 0) {
    ForgetScratchName(replacement);
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  return linkat(place.directory, replacement.scratch_name, place.directory, place.entry, 0) == 0;
}

// Where the name of a file still to be made is taken by a plain file that
// another process has claimed (another editor making or editing it), refuses
// it naming that process, and is true. Only a plain file is opened to look.
bool RefuseClaimedName(const RecordFile& target) {
  struct stat status;
  if (!StatAtPlace(target.place, status) || !S_ISREG(status.st_mode)) return false;
  int descriptor = OpenAtRetried(target.place.directory, target.place.entry,
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (descriptor < 0) return false;
  const bool claimed = fstat(descriptor, &status) == 0 &&
                       flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  CloseDescriptor(descriptor);
  if (claimed) RefuseClaimed(target.name, status);
  return claimed;
}

// Opens `replacement`'s file as an empty file without a name in the
// directory of `place` (or, where the file system cannot, under a scratch
// name of its own there that a stop removes), with `record_size`.
void OpenBesideTarget(RecordFileReplacement& replacement, const FilePlace& place, int record_size) {
  if (replacement.file.descriptor >= 0) CloseRecordFile(replacement.file);
  ForgetScratchName(replacement);
  // Readable by this user alone until it takes its rights.
  int descriptor = OpenAtRetried(place.directory, ".", O_TMPFILE | O_RDWR, 0600);
  if (descriptor < 0 && UnnamedFilesUnsupported(errno)) {
    MakeScratchName(replacement, place, [&](const char* name) {
      descriptor =
          OpenAtRetried(place.directory, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      return descriptor >= 0;
    });
    if (descriptor >= 0) {
      NoteScratchName(replacement, place);
      // Locked while this process lives: a later run meets the lock and
      // leaves the file alone, or finds it free and removes it as stale.
      if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error_number = errno;
        CloseDescriptor(descriptor);
        RemoveScratchName(replacement, place);
        errno = error_number;
      }
    }
  }
  if (descriptor < 0) {
    FailInDirectory(errno);
    return;
  }
  replacement.file.descriptor = descriptor;
  replacement.file.record_size = record_size;
  replacement.file.position = 0;
}

// The directory's entries, read in turns into this buffer. Static: nothing
// is allocated.
alignas(8) char listing_buffer[32768];

// Whether `name` is a scratch name made for `place`'s entry.
bool IsScratchNameOf(std::string_view name, const FilePlace& place) {
  const std::string_view entry = std::string_view(place.entry).substr(0, kScratchKeptNameLength);
  return name.size() == 1 + entry.size() + kScratchInfix.size() + kScratchRandomCharacters &&
         name[0] == '.' && name.substr(1, entry.size()) == entry &&
         name.substr(1 + entry.size(), kScratchInfix.size()) == kScratchInfix;
}

// Removes the scratch file `name` of `place`'s directory where no living
// process holds it, or where it is a second name of the file at the place.
void RemoveIfStale(const FilePlace& place, const char* name, const struct stat* named) {
  int descriptor =
      OpenAtRetried(place.directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return;
  struct stat status;
  const bool stale =
      fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      ((named != nullptr && SameFile(status, *named)) || flock(descriptor, LOCK_EX | LOCK_NB) == 0);
  if (stale) unlinkat(place.directory, name, 0);
  CloseDescriptor(descriptor);
}

}  // namespace

void RemoveStaleScratchFiles(const RecordFile& file) {
  const FilePlace& place = file.place;
  // The place's own descriptor is read from the start; one that serves only
  // to find names (a directory this user may not read) lists nothing.
  if (!place.flushable || lseek(place.directory, 0, SEEK_SET) != 0) return;
  struct stat named;
  const bool has_file = StatAtPlace(place, named) && S_ISREG(named.st_mode);
  for (;;) {
    const ssize_t length = getdents64(place.directory, listing_buffer, sizeof listing_buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(listing_buffer + at);
      at += entry->d_reclen;
      if (IsScratchNameOf(entry->d_name, place)) {
        RemoveIfStale(place, entry->d_name, has_file ? &named : nullptr);
      }
    }
  }
}

void CreateReplacementRecordFile(RecordFileReplacement& replacement, const RecordFile& original) {
  if (!RequireOpen(original.descriptor)) return;
  // A second name left by a run that was killed as it gave its file the
  // name is not one of the file's own names; it goes before they are counted.
  RemoveStaleScratchFiles(original);
  struct stat status;
  if (fstat(original.descriptor, &status) != 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  if (status.st_nlink > 1) {
    RefuseFile(original.name,
               "has other names (hard links), which a new file would part; left as it is");
    return;
  }
  replacement.replaced = status;
  // The directory the open found, through every link of the name.
  OpenBesideTarget(replacement, original.place, original.record_size);
}

void CreateNewRecordFileFor(RecordFileReplacement& replacement, RecordFile& target,
                            int record_size) {
  if (!target.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // The place of the name itself: a link there, even one to nothing, makes
  // the name taken, and is refused and left as it is.
  if (target.descriptor >= 0) CloseRecordFile(target);
  if (!OpenFilePlace(target.name, /*follow=*/false, target.place)) {
    FailInDirectory(errno);
    return;
  }
  struct stat existing;
  if (StatAtPlace(target.place, existing)) {
    if (!RefuseClaimedName(target)) RefuseTakenName(target.name);
    return;
  }
  RemoveStaleScratchFiles(target);
  OpenBesideTarget(replacement, target.place, record_size);
}

void PlaceNewRecordFile(RecordFileReplacement& replacement, RecordFile& target) {
  if (!RequireOpen(replacement.file.descriptor)) return;
  if (!target.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // The rights any new file of this process gets.
  const mode_t mask = umask(0);
  umask(mask);
  const int descriptor = replacement.file.descriptor;
  if (fchmod(descriptor, 0666 & ~mask) != 0 || fsync(descriptor) != 0 ||
      flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  // The name must still lead to the directory the file was made in; a link
  // takes only a free name, so a file that appeared meanwhile stays as it is.
  const FilePlace& place = target.place;
  if (!NameLeadsToPlace(target.name, /*follow=*/false, place)) {
    RefuseReplacedName(target.name);
    return;
  }
  const bool linked = replacement.scratch_named
                          ? MoveScratchToFreeName(replacement, place)
                          : LinkUnnamed(replacement.file.descriptor, place, place.entry);
  if (!linked) {
    if (errno == EEXIST) {
      if (!RefuseClaimedName(target)) {
        RefuseFile(target.name, "was made by another program meanwhile; left as it is");
      }
    } else {
      StoreErrnoAndReturnFalse(errno);
    }
    return;
  }
  RemoveScratchName(replacement, place);
  if (target.descriptor >= 0) CloseRecordFile(target);
  if (target.claim >= 0) CloseDescriptor(target.claim);
  target.claim = replacement.file.descriptor;
  replacement.file.descriptor = -1;
  FlushTargetDirectory(target);
}

void ReplaceRecordFile(RecordFileReplacement& replacement, RecordFile& original) {
  if (!RequireOpen(replacement.file.descriptor)) return;
  if (!original.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  // The name must still lead to the file the copy was made from, through the
  // same directory; its owner and rights are taken as they are now.
  const FilePlace& place = original.place;
  struct stat replaced;
  if (!StatAtPlace(place, replaced) || !SameFile(replaced, replacement.replaced) ||
      !NameLeadsToFile(original.name, place, replaced)) {
    RefuseReplacedName(original.name);
    return;
  }
  if (!KeepReplacedRights(replacement.file.descriptor, original, replaced)) return;
  // On the disk before it takes the name, so after a power cut the name
  // leads to a complete file.
  if (fsync(replacement.file.descriptor) != 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  if (original.claim >= 0 && flock(replacement.file.descriptor, LOCK_EX | LOCK_NB) != 0) {
    StoreErrnoAndReturnFalse(errno);
    return;
  }
  if (!replacement.scratch_named) {
    if (!MakeScratchName(replacement, place, [&](const char* name) {
          return LinkUnnamed(replacement.file.descriptor, place, name);
        })) {
      StoreErrnoAndReturnFalse(errno);
      return;
    }
    NoteScratchName(replacement, place);
  }
  // A rename replaces the file in one step: at every instant the name leads
  // to its old content or its new. Both names are entries of the directory
  // held, whatever has become of the path to it.
  if (renameat(place.directory, replacement.scratch_name, place.directory, place.entry) != 0) {
    StoreErrnoAndReturnFalse(errno);
    RemoveScratchName(replacement, place);
    return;
  }
  ForgetScratchName(replacement);
  if (original.claim >= 0) {
    CloseDescriptor(original.claim);
    original.claim = replacement.file.descriptor;
  } else {
    CloseDescriptor(replacement.file.descriptor);
  }
  replacement.file.descriptor = -1;
  FlushTargetDirectory(original);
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
