/*
 * The constructor makes both directories, looks up bindfs and fusermount and mounts the one
 * directory on the other; the first check that fails leaves its reason for the test's skip.
 */
#include "scoped_bindfs.h"

#include <unistd.h>

#include "end_to_end_test.h"

ScopedBindfs::ScopedBindfs(const std::filesystem::path& source,
                           const std::filesystem::path& mount_point)
    : mount_point_(mount_point) {
  std::filesystem::create_directories(source);
  std::filesystem::create_directories(mount_point);
  const std::string bindfs = FindProgram("bindfs");
  fusermount_ = FindProgram("fusermount");
  if (bindfs.empty() || fusermount_.empty()) {
    reason_ = "bindfs or fusermount is not installed (scripts/setup.sh installs them)";
  } else if (access("/dev/fuse", R_OK | W_OK) != 0) {
    reason_ = "FUSE is missing here (/dev/fuse cannot be opened)";
  } else if (!RunQuietly({bindfs, source.string(), mount_point.string()})) {
    reason_ = "this system refuses a FUSE mount";
  } else {
    mounted_ = true;
  }
}

ScopedBindfs::~ScopedBindfs() {
  // Where a step of the constructor failed, mounted_ is still false and no unmount is tried. Both
  // directories stay.
  if (mounted_) RunQuietly({fusermount_, "-u", mount_point_.string()});
}
