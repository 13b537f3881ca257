// Reading menu text (swlmenu/menu_text.h): what `swlmenu import` takes.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_READER_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"

// A place in a text: line and column (in bytes), both counted from 1.
struct TextPlace {
  size_t line = 0;
  size_t column = 0;
};

// The options of the menu text `text`, read strictly: every field of every
// option given once, fields of those names alone, each number in its field's
// range, each string within its field's capacity and made of code page 437
// text characters, at least one option. Bytes after each string's length are
// zeros. Comments (// to the line's end, /* */) count as blanks. Anything
// else leaves kExitNotAMenu pending, with a reason that begins with `source`
// and the line and column of the fault (the value, the field's name or the
// closing bracket of what misses something), and names the option (counted
// from 0, as the records) and the field; the result is then empty, and the
// place goes to `error_place` where given.
std::vector<MenuOption> ReadMenuText(std::string_view text, std::string_view source,
                                     TextPlace* error_place = nullptr);

// Where ReadMenuTextInto puts the options it reads, one at a time.
class MenuOptionSink {
 public:
  virtual ~MenuOptionSink() = default;
  // Takes the next option; false stops the reading, the sink's own failure
  // left pending.
  virtual bool Take(const MenuOption& option) = 0;
  // The reading starts again from the first option: what was taken goes.
  virtual void Restart() = 0;
};

// As ReadMenuText, but each option goes to `sink` as soon as it is read, in
// order, so that memory holds none of them. True where the text is a menu
// (every option taken); false with the failure pending, the text's, or the
// sink's where it stopped the reading.
bool ReadMenuTextInto(std::string_view text, std::string_view source, MenuOptionSink& sink,
                      TextPlace* error_place = nullptr);

// The full reading alone, which ReadMenuTextInto makes where the quick one
// (swlmenu/quick_menu_text_reader.h) gives way, from the first option; the
// tests hold the two readings to one answer.
bool ReadMenuTextFully(std::string_view text, std::string_view source, MenuOptionSink& sink,
                       TextPlace* error_place = nullptr);

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
