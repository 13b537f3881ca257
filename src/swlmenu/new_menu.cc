/*
 * Makes a menu file that starts with one record, the default option, rather than none.
 */
#include <vector>

#include "menu_data/menu_option.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_records.h"

void NewMenu(std::string_view menu_name) {
  RecordFile menu;
  BindMenuFile(menu, menu_name);
  MakeMenuFile(menu, menu_name, EncodeMenuRecords({DefaultMenuOption()}));
}
