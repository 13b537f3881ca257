#include "support/scoped_temporary_directory.h"

#include <cstdlib>
#include <string>
#include <system_error>

ScopedTemporaryDirectory::ScopedTemporaryDirectory(std::string_view prefix) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return;
  std::string pattern = (base / prefix).string() + "-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScopedTemporaryDirectory::~ScopedTemporaryDirectory() {
  // A test that took its own rights away may leave something behind; the
  // rest still goes.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
