// A menu file's records made anew, as import, edit, set and new make them:
// the file claimed as the editor claims it, and its new records put under
// its name in one step, so other programs meet either the old menu, whole,
// or the new one. Each step stops swlmenu on a failure (CheckFailure).
#ifndef SWLEDIT_SWLMENU_MENU_RECORDS_H_
#define SWLEDIT_SWLMENU_MENU_RECORDS_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/record_files/record_copy.h"
#include "services/record_files/record_file.h"

// The options as the records of a menu file, one after the other.
std::vector<uint8_t> EncodeMenuRecords(const std::vector<MenuOption>& options);

// Binds `menu` to `menu_name`, opens the existing file for reading and
// writing and claims it as the editor does: a file that an editor (or
// another swlmenu) has open is refused. The claim lasts until `menu` is
// replaced or swlmenu ends.
void OpenClaimedMenu(RecordFile& menu, std::string_view menu_name);

// The options of the claimed, open `menu`, every record read whole; a file
// that ends inside a record is refused (code 100), as a replacement would
// drop what it holds there.
std::vector<MenuOption> ReadWholeMenu(RecordFile& menu, std::string_view menu_name);

// Gives the claimed, open `menu` exactly `records`: a new file beside it,
// flushed, with every right the old one had, takes its name in one step
// (services/record_files/record_copy.h), the claim held throughout.
void ReplaceMenuRecords(RecordFile& menu, std::string_view menu_name,
                        std::span<const uint8_t> records);

// The same in two steps, for records written as they are made: Begin makes
// `replacement`, its file empty, open at position 0, for the claimed, open
// `menu`; Finish, once that file holds the records, puts it in place.
void BeginMenuReplacement(RecordFile& menu, std::string_view menu_name,
                          RecordFileReplacement& replacement);
void FinishMenuReplacement(RecordFile& menu, std::string_view menu_name,
                           RecordFileReplacement& replacement);

// Makes the menu file that `menu` is bound to, which must not exist yet
// (a taken name, a dangling link among them, is refused, code 5), holding
// `records`: the new file, complete, flushed and claimed, takes the name in
// one step, only while the name is still free.
void MakeMenuFile(RecordFile& menu, std::string_view menu_name, std::span<const uint8_t> records);

// The same in two steps, as BeginMenuReplacement and FinishMenuReplacement.
void BeginNewMenu(RecordFile& menu, std::string_view menu_name, RecordFileReplacement& replacement);
void FinishNewMenu(RecordFile& menu, std::string_view menu_name,
                   RecordFileReplacement& replacement);

#endif  // SWLEDIT_SWLMENU_MENU_RECORDS_H_
