// A tmpfs mounted for one test, gone when the test ends: a small file system
// that fills, or one other than the working directory's. Mounting needs root:
// a test skips where it is refused.
#ifndef SWLEDIT_TESTS_SUPPORT_SCOPED_TMPFS_H_
#define SWLEDIT_TESTS_SUPPORT_SCOPED_TMPFS_H_

#include <filesystem>
#include <string>

class ScopedTmpfs {
 public:
  // Mounts a tmpfs of `size` (as mount's size= option takes it) on
  // `directory`, made first where it does not exist.
  ScopedTmpfs(const std::filesystem::path& directory, const std::string& size);
  ~ScopedTmpfs();
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  // Why the mount was refused, for GTEST_SKIP.
  std::string reason() const;

 private:
  std::filesystem::path directory_;
  bool mounted_;
  int error_;
};

#endif  // SWLEDIT_TESTS_SUPPORT_SCOPED_TMPFS_H_
