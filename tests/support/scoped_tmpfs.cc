#include "support/scoped_tmpfs.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

ScopedTmpfs::ScopedTmpfs(const std::filesystem::path& directory, const std::string& size)
    : directory_(directory) {
  std::filesystem::create_directories(directory);
  mounted_ = mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  error_ = errno;
}

ScopedTmpfs::~ScopedTmpfs() {
  // Detached even while a test that failed half-way still holds a file or
  // the directory there, so that no mount outlives its test.
  if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
}

std::string ScopedTmpfs::reason() const {
  return std::string("mounting a tmpfs needs root: ") + std::strerror(error_);
}
