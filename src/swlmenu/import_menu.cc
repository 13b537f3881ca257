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

// Opens the menu file, or makes it empty where no file of that name exists:
// O_EXCL, so that a file that appears meanwhile is never emptied. Claimed
// either way, as the editor claims the file it opens.
void OpenOrMakeMenuFile(RecordFile& menu, std::string_view menu_name) {
  OpenRecordFile(menu, kMenuOptionSize);
  // A missing file is the one failure that is not a stop: it is made.
  const bool missing = PendingIoError() == kIoFileNotFound;
  if (missing) {
    TakeIoError();
    CreateNewRecordFile(menu, kMenuOptionSize);
  }
  CheckFailure(menu_name);
  ClaimRecordFile(menu);
  CheckFailure(menu_name);
  // Only a file this run made and holds is removed by a failure.
  if (missing) {
    RemoveAtFailure(menu);
    CheckFailure(menu_name);
  }
}

}  // namespace

void ImportMenu(std::string_view text_name, std::string_view menu_name) {
  RecordFile menu;
  BindMenuFile(menu, menu_name);
  const std::string text = ReadInputText(text_name);
  CheckFailure(InputName(text_name));
  const std::vector<MenuOption> options = ReadMenuText(text, InputName(text_name));
  CheckFailure(InputName(text_name));

  OpenOrMakeMenuFile(menu, menu_name);
  // The new records go to a file of their own beside the menu file, which
  // no other program meets before it is complete, and which then takes the
  // menu file's name in one step, the claim with it.
  RecordFile replacement;
  CreateReplacementRecordFile(replacement, menu);
  CheckFailure(menu_name);
  // Every record in one write: a menu of any size goes in as fast as the
  // disk takes it.
  std::vector<uint8_t> records(options.size() * kMenuOptionSize);
  for (size_t index = 0; index < options.size(); ++index) {
    EncodeMenuOption(options[index],
                     MenuOptionBytes(records.data() + index * kMenuOptionSize, kMenuOptionSize));
  }
  WriteRecord(replacement, records);
  CheckFailure(menu_name);
  CloseRecordFile(menu);
  CheckFailure(menu_name);
  ReplaceRecordFile(replacement, menu);
  CheckFailure(menu_name);
}
