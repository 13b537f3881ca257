#include "editor/menu_file.h"

#include <array>

void ReadMenuOption(RecordFile& file, MenuOption& option) {
  std::array<uint8_t, kMenuOptionSize> bytes{};
  ReadRecord(file, bytes);
  // A failed read leaves its code pending for the caller's check; whatever
  // arrived is decoded, as the record's raw bytes would be.
  option = DecodeMenuOption(bytes);
}

void WriteMenuOption(RecordFile& file, const MenuOption& option) {
  std::array<uint8_t, kMenuOptionSize> bytes;
  EncodeMenuOption(option, bytes);
  WriteRecord(file, bytes);
}
