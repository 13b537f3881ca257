#include "services/record_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "services/errno_codes.h"
#include "services/io_error.h"
#include "services/record_file_parts.h"

namespace {

// The longest a kernel copy is asked for in one call; Linux moves less than
// 2 GiB per call anyway.
constexpr int64_t kKernelCopyChunk = int64_t{1} << 30;
// The staging file's name is the target's name followed by this.
constexpr char kStagingSuffix[] = ".temp.";
constexpr size_t kStagingSuffixLength = sizeof kStagingSuffix - 1;

// The buffer of a copy the kernel cannot make itself: large, so that a file
// of many records moves in few transfers. Static: nothing is allocated.
alignas(4096) uint8_t copy_buffer[1 << 20];

bool Fail(int error_number) {
  SetIoError(IoCodeOfErrno(error_number));
  return false;
}

// True where copy_file_range cannot serve this pair of files (another file
// system, an old kernel, a file system without it), so the bytes go through
// the buffer instead.
bool KernelCopyUnsupported(int error_number) {
  return error_number == EXDEV || error_number == ENOSYS || error_number == EINVAL ||
         error_number == EOPNOTSUPP;
}

// Writes `length` bytes of the buffer at `offset`; false with the code stored
// on a failure. Once part of them is in the file, whatever stops the rest is
// a short write.
bool WriteBuffer(int descriptor, int64_t offset, size_t length) {
  size_t moved = 0;
  while (moved < length) {
    const ssize_t result = pwrite(descriptor, copy_buffer + moved, length - moved, offset + moved);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      if (result < 0 && moved == 0) return Fail(errno);
      SetIoError(kIoShortWrite);
      return false;
    }
    moved += static_cast<size_t>(result);
  }
  return true;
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
    if (result < 0) return Fail(errno);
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

bool OpenName(const char* name, int flags, int& descriptor) {
  do {
    descriptor = open(name, flags | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor >= 0 || Fail(errno);
}

// Linux releases the descriptor even when close reports EINTR, so it is never
// retried and EINTR is no failure.
bool CloseName(int descriptor) {
  return close(descriptor) == 0 || errno == EINTR || Fail(errno);
}

// Copies the whole of `source` to `target`, created or emptied, and puts it
// on the disk.
bool CopyFileFlushed(const char* source, const char* target) {
  int input;
  if (!OpenName(source, O_RDONLY, input)) return false;
  int output;
  if (!OpenName(target, O_WRONLY | kScratchCreateFlags, output)) {
    close(input);
    return false;
  }
  int64_t input_offset = 0;
  int64_t output_offset = 0;
  const int64_t size = SizeOfOpenFile(input);
  const bool copied = size >= 0 && CopyBytes(input, input_offset, output, output_offset, size) &&
                      (fsync(output) == 0 || Fail(errno));
  close(input);
  // A failed close of the written file can mean lost data: it counts.
  return CloseName(output) && copied;
}

}  // namespace

// Puts the entries of the directory that holds `name` on the disk, so that a
// rename into it survives a power cut.
bool FlushDirectoryOf(const char* name) {
  char directory[kMaxFileNameLength + 1];
  CopyFileName(name, directory);
  char* last_slash = std::strrchr(directory, '/');
  if (last_slash == nullptr) {
    CopyFileName(".", directory);
  } else {
    // "/NAME" lies in the root; keep its slash.
    last_slash[last_slash == directory ? 1 : 0] = '\0';
  }
  int descriptor;
  do {
    descriptor = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  // A directory this user may not read cannot be flushed by it; the rename
  // has taken effect all the same, and the system flushes it in its time.
  if (descriptor < 0) return errno == EACCES || errno == EPERM || Fail(errno);
  // A file system that cannot flush a directory on its own (EINVAL) keeps
  // its entries by other means; there is nothing more to do for it.
  const bool flushed = fsync(descriptor) == 0 || errno == EINVAL;
  const int flush_error = errno;
  close(descriptor);
  return flushed || Fail(flush_error);
}

// The copy takes the access rights of the file it replaces, so that the
// host that reads the menu can still read it after a delete. Best effort: a
// file whose rights cannot be copied is still replaced.
void KeepModeOf(const char* replaced, const char* copy) {
  struct stat status;
  if (stat(replaced, &status) == 0) chmod(copy, status.st_mode & 07777);
}

// Renames over a target on another file system than `source`: a staging
// copy beside the target takes its name in one step, and only then does
// `source`'s name go.
bool ReplaceAcrossFileSystems(const char* source, const char* target) {
  char staging[kMaxFileNameLength + kStagingSuffixLength + 1];
  const size_t target_length = std::strlen(target);
  std::memcpy(staging, target, target_length);
  std::memcpy(staging + target_length, kStagingSuffix, kStagingSuffixLength + 1);
  struct stat source_status;
  struct stat target_status;
  const bool source_known = stat(source, &source_status) == 0;
  const bool target_known = stat(target, &target_status) == 0;
  if (!ReadyScratchName(staging, {source_known ? &source_status : nullptr,
                                  target_known ? &target_status : nullptr})) {
    return false;
  }
  if (!CopyFileFlushed(source, staging)) return false;
  KeepModeOf(target, staging);
  if (rename(staging, target) != 0) return Fail(errno);
  if (!FlushDirectoryOf(target)) return false;
  return unlink(source) == 0 || Fail(errno);
}

void CopyRecordRange(RecordFile& from, RecordFile& to, int32_t first_record, int32_t count) {
  if (!RequireOpen(from) || !RequireOpen(to)) return;
  const int64_t size = SizeOfOpenFile(from.descriptor);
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
  if (!RequireOpen(from)) return;
  const int64_t size = SizeOfOpenFile(from.descriptor);
  if (size < 0) return;
  const int64_t record_size = from.record_size;
  const int64_t rest = size - int64_t{first_record} * record_size;
  // Every record begun counts, a partial last one too, so that it is met as
  // a record cut short.
  const int64_t records_begun = rest > 0 ? (rest + record_size - 1) / record_size : 0;
  CopyRecordRange(from, to, first_record, static_cast<int32_t>(records_begun));
}

void FlushRecordFile(RecordFile& file) {
  if (!RequireOpen(file)) return;
  if (fsync(file.descriptor) != 0) Fail(errno);
}
