#include "support/scoped_tmpfs.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

ScopedTmpfs::ScopedTmpfs(const std::filesystem::path& directory, const std::string& size)
    : directory_(directory) {
  std::filesystem::create_directories(directory);
  mounted_ = mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  // Means something only when `mounted_` is false.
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

void MountPrivateFileSystem(const std::string& directory, const char* type, const char* options) {
  const uid_t user = getuid();
  const gid_t group = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kCannotMount);
    // clang-format off
    const std::string maps[][2] = {
        {"/proc/self/setgroups", "deny"},
        {"/proc/self/uid_map", "0 " + std::to_string(user) + " 1"},
        {"/proc/self/gid_map", "0 " + std::to_string(group) + " 1"},
    };
    // clang-format on
    for (const auto& map : maps) {
      std::ofstream out(map[0]);
      out << map[1];
      out.close();
      if (!out) _exit(kCannotMount);
    }
  }
  // Nothing mounted here may reach the namespace of the tests.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kCannotMount);
  if (mount(type, directory.c_str(), type, 0, options) != 0) _exit(kCannotMount);
}

void MountPrivateTmpfs(const std::string& directory, const char* options) {
  MountPrivateFileSystem(directory, "tmpfs", options);
}
