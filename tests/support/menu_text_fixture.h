// Menu texts made by hand, apart from swlmenu's own writer, each on one
// line: one good option, and a field of it changed, left out or joined by
// another, so that a test names the one thing wrong with a text.
#ifndef SWLEDIT_TESTS_SUPPORT_MENU_TEXT_FIXTURE_H_
#define SWLEDIT_TESTS_SUPPORT_MENU_TEXT_FIXTURE_H_

#include <string>

// The good option's JSON object, {"x": 1, "y": 2, "text": "Chess",
// "active_color": 3, "inactive_color": 4, "cmd_key": "CK", "mstring":
// "chess.exe"}, with the field `name` given the JSON value `value` instead,
// or left out where `value` is empty; `extra` follows the last field.
std::string OptionWith(const std::string& name = "", const std::string& value = "",
                       const std::string& extra = "");

// A menu text around a list of option objects: {"format": "swl-menu",
// "version": 1, "options": [OPTIONS]}.
std::string MenuText(const std::string& options);

#endif  // SWLEDIT_TESTS_SUPPORT_MENU_TEXT_FIXTURE_H_
