// Counts in swlmenu's messages: "1 byte", "3 bytes".
#ifndef SWLEDIT_SWLMENU_COUNTED_H_
#define SWLEDIT_SWLMENU_COUNTED_H_

#include <cstdint>
#include <string>
#include <string_view>

inline std::string Counted(int64_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

#endif  // SWLEDIT_SWLMENU_COUNTED_H_
