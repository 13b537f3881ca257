#include <cstddef>
#include <cstdint>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/io_error.h"
#include "services/record_copy.h"
#include "swlmenu/failure.h"
#include "swlmenu/input_text.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_text_reader.h"

namespace {

// The options as the records of a menu file, one after the other.
std::vector<uint8_t> EncodeRecords(const std::vector<MenuOption>& options) {
  std::vector<uint8_t> records(options.size() * kMenuOptionSize);
  for (size_t index = 0; index < options.size(); ++index) {
    EncodeMenuOption(options[index],
                     MenuOptionBytes(records.data() + index * kMenuOptionSize, kMenuOptionSize));
  }
  return records;
}

}  // namespace

void ImportMenu(std::string_view text_name, std::string_view menu_name) {
  RecordFile menu;
  BindMenuFile(menu, menu_name);
  const std::string text = ReadInputText(text_name);
  CheckFailure(InputName(text_name));
  const std::vector<MenuOption> options = ReadMenuText(text, InputName(text_name));
  CheckFailure(InputName(text_name));

  const std::vector<uint8_t> records = EncodeRecords(options);
  // The new records go to a file of their own beside the menu file, which
  // other programs meet only once it is complete, and which then takes the
  // menu file's name in one step, claimed before it has the name. Every
  // record in one write: a menu of any size goes in as fast as the disk
  // takes it.
  RecordFile replacement;
  OpenRecordFile(menu, kMenuOptionSize);
  // A missing file is the one failure taken here: it is made, and from its
  // first moment under the name it is complete.
  if (PendingIoError() == kIoFileNotFound) {
    TakeIoError();
    CreateNewRecordFileFor(replacement, menu, kMenuOptionSize);
    CheckFailure(menu_name);
    WriteRecord(replacement, records);
    CheckFailure(menu_name);
    PlaceNewRecordFile(replacement, menu);
    CheckFailure(menu_name);
    return;
  }
  CheckFailure(menu_name);
  // The editor's claim is respected: a file being edited is refused.
  ClaimRecordFile(menu);
  CheckFailure(menu_name);
  CreateReplacementRecordFile(replacement, menu);
  CheckFailure(menu_name);
  WriteRecord(replacement, records);
  CheckFailure(menu_name);
  CloseRecordFile(menu);
  CheckFailure(menu_name);
  ReplaceRecordFile(replacement, menu);
  CheckFailure(menu_name);
}
