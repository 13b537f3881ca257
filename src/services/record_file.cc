#include "services/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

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

int64_t SizeOfOpenFile(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    SetIoError(IoCodeOfErrno(errno));
    return -1;
  }
  return status.st_size;
}

namespace {

// True when the directory part of `name` exists as a directory; a name
// without one lies in the current directory.
bool DirectoryOfNameExists(const char* name) {
  char directory[kMaxFileNameLength + 1];
  CopyFileName(name, directory);
  char* last_slash = nullptr;
  for (char* character = directory; *character != '\0'; ++character) {
    if (*character == '/') last_slash = character;
  }
  if (last_slash == nullptr) return true;
  // "/NAME" lies in the root; keep its slash.
  last_slash[last_slash == directory ? 1 : 0] = '\0';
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

void CloseDescriptor(RecordFile& file) {
  // Linux releases the descriptor even when close reports EINTR, so it is
  // never retried.
  if (close(file.descriptor) != 0 && errno != EINTR) SetIoError(IoCodeOfErrno(errno));
  file.descriptor = -1;
}

// Opens the bound name with `flags` (O_RDWR and more) at position 0.
void OpenBoundName(RecordFile& file, int record_size, int flags) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  if (file.descriptor >= 0) CloseDescriptor(file);
  // A file-size limit must show as a short write, not kill the process. Every
  // write goes through a file opened here, so this is the place.
  signal(SIGXFSZ, SIG_IGN);
  int descriptor;
  do {
    descriptor = open(file.name, flags | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    // When creating, only a missing directory can be missing.
    const bool creating = (flags & O_CREAT) != 0;
    SetIoError(creating && errno == ENOENT ? kIoPathNotFound
                                           : CodeOfNameFailure(errno, file.name));
    return;
  }
  file.descriptor = descriptor;
  file.record_size = record_size;
  file.position = 0;
}

// Moves `size` bytes at the position, each call of `transfer(moved)` one
// pread or pwrite of the bytes from `moved` on; the position follows every
// byte moved. A failure before any byte moved has its own code; once part of
// the record has moved, whatever stops the rest leaves it short.
template <typename Transfer>
void MoveRecord(RecordFile& file, size_t size, uint16_t short_code, Transfer transfer) {
  size_t moved = 0;
  while (moved < size) {
    const ssize_t result = transfer(moved);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      SetIoError(result < 0 && moved == 0 ? IoCodeOfErrno(errno) : short_code);
      return;
    }
    moved += static_cast<size_t>(result);
    file.position += result;
  }
}

}  // namespace

bool ReadyScratchName(const char* name, std::initializer_list<const struct stat*> kept) {
  struct stat status;
  if (stat(name, &status) == 0) {
    for (const struct stat* file : kept) {
      if (file != nullptr && file->st_dev == status.st_dev && file->st_ino == status.st_ino) {
        SetIoError(kIoAccessDenied);
        return false;
      }
    }
  }
  if (lstat(name, &status) == 0 && S_ISLNK(status.st_mode) && unlink(name) != 0) {
    SetIoError(CodeOfNameFailure(errno, name));
    return false;
  }
  return true;
}

void AssignFileName(RecordFile& file, std::string_view name) {
  // Binding cannot fail: a file still open is let go without a report, its
  // records having gone to the file by their own writes.
  if (file.descriptor >= 0) {
    close(file.descriptor);
    file.descriptor = -1;
  }
  CopyFileName(name, file.name);
  file.bound = true;
}

void OpenRecordFile(RecordFile& file, int record_size) {
  OpenBoundName(file, record_size, O_RDWR);
}

void CreateRecordFile(RecordFile& file, int record_size) {
  if (file.bound && !ReadyScratchName(file.name, {})) return;
  OpenBoundName(file, record_size, O_RDWR | kScratchCreateFlags);
}

void CreateScratchRecordFile(RecordFile& file, int record_size, const RecordFile& original) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  if (!RequireOpen(original)) return;
  struct stat kept;
  if (fstat(original.descriptor, &kept) != 0) {
    SetIoError(IoCodeOfErrno(errno));
    return;
  }
  if (!ReadyScratchName(file.name, {&kept})) return;
  CreateRecordFile(file, record_size);
}

void CreateNewRecordFile(RecordFile& file, int record_size) {
  // O_EXCL makes the system refuse an existing name (or a link to one) in the
  // same step that creates the file, so nothing is ever emptied.
  OpenBoundName(file, record_size, O_RDWR | O_CREAT | O_EXCL);
}

void CloseRecordFile(RecordFile& file) {
  if (!RequireOpen(file)) return;
  CloseDescriptor(file);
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

void ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  if (!RequireOpen(file)) return;
  // A regular file returns less than asked only at its end; asking again for
  // the rest confirms that with 0 on any other kind of file.
  MoveRecord(file, record.size(), kIoShortRead, [&](size_t moved) {
    return pread(file.descriptor, record.data() + moved, record.size() - moved, file.position);
  });
}

void WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  if (!RequireOpen(file)) return;
  MoveRecord(file, record.size(), kIoShortWrite, [&](size_t moved) {
    return pwrite(file.descriptor, record.data() + moved, record.size() - moved, file.position);
  });
}

void RenameFile(RecordFile& file, std::string_view new_name) {
  if (!file.bound) {
    SetIoError(kIoNeverBound);
    return;
  }
  char target[kMaxFileNameLength + 1];
  CopyFileName(new_name, target);
  KeepModeOf(target, file.name);
  // rename(2) replaces a file of the new name in one step, so the target
  // never goes missing between its old and its new content. Only across file
  // systems does it refuse, and then a copy is staged beside the target.
  if (rename(file.name, target) == 0) {
    if (!FlushDirectoryOf(target)) return;
  } else if (errno == EXDEV) {
    if (!ReplaceAcrossFileSystems(file.name, target)) return;
  } else {
    const int error_number = errno;
    // ENOENT is the old name missing or a directory of either name missing.
    struct stat status;
    if (error_number == ENOENT && DirectoryOfNameExists(file.name) &&
        lstat(file.name, &status) == 0) {
      SetIoError(kIoPathNotFound);
    } else {
      SetIoError(CodeOfNameFailure(error_number, file.name));
    }
    return;
  }
  CopyFileName(target, file.name);
}
