// One option of a menu: the 326-byte record of the menu file.
#ifndef SWLEDIT_MENU_DATA_MENU_OPTION_H_
#define SWLEDIT_MENU_DATA_MENU_OPTION_H_

#include <cstdint>
#include <span>

#include "menu_data/bounded_string.h"

// The fields carry the names of their labels on the editor's screen.
struct MenuOption {
  int16_t X = 0;                  // Column of the text on the host's screen.
  int16_t Y = 0;                  // Row of the text on the host's screen.
  BoundedString<255> OptionText;  // What the option says.
  uint8_t ActiveColor = 0;        // Colour while it is the active option.
  uint8_t InactiveColor = 0;      // Colour while it is not.
  BoundedString<2> CmdKey;        // The host's command for the option.
  BoundedString<60> MString;      // Optional string; empty when not given.

  bool operator==(const MenuOption&) const = default;
};

// Byte layout in the file: fields back to back, no gaps, little-endian.
inline constexpr int kMenuOptionSize = 326;
inline constexpr int kXOffset = 0;
inline constexpr int kYOffset = 2;
inline constexpr int kOptionTextOffset = 4;
inline constexpr int kActiveColorOffset = 260;
inline constexpr int kInactiveColorOffset = 261;
inline constexpr int kCmdKeyOffset = 262;
inline constexpr int kMStringOffset = 265;

using MenuOptionBytes = std::span<uint8_t, kMenuOptionSize>;
using ConstMenuOptionBytes = std::span<const uint8_t, kMenuOptionSize>;

// Writes `option` as its 326 bytes. The bytes after a string's used length
// are zeros, so a record is fully determined by its values.
void EncodeMenuOption(const MenuOption& option, MenuOptionBytes bytes);

// Reads the fields out of 326 bytes; length bytes are kept as stored.
MenuOption DecodeMenuOption(ConstMenuOptionBytes bytes);

// The one option of a new menu file.
MenuOption DefaultMenuOption();

#endif  // SWLEDIT_MENU_DATA_MENU_OPTION_H_
