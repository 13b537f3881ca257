// Reading menu text (swlmenu/menu_text.h): what `swlmenu import` takes.
#ifndef SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
#define SWLEDIT_SWLMENU_MENU_TEXT_READER_H_

#include <optional>
#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"
#include "swlmenu/text_fault.h"

// What a reading of menu text gives: every option in order, or the fault
// that makes the text none.
struct MenuTextReading {
  std::vector<MenuOption> options;  // Empty where there is a fault.
  std::optional<TextFault> fault;
};

// The options of the menu text `text`, read strictly: every field of every
// option given once, fields of those names alone, each number in its field's
// range, each string within its field's capacity and made of code page 437
// text characters, at least one option. Bytes after each string's length are
// zeros. Comments (// to the line's end, /* */) count as blanks. Anything
// else is the reading's fault: placed at the value, the field's name or the
// closing bracket of what misses something, its reason naming the option
// (counted from 0, as the records) and the field.
MenuTextReading ReadMenuText(std::string_view text);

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
// order, so that memory holds none of them. The text's fault, where it is no
// menu; none where every option was taken, and none either where the sink
// stopped the reading: its failure is then pending.
std::optional<TextFault> ReadMenuTextInto(std::string_view text, MenuOptionSink& sink);

// The full reading alone, which ReadMenuTextInto makes where the quick one
// (swlmenu/quick_menu_text_reader.h) gives way, from the first option; the
// tests hold the two readings to one answer.
std::optional<TextFault> ReadMenuTextFully(std::string_view text, MenuOptionSink& sink);

#endif  // SWLEDIT_SWLMENU_MENU_TEXT_READER_H_
