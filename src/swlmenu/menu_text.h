// Menu text: a menu file as JSON, for scripts, reviews and version control.
//
//   {"format": "swl-menu", "version": 1, "options": [{"x": 0, "y": 0,
//    "text": "...", "active_color": 0, "inactive_color": 0, "cmd_key": "",
//    "mstring": ""}, ...]}
//
// One option for each record, in file order. Strings are code page 437 text
// (services/cp437.h): every byte its own character, so a menu becomes text
// and that text the same records again.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_H_

#include <array>
#include <string_view>

#include "menu_data/bounded_string.h"
#include "menu_data/menu_option.h"

inline constexpr std::string_view kMenuTextFormat = "swl-menu";
inline constexpr int kMenuTextVersion = 1;

enum class OptionField { kX, kY, kText, kActiveColor, kInactiveColor, kCmdKey, kMString };

struct OptionFieldName {
  OptionField field;
  std::string_view name;
};

// The fields of an option by their names in menu text, in the order the text
// gives them.
inline constexpr std::array<OptionFieldName, 7> kOptionFields = {{
    {OptionField::kX, "x"},
    {OptionField::kY, "y"},
    {OptionField::kText, "text"},
    {OptionField::kActiveColor, "active_color"},
    {OptionField::kInactiveColor, "inactive_color"},
    {OptionField::kCmdKey, "cmd_key"},
    {OptionField::kMString, "mstring"},
}};

template <typename Field>
inline constexpr bool kIsBoundedString = false;
template <int Capacity>
inline constexpr bool kIsBoundedString<BoundedString<Capacity>> = true;

// Calls `visit` with `field` of `option` (const or not) as the record holds
// it: an integer (int16_t, uint8_t), whose type gives its range, or a
// BoundedString, whose type gives its capacity.
template <typename Option, typename Visit>
void VisitOptionField(Option& option, OptionField field, Visit&& visit) {
  switch (field) {
    case OptionField::kX: visit(option.X); return;
    case OptionField::kY: visit(option.Y); return;
    case OptionField::kText: visit(option.OptionText); return;
    case OptionField::kActiveColor: visit(option.ActiveColor); return;
    case OptionField::kInactiveColor: visit(option.InactiveColor); return;
    case OptionField::kCmdKey: visit(option.CmdKey); return;
    case OptionField::kMString: visit(option.MString); return;
  }
}

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_H_
