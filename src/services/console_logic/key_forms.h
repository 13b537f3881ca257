// The fixed forms in which terminals send keys: a byte by itself, Alt with a
// character (ESC and the character), and the standard escape sequences of
// the named keys; and the keystroke they stand for. The decoder finds
// where a form ends; these say what it means.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_FORMS_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_FORMS_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/console_logic/pc_keys.h"

// The introducers, in their 7-bit form, after which the named keys have
// standard forms: CSI, SS3, and the Linux console's function keys.
inline constexpr std::string_view kControlSequence = "\x1b[";
inline constexpr std::string_view kSingleShift = "\x1bO";
inline constexpr std::string_view kLinuxFunction = "\x1b[[";

// The key a byte outside any sequence stands for.
Key PlainKey(uint8_t byte);

// The key of a whole sequence (Alt's ESC included) that begins with
// `introducer` (kControlSequence, kSingleShift or kLinuxFunction) in the
// standard forms, modifiers applied; nothing where it is none of them.
std::optional<Key> StandardKey(std::string_view sequence, std::string_view introducer, bool alt);

// The scan code of Alt with `character`, 0 where the PC keyboard has none.
// Shift makes no difference.
uint8_t AltScanCode(uint8_t character);

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_FORMS_H_
