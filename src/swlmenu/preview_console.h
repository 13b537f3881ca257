// The preview on the terminal: the menu's screen full size through the
// console services, the active option moved with "]" and "[" or the arrow
// keys, until "Q" or Esc.
#ifndef SWLEDIT_SWLMENU_PREVIEW_CONSOLE_H_
#define SWLEDIT_SWLMENU_PREVIEW_CONSOLE_H_

#include <cstdint>
#include <span>

#include "menu_data/menu_option.h"
#include "swlmenu/menu_screen.h"

// Shows `layout`, laid out from `options`, with option `active` active, in
// the terminal's top left 80 x 25 cells; on the row under them a status line
// names the active option (its number, command key and place), and the rows
// after it list the options not wholly on the screen, as many as fit (where
// not all do, the last of those rows tells how many more there are). A
// terminal of fewer than 26 rows has the status line on its last row. A
// resize lays the screen out again for the new size at once, no key typed.
// "]", Right and Down make the next option active, "[", Left and Up the one
// before, each round at the end; "Q" or Esc leaves with the screen cleared
// and the terminal handed back.
void PreviewOnConsole(const MenuLayout& layout, std::span<const MenuOption> options,
                      int32_t active);

#endif  // SWLEDIT_SWLMENU_PREVIEW_CONSOLE_H_
