#include "swlmenu/menu_text_writer.h"

#include <nlohmann/json.hpp>

#include <type_traits>
#include <utility>

#include "services/cp437.h"
#include "swlmenu/menu_text.h"

namespace {

// Keeps the fields in the order they are given, not sorted by name.
using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

Json OptionText(const MenuOption& option) {
  Json entry = Json::object();
  for (const auto& [field, name] : kOptionFields) {
    VisitOptionField(option, field, [&](const auto& value) {
      if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(value)>>) {
        std::string text;
        AppendCp437Text(value.Value(), text);
        entry[std::string(name)] = std::move(text);
      } else {
        entry[std::string(name)] = value;
      }
    });
  }
  return entry;
}

}  // namespace

std::string MenuTextOf(std::span<const MenuOption> options) {
  Json list = Json::array();
  for (const MenuOption& option : options) list.push_back(OptionText(option));
  Json document = Json::object();
  document["format"] = kMenuTextFormat;
  document["version"] = kMenuTextVersion;
  document["options"] = std::move(list);
  // Code page 437 text is UTF-8 throughout; only U+0000 (byte 0x00) and the
  // quote and backslash come out escaped.
  return document.dump(kIndent) + "\n";
}
