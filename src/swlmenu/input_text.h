// The text that `swlmenu import` reads: a file, or standard input.
#ifndef SWLEDIT_SWLMENU_INPUT_TEXT_H_
#define SWLEDIT_SWLMENU_INPUT_TEXT_H_

#include <string>
#include <string_view>

// How `name` is named in messages: "standard input" for "-".
std::string_view InputName(std::string_view name);

// The whole of the file `name` (a plain file, a pipe, a device), or of
// standard input for "-". A failure leaves its code pending with an empty
// reason: the caller names the input.
std::string ReadInputText(std::string_view name);

#endif  // SWLEDIT_SWLMENU_INPUT_TEXT_H_
