// What `swlmenu check` looks for: bytes of a record that only another
// program can have left there, as the editor writes other values.
#ifndef SWLEDIT_SWLMENU_FOREIGN_BYTES_H_
#define SWLEDIT_SWLMENU_FOREIGN_BYTES_H_

#include <cstdint>
#include <string>

#include "menu_data/menu_option.h"

// Appends a line for each string of record `number` whose length byte is
// above its field's capacity, or after whose used characters a byte is
// nonzero; returns how many lines.
int AppendForeignBytes(const MenuOption& option, int32_t number, std::string& out);

#endif  // SWLEDIT_SWLMENU_FOREIGN_BYTES_H_
