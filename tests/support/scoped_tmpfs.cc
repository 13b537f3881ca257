/*
 * Ties a mount to an object's lifetime: the constructor records the outcome, and the destructor
 * unmounts only what was mounted.
 */
#include "support/scoped_tmpfs.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

ScopedTmpfs::ScopedTmpfs(const std::filesystem::path& directory, const std::string& size)
    : directory_(directory) {
  std::filesystem::create_directories(directory);
  mounted_ = mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  // Means something only when `mounted_` is false.
  error_ = errno;
}

ScopedTmpfs::~ScopedTmpfs() {
  if (mounted_) umount(directory_.c_str());
}

std::string ScopedTmpfs::reason() const {
  return std::string("mounting a tmpfs needs root: ") + std::strerror(error_);
}
