/*
 * Checks how a typed menu name, held in code page 437 bytes, is turned into a file system name for
 * three kinds of console codeset, and that a record file takes the result whole.
 */
#include "editor/file_system_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/record_files/record_file.h"
#include "support/latin1_codeset.h"

namespace {

TEST(FileSystemName, EachCharacterInTheConsolesCodeset) {
  const std::string kBlocks(12, '\xDB');  // Code page 437 full blocks, U+2588.
  std::string blocks_in_utf8;
  // Each block takes three bytes in UTF-8, so the twelve typed bytes grow to 36.
  for (int n = 0; n < 12; ++n) blocks_in_utf8 += "\u2588";
  const LocaleCodeset utf8{.utf8 = true, .bytes = {}};
  // With neither UTF-8 nor a byte table, the blocks are expected back as typed.
  const LocaleCodeset ascii{.utf8 = false, .bytes = {}};
  const LocaleCodeset latin1{.utf8 = false, .bytes = Latin1Codeset()};
  // clang-format off
  const struct {
    const char* name;
    // Byte 0x82 is an e with an acute accent: C3 A9 in UTF-8, E9 in Latin-1.
    std::string typed;
    LocaleCodeset codeset;
    std::string file_system_name;
  } kCases[] = {
      {"ASCII in UTF-8", "menu.SWL", utf8, "menu.SWL"},
      {"ASCII in the C locale", "menu.SWL", ascii, "menu.SWL"},
      {"ASCII in Latin-1", "menu.SWL", latin1, "menu.SWL"},
      {"an accented letter in UTF-8", "caf\x82.SWL", utf8, "caf\u00E9.SWL"},
      {"accented letters and the pound sign in Latin-1", "t\x82\x80\x9C.SWL", latin1,
       "t\xE9\xC7\xA3.SWL"},
      {"twelve three-byte characters in UTF-8", kBlocks, utf8, blocks_in_utf8},
      {"twelve block bytes in the C locale", kBlocks, ascii, kBlocks},
      {"the empty name's extension", ".SWL", utf8, ".SWL"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    MenuFileName file_name;
    file_name.Assign(test.typed);
    // The result is a view, so the buffer has to outlive its last use below.
    FileSystemNameBuffer buffer;
    const std::string_view name = FileSystemName(file_name, test.codeset, buffer);
    EXPECT_EQ(name, test.file_system_name);
    // A record file is bound to the whole of it.
    RecordFile file;
    AssignFileName(file, name);
    EXPECT_EQ(std::string(file.name), test.file_system_name);
  }
}

}  // namespace
