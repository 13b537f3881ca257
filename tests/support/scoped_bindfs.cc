/*
 * Mirrors a source directory at a mount point through bindfs for the lifetime of one object. The
 * constructor makes both directories, then tries the program, the FUSE device and the mount in
 * turn, and the first that fails sets the reason.
 */
#include "support/scoped_bindfs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Runs `command` through the shell, its output dropped; true where it
// succeeds.
bool Succeeds(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  // The exit code means something just where the shell ended normally, so that is asked first.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ScopedBindfs::ScopedBindfs(const std::filesystem::path& source,
                           const std::filesystem::path& mount_point)
    : mount_point_(mount_point) {
  std::filesystem::create_directories(source);
  std::filesystem::create_directories(mount_point);
  if (!Succeeds("command -v bindfs")) {
    reason_ = "bindfs is not installed (scripts/setup.sh installs it)";
  } else if (access("/dev/fuse", R_OK | W_OK) != 0) {
    reason_ = "FUSE is missing here (/dev/fuse cannot be opened)";
  } else if (!Succeeds("bindfs '" + source.string() + "' '" + mount_point.string() + "'")) {
    reason_ = "bindfs could not mount (FUSE refused)";
  } else {
    mounted_ = true;
  }
}

ScopedBindfs::~ScopedBindfs() {
  // A mount that never came about is not undone.
  if (mounted_) Succeeds("fusermount -u '" + mount_point_.string() + "'");
}
