// The listing of a menu file for people and for `git diff`: each record as
// the editor's screen shows it, one line for each field.
#ifndef SWLEDIT_SWLMENU_OPTION_LISTING_H_
#define SWLEDIT_SWLMENU_OPTION_LISTING_H_

#include <cstdint>
#include <span>
#include <string>

#include "menu_data/menu_option.h"
#include "services/text/locale_codeset.h"

// Appends the twelve lines that show `option` as record `number`, each
// ended by a line feed, the last one empty. The strings' bytes are their
// code page 437 glyphs written in `codeset`, as on the editor's screen: in
// UTF-8 every glyph, in a codeset of one byte a character the glyphs it has
// as its own bytes and the rest as ASCII stand-ins. Every byte comes out
// printable.
void AppendOptionListing(const MenuOption& option, int32_t number, const LocaleCodeset& codeset,
                         std::string& out);

// Appends `bytes` as the listing shows a string: between double quotes, each
// byte its glyph written in `codeset` as above.
void AppendListedString(std::span<const uint8_t> bytes, const LocaleCodeset& codeset,
                        std::string& out);

// Appends the listing of `option` for `git diff`, the same in every locale:
// a line "option " and its text, then a line for each other field, indented
// by two blanks, with the names and the string syntax of menu text
// (swlmenu/menu_text.h), so every byte of a string shows as a character of
// its own, a printable one. No record number: an option deleted or added
// changes its own lines alone.
void AppendOptionDiffListing(const MenuOption& option, std::string& out);

#endif  // SWLEDIT_SWLMENU_OPTION_LISTING_H_
