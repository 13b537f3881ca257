#include "editor/file_system_name.h"

#include <cstdint>
#include <span>

std::string_view FileSystemName(const MenuFileName& file_name, const LocaleCodeset& codeset,
                                FileSystemNameBuffer& buffer) {
  const std::span<const uint8_t> typed = file_name.Value();
  if (codeset.utf8) return Cp437ToUtf8(typed, buffer);
  size_t length = 0;
  for (const uint8_t character : typed) {
    // Only the codeset's own characters can be typed; any other byte would
    // go as it is.
    const int byte = codeset.bytes.ByteOf(character);
    buffer[length++] = static_cast<char>(byte >= 0 ? byte : character);
  }
  return {buffer.data(), length};
}
