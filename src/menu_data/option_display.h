// The display of one option, line by line: what the editor shows on the
// screen and what a listing of a menu file shows for each record, so that
// people meet one layout and one name for each field wherever they read it.
#ifndef SWLEDIT_MENU_DATA_OPTION_DISPLAY_H_
#define SWLEDIT_MENU_DATA_OPTION_DISPLAY_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "menu_data/menu_option.h"

struct OptionDisplayLine {
  enum class Kind {
    kEmpty,   // An empty line.
    kNumber,  // The label, then the number in decimal.
    kQuoted,  // The label, then the text between double-quote characters.
  };
  Kind kind = Kind::kEmpty;
  std::string_view label;
  int32_t number = 0;
  // The used characters of the field, exactly as stored.
  std::span<const uint8_t> text;
};

inline constexpr int kOptionDisplayLineCount = 12;

// The twelve lines that show `option` as record `number`: "Command #", X and
// Y, the two colours, then CMDKEY, MString and the option's text (an order
// of the display's own), and an empty line to end. The texts point into `option`.
std::array<OptionDisplayLine, kOptionDisplayLineCount> OptionDisplayLines(const MenuOption& option,
                                                                          int32_t number);

#endif  // SWLEDIT_MENU_DATA_OPTION_DISPLAY_H_
