/*
 * Builds menu text by appending to a string the caller owns. Line breaks, indents and commas are
 * written by hand, and nlohmann only quotes and escapes strings. The calls must come in order: the
 * start, each option with its number counted from 0, then the end with the number of options
 * written. A caller can thus write options one at a time without holding them all.
 */
#include "swlmenu/menu_text_writer.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

#include "services/text/cp437.h"
#include "swlmenu/menu_text.h"

namespace {

// The indents of the three levels: the document, an option, its fields.
constexpr std::string_view kDocumentIndent = "  ";
constexpr std::string_view kOptionIndent = "    ";
constexpr std::string_view kFieldIndent = "      ";

// `text` as a JSON string, quoted and escaped by nlohmann's serializer.
std::string JsonString(std::string text) { return nlohmann::json(std::move(text)).dump(); }

void AppendField(std::string_view name, const std::string& value, std::string& out) {
  out += kFieldIndent;
  out += '"';
  out += name;
  out += "\": ";
  out += value;
}

}  // namespace

void AppendMenuTextString(std::span<const uint8_t> bytes, std::string& out) {
  // The bytes are converted first because nlohmann's serializer throws on a string that is not
  // valid UTF-8.
  std::string text;
  AppendCp437Text(bytes, text);
  out += JsonString(std::move(text));
}

void AppendMenuTextStart(std::string& out) {
  out += "{\n";
  out += kDocumentIndent;
  out += "\"format\": " + JsonString(std::string(kMenuTextFormat)) + ",\n";
  out += kDocumentIndent;
  out += "\"version\": " + std::to_string(kMenuTextVersion) + ",\n";
  out += kDocumentIndent;
  out += "\"options\": [";
}

void AppendMenuTextOption(const MenuOption& option, int32_t number, std::string& out) {
  // The separator goes before an option, so none needs to know whether it is the last and no comma
  // trails the list.
  out += number == 0 ? "\n" : ",\n";
  out += kOptionIndent;
  out += "{\n";
  bool first = true;
  for (const auto& [field, name] : kOptionFields) {
    if (!first) out += ",\n";
    first = false;
    VisitOptionField(option, field, [&, field_name = name](const auto& value) {
      // The field's type picks the form at compile time. A uint8_t is promoted to int by
      // to_string, so colour 14 is written as the digits 14, not as a character.
      if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(value)>>) {
        std::string text;
        AppendMenuTextString(value.Value(), text);
        AppendField(field_name, text, out);
      } else {
        AppendField(field_name, std::to_string(value), out);
      }
    });
  }
  out += "\n";
  out += kOptionIndent;
  out += "}";
}

void AppendMenuTextEnd(int32_t count, std::string& out) {
  // An empty list closes on its own line, as JSON printers write it.
  if (count > 0) {
    // The last option ends at its brace without a newline, so the line is broken here.
    out += "\n";
    out += kDocumentIndent;
  }
  out += "]\n}\n";
}

std::string MenuTextOf(const std::vector<MenuOption>& options) {
  std::string text;
  AppendMenuTextStart(text);
  for (size_t number = 0; number < options.size(); ++number) {
    AppendMenuTextOption(options[number], static_cast<int32_t>(number), text);
  }
  AppendMenuTextEnd(static_cast<int32_t>(options.size()), text);
  return text;
}
