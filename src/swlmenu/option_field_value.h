// One field of an option given a value as menu text gives it (a JSON value)
// or as `swlmenu set` does: the strict checks that import and set share, and
// the reasons they give.
#ifndef SWLEDIT_SWLMENU_OPTION_FIELD_VALUE_H_
#define SWLEDIT_SWLMENU_OPTION_FIELD_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "menu_data/menu_option.h"
#include "swlmenu/menu_text.h"

// A value where a field's value stands: a whole number, a string, or
// anything else, by what the messages call it.
struct FieldValue {
  enum class Kind { kWhole, kString, kOther } kind;
  int64_t whole = 0;
  std::string_view text;  // The string; for kOther, what the value is.
};

// How a reason names `value`: the number, "a string", or what it is.
std::string DescribedValue(const FieldValue& value);

// `text` between double quotes.
std::string Quoted(std::string_view text);

// Stores `value` in `field` of `option` where it fits the field: a whole
// number within the field's range, or a string of code page 437 text
// characters (services/cp437.h) within its capacity, the bytes after its
// length made zeros. Returns "" when stored, else why not (as
// "99999 is outside -32768..32767"), `option` untouched.
std::string StoreOptionField(MenuOption& option, OptionField field, const FieldValue& value);

#endif  // SWLEDIT_SWLMENU_OPTION_FIELD_VALUE_H_
