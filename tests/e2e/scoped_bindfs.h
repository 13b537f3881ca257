// A FUSE file system mounted for one test, gone when the test ends: bindfs
// showing a directory of its own at another path. It cannot make a file
// without a name (O_TMPFILE) nor rename without replacing, so the record
// files' fallbacks run there. Needs bindfs and /dev/fuse: a test skips where
// either is missing or the mount is refused.
#ifndef SWLEDIT_TESTS_E2E_SCOPED_BINDFS_H_
#define SWLEDIT_TESTS_E2E_SCOPED_BINDFS_H_

#include <filesystem>
#include <string>

class ScopedBindfs {
 public:
  // Mounts `source` (made first where it does not exist) at `mount_point`
  // (made too).
  ScopedBindfs(const std::filesystem::path& source, const std::filesystem::path& mount_point);
  ~ScopedBindfs();
  ScopedBindfs(const ScopedBindfs&) = delete;
  ScopedBindfs& operator=(const ScopedBindfs&) = delete;
  bool mounted() const { return mounted_; }
  // Why there is no mount, for GTEST_SKIP.
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path mount_point_;
  std::string fusermount_;
  bool mounted_ = false;
  std::string reason_;
};

#endif  // SWLEDIT_TESTS_E2E_SCOPED_BINDFS_H_
