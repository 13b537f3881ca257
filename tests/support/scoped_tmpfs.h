// A tmpfs mounted for one test, gone when the test ends: a small file system
// that fills, or one other than the working directory's. Mounting needs root:
// a test skips where it is refused. And the same for a test that runs in a
// child process of its own, in a mount namespace the tests never see.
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

// Exit status of a child that could not make a mount of its own.
inline constexpr int kCannotMount = 250;

// In a child: a private mount namespace (through a user namespace when not
// root) with a file system of `type` ("ramfs") mounted at `directory` with
// `options`. Ends the child with kCannotMount when the system refuses any
// step.
void MountPrivateFileSystem(const std::string& directory, const char* type, const char* options);

// As MountPrivateFileSystem, a tmpfs with `options` ("size=64k").
void MountPrivateTmpfs(const std::string& directory, const char* options);

#endif  // SWLEDIT_TESTS_SUPPORT_SCOPED_TMPFS_H_
