// Reading menu text (swlmenu/menu_text.h): what `swlmenu import` takes.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_READER_H_

#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"

// The options of the menu text `text`, read strictly: every field of every
// option given once, fields of those names alone, each number in its field's
// range, each string within its field's capacity and made of code page 437
// text characters, at least one option. Bytes after each string's length are
// zeros. Anything else leaves kExitNotAMenu pending, with a reason that
// begins with `source` and names the option (counted from 0, as the records)
// and the field, or for text that is not JSON at all, its line and column;
// the result is then empty.
std::vector<MenuOption> ReadMenuText(std::string_view text, std::string_view source);

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
