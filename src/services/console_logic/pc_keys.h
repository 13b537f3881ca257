// The PC keyboard's keystroke, and its keys without a character with the
// scan code each gives alone and with Shift, Ctrl or Alt: what both the key
// decoder's standard forms and the terminal's declared key strings (kf1,
// khome, ...) stand for.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_PC_KEYS_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_PC_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <iterator>

// One keystroke: `character` 0 means a key without a character, named by
// `scan_code`. A pasted key is a character of a bracketed paste: text,
// never a command.
struct Key {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool pasted = false;
  bool operator==(const Key&) const = default;
};

// In the order of kPcScanCodes.
// clang-format off
enum class PcKey : uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPageUp, kLeft, kCentre, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kBackTab,
};
// clang-format on

// 0 where the PC keyboard has no code for that combination.
struct PcScanCodes {
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};
// clang-format off
inline constexpr PcScanCodes kPcScanCodes[] = {
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x49, 0x49, 0x84, 0x99},  // Page Up
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4C, 0x4C, 0x8F, 0x00},  // Keypad centre
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x51, 0x51, 0x76, 0xA1},  // Page Down
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab (Tab's codes with Ctrl and Alt)
};
// clang-format on
static_assert(std::size(kPcScanCodes) == static_cast<size_t>(PcKey::kBackTab) + 1);

constexpr const PcScanCodes& ScanCodesOf(PcKey key) {
  return kPcScanCodes[static_cast<size_t>(key)];
}

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_PC_KEYS_H_
