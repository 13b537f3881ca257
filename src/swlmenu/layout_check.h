// What `swlmenu check` finds in the layout of a menu, as the host draws it
// on its 80 x 25 screen (swlmenu/menu_screen.h), options in file order,
// a later one over an earlier: a text that starts or runs off the screen or
// reaches a row's last column, a text drawn over another's, two options of
// the same command key, a colour whose foreground is its background, an
// empty text.
#ifndef SWLEDIT_SWLMENU_LAYOUT_CHECK_H_
#define SWLEDIT_SWLMENU_LAYOUT_CHECK_H_

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "menu_data/menu_option.h"
#include "services/text/locale_codeset.h"
#include "swlmenu/menu_screen.h"

struct LayoutRules {
  int origin = 0;  // The X and Y of the screen's first cell: 0 or 1.
  // Command keys compared byte for byte; otherwise "a" to "z" count as "A"
  // to "Z", as a host that upper-cases the key typed compares them.
  bool keys_case_sensitive = false;
  // The codeset command keys are quoted in, as `swlmenu show` writes strings
  // (swlmenu/option_listing.h): ASCII alone unless given.
  LocaleCodeset codeset{.utf8 = false, .bytes = {}};
};

// Looks at a menu's options one at a time, in file order, keeping of the
// earlier ones only what the screen shows and their command keys.
class LayoutCheck {
 public:
  explicit LayoutCheck(LayoutRules rules);

  // Appends a line to `out` for each fault of option `number`, the next one
  // in file order, and returns how many.
  int Append(const MenuOption& option, int32_t number, std::string& out);

 private:
  struct Holder {
    int32_t number;
    int16_t x;
    int16_t y;
  };
  static constexpr int32_t kNoOne = -1;

  int AppendPlace(const MenuOption& option, const std::string& where, std::string& out) const;
  int AppendCovered(const MenuOption& option, int32_t number, const std::string& where,
                    std::string& out);
  int AppendSameKey(const MenuOption& option, int32_t number, const std::string& where,
                    std::string& out);

  LayoutRules rules_;
  // For each cell of the screen, the option whose text shows there so far.
  std::array<std::array<Holder, kHostColumns>, kHostRows> screen_;
  struct KeyHolder {
    Holder holder;
    std::string quoted;  // Its key, as written in a finding.
  };
  // The first option of each command key, as compared.
  std::unordered_map<std::string, KeyHolder> keys_;
};

#endif  // SWLEDIT_SWLMENU_LAYOUT_CHECK_H_
