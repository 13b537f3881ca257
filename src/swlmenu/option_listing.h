// The listing of a menu file for people and for `git diff`: each record as
// the editor's screen shows it, one line for each field.
#ifndef SWLEDIT_SWLMENU_OPTION_LISTING_H_
#define SWLEDIT_SWLMENU_OPTION_LISTING_H_

#include <cstdint>
#include <string>

#include "menu_data/menu_option.h"

// Appends the twelve lines that show `option` as record `number`, each
// ended by a line feed, the last one empty. The strings' bytes are their
// code page 437 glyphs in UTF-8 where `utf8`, their ASCII stand-ins
// otherwise, as on the editor's screen: every byte comes out printable.
void AppendOptionListing(const MenuOption& option, int32_t number, bool utf8, std::string& out);

#endif  // SWLEDIT_SWLMENU_OPTION_LISTING_H_
