/*
 * Prints a menu's options one at a time as they are read, each listing built in the same reused
 * string; standard output is checked before the menu file is opened.
 */
#include "services/text/locale_codeset.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/option_listing.h"
#include "swlmenu/standard_output.h"

void ShowMenu(std::string_view menu_name, bool for_diff) {
  RequireStandardOutput();
  CheckFailure(kStandardOutputName);
  RecordFile file;
  OpenMenuToRead(file, menu_name);
  const LocaleCodeset codeset = OperatorCodeset();
  std::string listing;
  ForEachMenuOption(file, menu_name, [&](int32_t number, const MenuOption& option) {
    listing.clear();
    if (for_diff) {
      AppendOptionDiffListing(option, listing);
    } else {
      AppendOptionListing(option, number, codeset, listing);
    }
    WriteStandardOutput(listing);
    CheckFailure(kStandardOutputName);
  });
  // The last listings may still sit in stdio's buffer, so a full disk may show up only here.
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
}
