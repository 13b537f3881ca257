// Writing menu text (swlmenu/menu_text.h): what `swlmenu export` prints.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_

#include <span>
#include <string>

#include "menu_data/menu_option.h"

// The menu text of `options`, indented so that each field stands on a line
// of its own, and a change of one field is a change of one line; a line end
// closes it. The strings' used characters only: bytes after a string's
// length, and a length above its field's capacity, are not kept.
std::string MenuTextOf(std::span<const MenuOption> options);

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_WRITER_H_
