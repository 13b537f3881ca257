/*
 * The constructor picks the command lines for the kind, then checks programs and device before it
 * runs them, so a missing tool leaves no image behind. The first failure sets the reason and ends
 * the attempt; the destructor unmounts what was mounted.
 */
#include "scoped_fuse_mount.h"

#include <unistd.h>

#include <vector>

#include "end_to_end_test.h"

ScopedFuseMount::ScopedFuseMount(FuseKind kind, const std::filesystem::path& source,
                                 const std::filesystem::path& mount_point)
    : mount_point_(mount_point) {
  std::filesystem::create_directories(mount_point);
  fusermount_ = FindProgram("fusermount");
  // What makes the source where it needs making, then what serves it.
  std::vector<std::string> make;
  std::vector<std::string> serve;
  bool installed = !fusermount_.empty();
  if (kind == FuseKind::kBindfs) {
    std::filesystem::create_directories(source);
    const std::string bindfs = FindProgram("bindfs");
    installed = installed && !bindfs.empty();
    serve = {bindfs, source.string(), mount_point.string()};
  } else {
    const std::string mkfs = FindProgram("mkfs.fat");
    const std::string fusefat = FindProgram("fusefat");
    installed = installed && !mkfs.empty() && !fusefat.empty();
    // With -C mkfs.fat creates the image itself and refuses a file that exists, so the caller
    // removes an old one first. The size counts blocks of 1024 bytes: 2048 make 2 MiB.
    make = {mkfs, "-C", source.string(), "2048"};
    serve = {fusefat, "-o", "rw+", source.string(), mount_point.string()};
  }
  if (!installed) {
    reason_ = std::string(kind == FuseKind::kBindfs ? "bindfs" : "mkfs.fat, fusefat") +
              " or fusermount is not installed (scripts/setup.sh installs them)";
  } else if (access("/dev/fuse", R_OK | W_OK) != 0) {
    // For bindfs the make command is empty and this step is passed over.
    reason_ = "FUSE is missing here (/dev/fuse cannot be opened)";
  } else if (!make.empty() && !RunQuietly(make)) {
    reason_ = "mkfs.fat could not make an image";
  } else if (!RunQuietly(serve)) {
    reason_ = "this system refuses a FUSE mount";
  } else {
    mounted_ = true;
  }
}

ScopedFuseMount::~ScopedFuseMount() {
  // The image file stays after the unmount, for the caller to remove.
  if (mounted_) RunQuietly({fusermount_, "-u", mount_point_.string()});
}
