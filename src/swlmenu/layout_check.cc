/*
 * Turns one option at a time into lines of findings and a count of them. Append builds the prefix
 * that an option's lines share, checks the colours itself and leaves place, covering and command
 * key to its helpers. Covering and key are compared with what earlier calls left in screen_ and
 * keys_, and then recorded there in turn. The result for an option therefore depends on the calls
 * before it, and one LayoutCheck serves one menu, each option given once.
 */
#include "swlmenu/layout_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "services/console/console.h"
#include "swlmenu/counted.h"
#include "swlmenu/option_listing.h"

namespace {

// The parts of a colour number, a PC text attribute.
int ForegroundOf(uint8_t colour) { return colour & kForegroundBits; }
// Shifted down to the scale of ForegroundOf so that the two can be compared: colour 17 (0x11)
// gives 1 for both, text that can't be seen.
int BackgroundOf(uint8_t colour) { return (colour & kBackgroundBits) >> 4; }

std::string Place(int16_t x, int16_t y) {
  return "x " + std::to_string(x) + ", y " + std::to_string(y);
}

std::string Quoted(std::span<const uint8_t> bytes, const LocaleCodeset& codeset) {
  std::string out;
  AppendListedString(bytes, codeset, out);
  return out;
}

// The columns of the screen, counted from the origin, from `first` to `last`.
std::string Columns(int first, int last, int origin) {
  if (first == last) return "column " + std::to_string(first + origin);
  return "columns " + std::to_string(first + origin) + " to " + std::to_string(last + origin);
}

}  // namespace

LayoutCheck::LayoutCheck(LayoutRules rules) : rules_(rules) {
  // Every cell starts without a holder. The mark is negative because 0 is the number of a menu's
  // first option.
  for (auto& row : screen_) row.fill({kNoOne, 0, 0});
}

int LayoutCheck::Append(const MenuOption& option, int32_t number, std::string& out) {
  const std::string where =
      "option " + std::to_string(number) + " at " + Place(option.X, option.Y) + ": ";
  int found = 0;
  // An empty text writes no cell, so its place and covering are not looked at; its colours and its
  // key still are.
  if (option.OptionText.Value().empty()) {
    out += where + "an empty text, nothing to select\n";
    ++found;
  } else {
    found += AppendPlace(option, where, out);
    found += AppendCovered(option, number, where, out);
  }
  const struct {
    const char* name;
    uint8_t colour;
  } kColours[] = {{"active", option.ActiveColor}, {"inactive", option.InactiveColor}};
  for (const auto& [name, colour] : kColours) {
    if (ForegroundOf(colour) != BackgroundOf(colour)) continue;
    out += where + name + " colour " + std::to_string(colour) + " draws colour " +
           std::to_string(ForegroundOf(colour)) + " on itself, an invisible text\n";
    ++found;
  }
  found += AppendSameKey(option, number, where, out);
  return found;
}

// Gives at most one finding, the first that applies. The order matters: the last-column test is
// reached only by a text that lies wholly on the screen.
int LayoutCheck::AppendPlace(const MenuOption& option, const std::string& where,
                             std::string& out) const {
  const Coverage coverage = CoverageOf(option, rules_.origin);
  const int last_column = kHostColumns - 1 + rules_.origin;
  if (!coverage.place_on_screen) {
    out += where + "starts off the " + std::to_string(kHostColumns) + " x " +
           std::to_string(kHostRows) + " screen (x " + std::to_string(rules_.origin) + " to " +
           std::to_string(last_column) + ", y " + std::to_string(rules_.origin) + " to " +
           std::to_string(kHostRows - 1 + rules_.origin) + ")\n";
    return 1;
  }
  if (coverage.on_screen < coverage.length) {
    out += where + "its " + Counted(coverage.length, "character") + " run past x " +
           std::to_string(last_column) + ", off the screen\n";
    return 1;
  }
  // The place is counted from 0 whatever the origin. With origin 1, ten characters at X 71 start
  // in column 70, and 70 + 10 = 80 means that the last one stands at x 80.
  if (PlaceOf(option, rules_.origin).column + coverage.length == kHostColumns) {
    out += where + "its last character is at x " + std::to_string(last_column) +
           ", the last column, where many terminals wrap\n";
    return 1;
  }
  return 0;
}

int LayoutCheck::AppendCovered(const MenuOption& option, int32_t number, const std::string& where,
                               std::string& out) {
  // The cells the host writes: those of the text that fall on the screen,
  // as the preview draws them.
  const HostPlace place = PlaceOf(option, rules_.origin);
  // Has to come before the row is used as an index into screen_.
  if (place.row < 0 || place.row >= kHostRows) return 0;
  const int length = static_cast<int>(option.OptionText.Value().size());
  const int end = std::min(place.column + length, kHostColumns);
  auto& row = screen_[static_cast<size_t>(place.row)];
  // Each option this text covers, with the first and last column covered,
  // in the order the text meets them.
  struct Covered {
    Holder holder;
    int first;
    int last;
  };
  std::vector<Covered> covered;
  // Clipped to the row at both ends: ten characters from column 75 touch only cells 75 to 79.
  for (int column = std::max(place.column, 0); column < end; ++column) {
    Holder& cell = row[static_cast<size_t>(column)];
    if (cell.number != kNoOne) {
      const auto known = std::find_if(covered.begin(), covered.end(), [&](const Covered& entry) {
        return entry.holder.number == cell.number;
      });
      if (known == covered.end()) {
        covered.push_back({cell, column, column});
      } else {
        // Only the outer ends are kept, so a range may include cells of another option. Where
        // option 5 shows in columns 10 to 13 and 17 to 20 and option 6 between them, a text over
        // all of them reports 10 to 20 for option 5 and 14 to 16 for option 6.
        known->last = column;
      }
    }
    // The cell changes hands even when it was held, so a later text is reported against the option
    // that still shows there, not one already hidden.
    cell = {number, option.X, option.Y};
  }
  for (const Covered& entry : covered) {
    out += where + "its text covers option " + std::to_string(entry.holder.number) + " at " +
           Place(entry.holder.x, entry.holder.y) + " in " +
           Columns(entry.first, entry.last, rules_.origin) + "\n";
  }
  return static_cast<int>(covered.size());
}

int LayoutCheck::AppendSameKey(const MenuOption& option, int32_t number, const std::string& where,
                               std::string& out) {
  const std::span<const uint8_t> key = option.CmdKey.Value();
  // An option without a key runs nothing, whatever others do.
  if (key.empty()) return 0;
  std::string compared(key.begin(), key.end());
  if (!rules_.keys_case_sensitive) {
    for (char& byte : compared) byte = static_cast<char>(ToUpper(static_cast<uint8_t>(byte)));
  }
  std::string quoted = Quoted(key, rules_.codeset);
  // try_emplace leaves an existing entry alone, so a third option with the same key is reported
  // against the first, not the second. The quoted form is stored apart from the compared one: "ab"
  // and "AB" may match as "AB", yet each is quoted as it was written.
  const auto [first, added] =
      keys_.try_emplace(std::move(compared), KeyHolder{{number, option.X, option.Y}, quoted});
  if (added) return 0;
  const Holder& holder = first->second.holder;
  out += where + "command key " + quoted + ", the same as option " + std::to_string(holder.number) +
         "'s " + first->second.quoted + " at " + Place(holder.x, holder.y) + "\n";
  return 1;
}
