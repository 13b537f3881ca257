// The text that `swlmenu import` reads: a file, or standard input.
#ifndef SWLEDIT_SWLMENU_INPUT_TEXT_H_
#define SWLEDIT_SWLMENU_INPUT_TEXT_H_

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "swlmenu/text_fault.h"

// The most menu text that import reads. The largest menu's text, 32,767
// options with every string full of bytes that are written as six-character
// escapes, is 67,762,218 bytes; this leaves nearly as much again for the
// spacing and escapes of other writers.
inline constexpr size_t kMaxInputTextBytes = size_t{128} << 20;

// A text as it was read: its bytes, or the fault that stopped the reading.
struct InputText {
  std::string text;  // Empty where there is a fault.
  std::optional<TextFault> fault;
};

// How `name` is named in messages: "standard input" for "-".
std::string_view InputName(std::string_view name);

// The whole of the file `name` (a plain file, a pipe, a device), or of
// standard input for "-". Reading stops at once at a NUL byte, which no menu
// text holds, and past kMaxInputTextBytes: both are the text's fault, of no
// place. A standard input that was closed when swlmenu started is refused,
// left pending with a reason. A failed read leaves its code pending with an
// empty reason: the caller names the input.
InputText ReadInputText(std::string_view name);

// As ReadInputText, from `input`, open and at its start; `input` stays open.
InputText ReadOpenText(std::FILE* input);

#endif  // SWLEDIT_SWLMENU_INPUT_TEXT_H_
