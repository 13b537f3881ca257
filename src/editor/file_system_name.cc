/*
 * Picks the bytes under which the menu file is opened.
 */
#include "editor/file_system_name.h"

#include <cstdint>
#include <span>

std::string_view FileSystemName(const BoundedString<FileName.kCapacity>& file_name, bool utf8,
                                FileSystemNameBuffer& buffer) {
  const std::span<const uint8_t> typed = file_name.Value();
  if (utf8) return Cp437ToUtf8(typed, buffer);
  // This view points into `file_name`, not `buffer`, so it lasts only as long as that object.
  return {reinterpret_cast<const char*>(typed.data()), typed.size()};
}
