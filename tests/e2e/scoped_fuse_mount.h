// A FUSE file system mounted on a directory for one test, unmounted when the
// test ends. Each kind stands for file systems the record files meet:
// - kBindfs shows a directory (made first where it does not exist) at the
//   mount point. It cannot make a file without a name (O_TMPFILE) nor rename
//   without replacing, so the record files' fallbacks run there.
// - kFatImage serves a FAT file system made anew in an image file. FAT keeps
//   no owners and no access rights: every file has the mount's, and changes
//   to them fail.
// Needs the kind's programs, fusermount and /dev/fuse: a test skips where one
// is missing or the mount is refused.
#ifndef SWLEDIT_TESTS_E2E_SCOPED_FUSE_MOUNT_H_
#define SWLEDIT_TESTS_E2E_SCOPED_FUSE_MOUNT_H_

#include <filesystem>
#include <string>

enum class FuseKind { kBindfs, kFatImage };

class ScopedFuseMount {
 public:
  // Mounts `source` (the directory shown, or the FAT image) at `mount_point`,
  // which is made where it does not exist and must be empty.
  ScopedFuseMount(FuseKind kind, const std::filesystem::path& source,
                  const std::filesystem::path& mount_point);
  ~ScopedFuseMount();
  ScopedFuseMount(const ScopedFuseMount&) = delete;
  ScopedFuseMount& operator=(const ScopedFuseMount&) = delete;
  bool mounted() const { return mounted_; }
  // Why there is no mount, for GTEST_SKIP.
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path mount_point_;
  std::string fusermount_;
  bool mounted_ = false;
  std::string reason_;
};

#endif  // SWLEDIT_TESTS_E2E_SCOPED_FUSE_MOUNT_H_
