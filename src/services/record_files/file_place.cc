#include "services/record_files/file_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/process/posix_calls.h"

namespace {

// The most links followed from one name, as the system itself allows.
constexpr int kMaxLinksFollowed = 40;

// Opens the directory `path` relative to `at`: readable where this user may
// read it, otherwise only to find names in it. -1 with errno set.
int OpenDirectoryAt(int at, const char* path, bool& flushable) {
  int descriptor = OpenAtRetried(at, path, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
  flushable = descriptor >= 0;
  if (descriptor < 0 && errno == EACCES) {
    descriptor = OpenAtRetried(at, path, O_PATH | O_DIRECTORY);
  }
  return descriptor;
}

// Copies `entry` as the place's entry; an empty one (a name that ends in a
// slash) stands for the directory itself.
bool SetEntry(FilePlace& place, const char* entry) {
  if (*entry == '\0') entry = ".";
  const size_t length = std::strlen(entry);
  if (length >= sizeof place.entry) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(place.entry, entry, length + 1);
  return true;
}

// Closes `descriptor` and returns false, keeping errno as it was.
bool GiveUp(int descriptor) {
  const int error_number = errno;
  CloseDescriptor(descriptor);
  errno = error_number;
  return false;
}

}  // namespace

bool OpenFilePlace(const char* name, bool follow, FilePlace& place) {
  CloseFilePlace(place);
  char directory[PATH_MAX];
  const char* entry = SplitPath(name, directory, /*relative_allowed=*/true);
  bool flushable = false;
  int at = OpenDirectoryAt(AT_FDCWD, directory, flushable);
  if (at < 0) return false;
  char target[PATH_MAX];
  for (int links = 0;; ++links) {
    if (!SetEntry(place, entry)) return GiveUp(at);
    if (!follow) break;
    const ssize_t length = readlinkat(at, place.entry, target, sizeof target);
    // Not a link (EINVAL), or no file yet: the place is found.
    if (length < 0 && (errno == EINVAL || errno == ENOENT)) break;
    if (length < 0) return GiveUp(at);
    if (static_cast<size_t>(length) == sizeof target) {
      errno = ENAMETOOLONG;
      return GiveUp(at);
    }
    if (links == kMaxLinksFollowed) {
      errno = ELOOP;
      return GiveUp(at);
    }
    target[length] = '\0';
    // The link's directory part, relative to the directory that holds the
    // link (an absolute one from the root).
    entry = SplitPath(target, directory, /*relative_allowed=*/true);
    const int next = OpenDirectoryAt(at, directory, flushable);
    if (next < 0) return GiveUp(at);
    CloseDescriptor(at);
    at = next;
  }
  place.directory = at;
  place.flushable = flushable;
  return true;
}

void CloseFilePlace(FilePlace& place) {
  if (place.directory >= 0) CloseDescriptor(place.directory);
  place.flushable = false;
}

bool StatAtPlace(const FilePlace& place, struct stat& status) {
  return fstatat(place.directory, place.entry, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool NameLeadsToPlace(const char* name, bool follow, const FilePlace& place) {
  FilePlace fresh;
  if (!OpenFilePlace(name, follow, fresh)) return false;
  struct stat fresh_directory;
  struct stat held_directory;
  const bool same = fstat(fresh.directory, &fresh_directory) == 0 &&
                    fstat(place.directory, &held_directory) == 0 &&
                    SameFile(fresh_directory, held_directory) &&
                    std::strcmp(fresh.entry, place.entry) == 0;
  CloseFilePlace(fresh);
  return same;
}

bool NameLeadsToFile(const char* name, const FilePlace& place, const struct stat& held) {
  struct stat named;
  return NameLeadsToPlace(name, /*follow=*/true, place) && StatAtPlace(place, named) &&
         SameFile(named, held);
}

bool FlushPlaceDirectory(const FilePlace& place) {
  // A directory this user may not read cannot be flushed by it; the change
  // has taken effect all the same, and the system flushes it in its time.
  if (!place.flushable) return true;
  // A file system that cannot flush a directory on its own (EINVAL) keeps
  // its entries by other means.
  return fsync(place.directory) == 0 || errno == EINVAL;
}
