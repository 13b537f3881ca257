/*
 * Appends one option to the caller's string in either of two line listings. The screen listing
 * takes its lines from OptionDisplayLines and writes strings through the codeset; the diff listing
 * walks kOptionFields and writes strings as menu text, with no codeset involved.
 */
#include "swlmenu/option_listing.h"

#include <type_traits>

#include "menu_data/option_display.h"
#include "services/text/locale_codeset.h"
#include "swlmenu/menu_text.h"
#include "swlmenu/menu_text_writer.h"

void AppendListedString(std::span<const uint8_t> bytes, const LocaleCodeset& codeset,
                        std::string& out) {
  out += '"';
  for (const uint8_t byte : bytes) AppendGlyphInCodeset(byte, codeset, out);
  out += '"';
}

void AppendOptionListing(const MenuOption& option, int32_t number, const LocaleCodeset& codeset,
                         std::string& out) {
  for (const OptionDisplayLine& line : OptionDisplayLines(option, number)) {
    out += line.label;
    switch (line.kind) {
      case OptionDisplayLine::Kind::kEmpty: break;
      case OptionDisplayLine::Kind::kNumber: out += std::to_string(line.number); break;
      case OptionDisplayLine::Kind::kQuoted: AppendListedString(line.text, codeset, out); break;
    }
    out += '\n';
  }
}

void AppendOptionDiffListing(const MenuOption& option, std::string& out) {
  out += "option ";
  AppendMenuTextString(option.OptionText.Value(), out);
  out += '\n';
  for (const auto& [field, name] : kOptionFields) {
    // The heading line already shows the text.
    if (field == OptionField::kText) continue;
    out += "  ";
    out += name;
    out += ' ';
    VisitOptionField(option, field, [&](const auto& value) {
      if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(value)>>) {
        AppendMenuTextString(value.Value(), out);
      } else {
        // Goes through to_string because += with an integer would append the character of that
        // code, not its digits.
        out += std::to_string(value);
      }
    });
    out += '\n';
  }
}
