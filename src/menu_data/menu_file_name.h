// The name of a menu file as the editor holds and shows it: what the operator
// typed with ".SWL" appended, cut to 12 characters of code page 437, the
// longest name the host's file system takes (8 characters, a dot, 3).
#ifndef SWLEDIT_MENU_DATA_MENU_FILE_NAME_H_
#define SWLEDIT_MENU_DATA_MENU_FILE_NAME_H_

#include "menu_data/bounded_string.h"

using MenuFileName = BoundedString<12>;

#endif  // SWLEDIT_MENU_DATA_MENU_FILE_NAME_H_
