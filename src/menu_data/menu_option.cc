/*
 * Converts menu options to and from their fixed 326-byte records. Encoding and decoding use the
 * same offsets, so a layout change must reach both. Strings are stored as a length byte followed
 * by their full capacity.
 */
#include "menu_data/menu_option.h"

#include <algorithm>

namespace {

// Going through unsigned keeps the shift free of sign bits: -2 becomes 0xFFFE, stored as FE FF.
void PutInt16(int16_t value, uint8_t* out) {
  const auto bits = static_cast<uint16_t>(value);
  out[0] = static_cast<uint8_t>(bits & 0xFF);
  out[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t GetInt16(const uint8_t* in) {
  return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

// Takes Capacity + 1 bytes whatever the text's length: CmdKey fills 262 to 264, so MString starts
// at 265.
template <int Capacity>
void PutString(const BoundedString<Capacity>& text, uint8_t* out) {
  out[0] = text.length;
  const auto value = text.Value();
  std::copy(value.begin(), value.end(), out + 1);
  std::fill(out + 1 + value.size(), out + 1 + Capacity, 0);
}

// Copies all Capacity characters, even those past the length; encoding again writes zeros there.
template <int Capacity>
BoundedString<Capacity> GetString(const uint8_t* in) {
  BoundedString<Capacity> text;
  text.length = in[0];
  std::copy_n(in + 1, Capacity, text.characters.begin());
  return text;
}

}  // namespace

void EncodeMenuOption(const MenuOption& option, MenuOptionBytes bytes) {
  uint8_t* out = bytes.data();
  PutInt16(option.X, out + kXOffset);
  PutInt16(option.Y, out + kYOffset);
  PutString(option.OptionText, out + kOptionTextOffset);
  out[kActiveColorOffset] = option.ActiveColor;
  out[kInactiveColorOffset] = option.InactiveColor;
  PutString(option.CmdKey, out + kCmdKeyOffset);
  PutString(option.MString, out + kMStringOffset);
}

MenuOption DecodeMenuOption(ConstMenuOptionBytes bytes) {
  const uint8_t* in = bytes.data();
  MenuOption option;
  option.X = GetInt16(in + kXOffset);
  option.Y = GetInt16(in + kYOffset);
  option.OptionText = GetString<255>(in + kOptionTextOffset);
  option.ActiveColor = in[kActiveColorOffset];
  option.InactiveColor = in[kInactiveColorOffset];
  option.CmdKey = GetString<2>(in + kCmdKeyOffset);
  option.MString = GetString<60>(in + kMStringOffset);
  return option;
}

// Fields not assigned here keep their initializers: position and colours 0.
MenuOption DefaultMenuOption() {
  MenuOption option;
  option.OptionText.Assign("Delete Me After Inserting another command!!");
  return option;
}
