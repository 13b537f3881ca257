// The commands of swlmenu. Each returns when it is done; a failure ends
// swlmenu through CheckFailure with a line on standard error.
#ifndef SWLEDIT_SWLMENU_MENU_COMMANDS_H_
#define SWLEDIT_SWLMENU_MENU_COMMANDS_H_

#include <span>
#include <string_view>

#include "swlmenu/layout_check.h"
#include "swlmenu/preview_arguments.h"

// `show`: the listing of every whole record of the menu file on standard
// output (swlmenu/option_listing.h), in the operator's locale's codeset, or
// `for_diff`, the listing for git diff, the same in every locale.
void ShowMenu(std::string_view menu_name, bool for_diff);

// `export`: the menu text of every whole record (swlmenu/menu_text.h) on
// standard output.
void ExportMenu(std::string_view menu_name);

// `import`: makes the menu file hold exactly the options of the menu text
// `text_name` ("-" for standard input). The text is read whole first, so a
// text that is not a menu leaves the file untouched. The file is claimed as
// the editor claims it (a file that an editor has open is refused), and its
// records are replaced as the editor's delete replaces them: a new file
// beside it, flushed, renamed over it in one step, with every right it had
// (services/record_files/file_rights.h), through any symbolic links. A file that does not exist is
// made the same way: the new file, complete, flushed and claimed, takes the name in one step, only
// while the name is still free.
void ImportMenu(std::string_view text_name, std::string_view menu_name);

struct CheckOptions {
  LayoutRules rules;
  bool quiet = false;  // Nothing printed; the status alone tells.
};

// `check`: a line on standard output for each thing in the menu file that
// only another program writes (a length above its field's capacity, nonzero
// bytes after a string, a fragment after the last whole record, a file of
// no whole record), and for each fault of its layout (swlmenu/layout_check.h),
// record by record. Where there is any, ends swlmenu with kExitFindings,
// with a line on standard error that counts them unless quiet.
void CheckMenu(std::string_view menu_name, const CheckOptions& options);

// `preview`: the menu as the host draws it (swlmenu/menu_screen.h), with
// one option active: on the terminal where standard output is one, moving
// the active option at the keyboard (swlmenu/preview_console.h), else or as
// asked an SVG image or an HTML page on standard output
// (swlmenu/menu_picture.h), as `request` asks. The file is only read,
// unclaimed, so a menu that an editor has open shows as well.
void PreviewMenu(const PreviewRequest& request);

// `new`: makes the menu file `menu_name`, which must not exist, holding the
// default option alone, the way import makes a file (swlmenu/menu_records.h).
void NewMenu(std::string_view menu_name);

// `set FILE.SWL N FIELD=VALUE...` (`words`, at least three): gives the fields named (as menu text
// names them) of option N the values, in one replacement of the claimed
// file. A string is the value's characters, read as menu text reads them; a
// number a decimal whole number. Each value is checked as import checks it,
// with the same reasons; a refused one changes nothing.
void SetMenu(std::span<const std::string_view> words);

// `edit`: the menu as menu text in the user's editor, checked as import
// checks it, then put in place in one step as import puts it; see swlmenu(1).
void EditMenu(std::string_view menu_name);

#endif  // SWLEDIT_SWLMENU_MENU_COMMANDS_H_
