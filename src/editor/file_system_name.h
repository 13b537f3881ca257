// The name the file system knows the menu file by.
#ifndef SWLEDIT_EDITOR_FILE_SYSTEM_NAME_H_
#define SWLEDIT_EDITOR_FILE_SYSTEM_NAME_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "menu_data/menu_file_name.h"
#include "services/record_files/record_file.h"
#include "services/text/cp437.h"
#include "services/text/locale_codeset.h"

// The longest file-system name: every character of a menu file name at its longest
// in UTF-8. A record file takes it whole.
inline constexpr size_t kMaxFileSystemNameLength = MenuFileName::kCapacity * kMaxCp437GlyphLength;
static_assert(kMaxFileSystemNameLength <= kMaxFileNameLength);
using FileSystemNameBuffer = std::array<char, kMaxFileSystemNameLength>;

// The file-system name of `file_name`, code page 437 characters as typed,
// written into `buffer`: each character in the console's `codeset`, as its
// glyph in UTF-8 or as the codeset's own byte for it. It is the name the
// screen shows, which other programs can type.
std::string_view FileSystemName(const MenuFileName& file_name, const LocaleCodeset& codeset,
                                FileSystemNameBuffer& buffer);

#endif  // SWLEDIT_EDITOR_FILE_SYSTEM_NAME_H_
