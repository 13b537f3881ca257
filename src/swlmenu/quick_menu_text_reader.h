// A quick first reading of menu text (swlmenu/menu_text.h), for the text of
// a menu that is what it should be: one pass over the bytes, each string
// read straight into its field. It takes no decision against a text: where
// it meets anything it is not sure of (a fault, but also JSON it does not
// read, such as an escape in a field's name, a byte order mark or a number
// with a fraction), it gives up, and the full reader
// (swlmenu/menu_text_reader.h) reads the text from its start and says what
// is wrong, where.
#ifndef SWLEDIT_SWLMENU_QUICK_MENU_TEXT_READER_H_
#define SWLEDIT_SWLMENU_QUICK_MENU_TEXT_READER_H_

#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"
#include "swlmenu/menu_text_reader.h"

// True, each option given to `sink` in order, where `text` is surely a menu
// text that the full reader takes, and reads as those options. False where
// it cannot tell, or where the sink stopped it (its failure then pending):
// the sink may then have taken some of the options.
bool ReadMenuTextQuickly(std::string_view text, MenuOptionSink& sink);

#endif  // SWLEDIT_SWLMENU_QUICK_MENU_TEXT_READER_H_
