// A directory of one test's own under the system's temporary directory,
// removed with all it holds when the test ends.
#ifndef SWLEDIT_TESTS_SUPPORT_SCOPED_TEMPORARY_DIRECTORY_H_
#define SWLEDIT_TESTS_SUPPORT_SCOPED_TEMPORARY_DIRECTORY_H_

#include <filesystem>
#include <string_view>

class ScopedTemporaryDirectory {
 public:
  // Makes "<prefix>-XXXXXX" with a fresh suffix, readable by its owner only.
  explicit ScopedTemporaryDirectory(std::string_view prefix);
  ~ScopedTemporaryDirectory();
  ScopedTemporaryDirectory(const ScopedTemporaryDirectory&) = delete;
  ScopedTemporaryDirectory& operator=(const ScopedTemporaryDirectory&) = delete;
  // Empty when the directory could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

#endif  // SWLEDIT_TESTS_SUPPORT_SCOPED_TEMPORARY_DIRECTORY_H_
