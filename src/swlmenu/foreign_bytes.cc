/*
 * Looks through the bounded strings of one record for lengths and leftover bytes that the editor
 * does not write, and skips fields of other types at compile time. A string adds at most one line,
 * so the result counts strings, not bytes.
 */
#include "swlmenu/foreign_bytes.h"

#include <algorithm>
#include <type_traits>

#include "swlmenu/counted.h"
#include "swlmenu/menu_text.h"

int AppendForeignBytes(const MenuOption& option, int32_t number, std::string& out) {
  int found = 0;
  for (const auto& [field, name] : kOptionFields) {
    VisitOptionField(option, field, [&, field_name = name](const auto& value) {
      if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(value)>>) {
        const std::string where =
            "record " + std::to_string(number) + ", " + std::string(field_name) + ": ";
        if (value.length > value.kCapacity) {
          out += where + "length " + std::to_string(value.length) + ", above its capacity of " +
                 std::to_string(value.kCapacity) + "\n";
          ++found;
          // Leaves this field's visitor only; the tail below cannot be measured from a length
          // above the capacity.
          return;
        }
        // With length 3 the count starts at characters[3].
        const auto after = std::next(value.characters.begin(), value.length);
        const auto non_zero =
            std::count_if(after, value.characters.end(), [](uint8_t byte) { return byte != 0; });
        if (non_zero > 0) {
          out += where + Counted(non_zero, "byte") + " not zero after its " +
                 Counted(value.length, "character") + "\n";
          ++found;
        }
      }
    });
  }
  return found;
}
