/*
 * Binds a record file to a menu's name and opens it for reading, with an overlong name refused
 * before it is assigned.
 */
#include "swlmenu/menu_file_access.h"

#include <string>

void BindMenuFile(RecordFile& file, std::string_view name) {
  if (name.size() > kMaxFileNameLength) {
    // Only the first 40 bytes are quoted, which keeps the message short.
    EndRefused(kExitUsage, std::string(name.substr(0, 40)) + "...: a path has at most " +
                               std::to_string(kMaxFileNameLength) + " bytes");
  }
  AssignFileName(file, name);
}

void OpenMenuToRead(RecordFile& file, std::string_view name) {
  BindMenuFile(file, name);
  OpenRecordFileToRead(file, kMenuOptionSize);
  CheckFailure(name);
}
