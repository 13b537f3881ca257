/*
 * Checks how a typed menu-file name becomes the name the file system gets: turned from code page
 * 437 into UTF-8, or passed on byte for byte in any other locale. Each case puts the typed bytes
 * in a 12-byte string, converts them through a buffer, then binds a record file to the result.
 */
#include "editor/file_system_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/record_file.h"

namespace {

TEST(FileSystemName, UnicodeInUtf8AndTheBytesAsTypedOtherwise) {
  const std::string kBlocks(12, '\xDB');  // Code page 437 full blocks, U+2588.
  std::string blocks_in_utf8;
  // Three bytes for each of 12 characters make 36, three times what was typed, so a buffer sized
  // for the typed name would be too short.
  for (int n = 0; n < 12; ++n) blocks_in_utf8 += "\u2588";
  const struct {
    const char* name;
    std::string typed;
    bool utf8;
    std::string file_system_name;
  } kCases[] = {
      {"ASCII in UTF-8", "menu.SWL", true, "menu.SWL"},
      {"ASCII in an 8-bit locale", "menu.SWL", false, "menu.SWL"},
      {"an accented letter in UTF-8", "caf\x82.SWL", true, "caf\u00E9.SWL"},
      {"an accented letter in an 8-bit locale", "caf\x82.SWL", false, "caf\x82.SWL"},
      {"twelve three-byte characters in UTF-8", kBlocks, true, blocks_in_utf8},
      {"twelve block bytes in an 8-bit locale", kBlocks, false, kBlocks},
      {"the empty name's extension", ".SWL", true, ".SWL"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    BoundedString<12> file_name;
    file_name.Assign(test.typed);
    FileSystemNameBuffer buffer;
    const std::string_view name = FileSystemName(file_name, test.utf8, buffer);
    EXPECT_EQ(name, test.file_system_name);
    // A record file is bound to the whole of it.
    RecordFile file;
    AssignFileName(file, name);
    EXPECT_EQ(std::string(file.name), test.file_system_name);
  }
}

}  // namespace
