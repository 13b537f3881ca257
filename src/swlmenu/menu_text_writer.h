// Writing menu text (swlmenu/menu_text.h), what `swlmenu export` prints, a
// piece at a time: memory holds one piece, whatever the menu's size.
//
// The layout is JSON indented by two blanks a level, each field of each
// option on a line of its own, so that a change of one field is a change of
// one line; a line end closes it.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_

#include <cstdint>
#include <span>
#include <string>

#include "menu_data/menu_option.h"

// Appends the code page 437 text `bytes` as a JSON string. It is UTF-8
// throughout, and printable: only U+0000 (byte 0x00), the double quote and
// the backslash come out escaped.
void AppendMenuTextString(std::span<const uint8_t> bytes, std::string& out);

// Appends what comes before the first option: the format, the version and
// the opening of the list.
void AppendMenuTextStart(std::string& out);

// Appends `option` as the list's option `number` (counted from 0), each
// string as its used characters, cut to its field's capacity.
void AppendMenuTextOption(const MenuOption& option, int32_t number, std::string& out);

// Appends what closes the list of `count` options and the menu text.
void AppendMenuTextEnd(int32_t count, std::string& out);

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_
