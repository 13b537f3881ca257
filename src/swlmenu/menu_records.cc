/*
 * Rewrites or creates a menu file by filling a separate file and then giving it the menu's name. A
 * rewrite runs from OpenClaimedMenu through BeginMenuReplacement and the writing to
 * FinishMenuReplacement; a new menu is only bound, then goes through BeginNewMenu and
 * FinishNewMenu. CheckFailure follows each service call that can fail, so no step builds on a
 * failed one.
 */
#include "swlmenu/menu_records.h"

#include <cstddef>

#include "swlmenu/failure.h"
#include "swlmenu/menu_file_access.h"

std::vector<uint8_t> EncodeMenuRecords(const std::vector<MenuOption>& options) {
  std::vector<uint8_t> records(options.size() * kMenuOptionSize);
  for (size_t index = 0; index < options.size(); ++index) {
    // Each option is encoded into its own slot of the buffer: the one at index 2 starts at byte 2
    // * kMenuOptionSize. No options give an empty buffer.
    EncodeMenuOption(options[index],
                     MenuOptionBytes(records.data() + index * kMenuOptionSize, kMenuOptionSize));
  }
  return records;
}

void OpenClaimedMenu(RecordFile& menu, std::string_view menu_name) {
  BindMenuFile(menu, menu_name);
  OpenRecordFile(menu, kMenuOptionSize);
  CheckFailure(menu_name);
  ClaimRecordFile(menu);
  CheckFailure(menu_name);
}

std::vector<MenuOption> ReadWholeMenu(RecordFile& menu, std::string_view menu_name) {
  // Needed before the loop, which visits whole records only and would pass over a fragment at the
  // end without a word.
  RequireWholeRecords(menu);
  CheckFailure(menu_name);
  std::vector<MenuOption> options;
  ForEachMenuOption(menu, menu_name,
                    [&](int32_t, const MenuOption& option) { options.push_back(option); });
  return options;
}

void BeginMenuReplacement(RecordFile& menu, std::string_view menu_name,
                          RecordFileReplacement& replacement) {
  CreateReplacementRecordFile(replacement, menu);
  CheckFailure(menu_name);
}

void FinishMenuReplacement(RecordFile& menu, std::string_view menu_name,
                           RecordFileReplacement& replacement) {
  // The old file stays open until the new one is filled. A failure to close it stops here, before
  // the name changes hands.
  CloseRecordFile(menu);
  CheckFailure(menu_name);
  ReplaceRecordFile(replacement, menu);
  CheckFailure(menu_name);
}

void ReplaceMenuRecords(RecordFile& menu, std::string_view menu_name,
                        std::span<const uint8_t> records) {
  // Every record in one write: a menu of any size goes in as fast as the
  // disk takes it.
  RecordFileReplacement replacement;
  BeginMenuReplacement(menu, menu_name, replacement);
  WriteRecord(replacement.file, records);
  CheckFailure(menu_name);
  FinishMenuReplacement(menu, menu_name, replacement);
}

void BeginNewMenu(RecordFile& menu, std::string_view menu_name,
                  RecordFileReplacement& replacement) {
  CreateNewRecordFileFor(replacement, menu, kMenuOptionSize);
  CheckFailure(menu_name);
}

void FinishNewMenu(RecordFile& menu, std::string_view menu_name,
                   RecordFileReplacement& replacement) {
  // Nothing is closed first, unlike in FinishMenuReplacement, because there is no old file behind
  // the name.
  PlaceNewRecordFile(replacement, menu);
  CheckFailure(menu_name);
}

// Doesn't bind the name itself: the caller must have done so with BindMenuFile, and menu_name
// serves only the messages.
void MakeMenuFile(RecordFile& menu, std::string_view menu_name, std::span<const uint8_t> records) {
  RecordFileReplacement replacement;
  BeginNewMenu(menu, menu_name, replacement);
  WriteRecord(replacement.file, records);
  CheckFailure(menu_name);
  FinishNewMenu(menu, menu_name, replacement);
}
