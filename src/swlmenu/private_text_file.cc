#include "swlmenu/private_text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"

namespace {

constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;
// Names tried for the private directory before giving up.
constexpr int kDirectoryAttempts = 100;

// Removes the directory `name` in `parent` and every entry in it (one level
// of directories below it too). Safe in the guard, a child forked from one
// thread.
void RemoveDirectory(int parent, const char* name) {
  const int descriptor = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* entries = fdopendir(descriptor);
  if (entries == nullptr) {
    close(descriptor);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (unlinkat(descriptor, entry->d_name, 0) != 0 && errno == EISDIR) {
      RemoveDirectory(descriptor, entry->d_name);
    }
  }
  closedir(entries);
  unlinkat(parent, name, AT_REMOVEDIR);
}

// Starts the guard: a process of its own session that holds only `parent`
// and the read end of a pipe, and removes the private directory once the
// pipe's last write end is gone, that is when swlmenu has ended. Returns the
// write end, or -1 with errno set.
int StartGuard(int parent, const std::string& directory) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  const pid_t guard = fork();
  if (guard < 0) {
    const int failure = errno;
    CloseDescriptor(pipe_ends[0]);
    CloseDescriptor(pipe_ends[1]);
    errno = failure;
    return -1;
  }
  if (guard == 0) {
    setsid();
    // None of swlmenu's files stays open here: not its standard streams
    // (a reader of them would wait for this process), not a menu's claim.
    const int low = std::min(parent, pipe_ends[0]);
    const int high = std::max(parent, pipe_ends[0]);
    close_range(0, low - 1, 0);
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0U, 0);
    char byte;
    while (read(pipe_ends[0], &byte, 1) != 0 && errno == EINTR) {
    }
    RemoveDirectory(parent, directory.c_str());
    _exit(0);
  }
  CloseDescriptor(pipe_ends[0]);
  return pipe_ends[1];
}

void FailWithReason(int error_number, const std::string& what) {
  SetIoError(IoCodeOfErrno(error_number), what + ": " + strerror(error_number));
}

}  // namespace

void MakePrivateTextFile(PrivateTextFile& file, std::string_view name, std::string_view text) {
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
  file.parent = OpenRetried(base.c_str(), O_RDONLY | O_DIRECTORY);
  if (file.parent < 0) {
    FailWithReason(errno, base);
    return;
  }
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kDirectoryAttempts; ++attempt) {
    char directory[32];
    std::snprintf(directory, sizeof directory, "swlmenu-%016llx",
                  static_cast<unsigned long long>(random()));
    if (mkdirat(file.parent, directory, kPrivateDirectoryMode) == 0) {
      file.directory = directory;
      break;
    }
    if (errno != EEXIST) break;
  }
  if (file.directory.empty()) {
    FailWithReason(errno, base + ": no private directory could be made there");
    CloseDescriptor(file.parent);
    return;
  }
  file.guard = StartGuard(file.parent, file.directory);
  if (file.guard < 0) {
    FailWithReason(errno, base + ": no process to remove the private text could be started");
    RemovePrivateTextFile(file);
    return;
  }
  file.name = std::string(name);
  file.path = base + "/" + file.directory + "/" + file.name;
  int directory =
      openat(file.parent, file.directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int descriptor = directory < 0 ? -1
                                 : openat(directory, file.name.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          kPrivateFileMode);
  const bool written = descriptor >= 0 && WriteAll(descriptor, text.data(), text.size()) ==
                                              static_cast<ssize_t>(text.size());
  const int failure = errno;
  if (descriptor >= 0) CloseDescriptor(descriptor);
  if (directory >= 0) CloseDescriptor(directory);
  if (!written) {
    FailWithReason(failure, file.path);
    RemovePrivateTextFile(file);
  }
}

InputText ReadPrivateTextFile(const PrivateTextFile& file) {
  int directory =
      openat(file.parent, file.directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int descriptor =
      directory < 0 ? -1 : openat(directory, file.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int failure = errno;
  if (directory >= 0) CloseDescriptor(directory);
  std::FILE* input = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
  if (input == nullptr) {
    FailWithReason(descriptor < 0 ? failure : errno, file.path);
    if (descriptor >= 0) close(descriptor);
    return {};
  }
  InputText read = ReadOpenText(input);
  std::fclose(input);
  return read;
}

void RemovePrivateTextFile(PrivateTextFile& file) {
  if (file.parent < 0) return;
  if (!file.directory.empty()) RemoveDirectory(file.parent, file.directory.c_str());
  CloseDescriptor(file.parent);
  if (file.guard >= 0) CloseDescriptor(file.guard);
}
