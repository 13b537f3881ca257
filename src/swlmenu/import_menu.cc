#include <cstdint>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/io_error.h"
#include "swlmenu/failure.h"
#include "swlmenu/input_text.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_records.h"
#include "swlmenu/menu_text_reader.h"

void ImportMenu(std::string_view text_name, std::string_view menu_name) {
  RecordFile menu;
  BindMenuFile(menu, menu_name);
  std::string text = ReadInputText(text_name);
  CheckFailure(InputName(text_name));
  std::vector<MenuOption> options = ReadMenuText(text, InputName(text_name));
  CheckFailure(InputName(text_name));
  // The text and the options go as soon as they are read: memory holds at
  // most the text and the options, or the options and the records.
  std::string().swap(text);
  const std::vector<uint8_t> records = EncodeMenuRecords(options);
  std::vector<MenuOption>().swap(options);
  OpenRecordFile(menu, kMenuOptionSize);
  // A missing file is the one failure taken here: it is made, and from its
  // first moment under the name it is complete.
  if (PendingIoError() == kIoFileNotFound) {
    TakeIoError();
    MakeMenuFile(menu, menu_name, records);
    return;
  }
  CheckFailure(menu_name);
  // The editor's claim is respected: a file being edited is refused.
  ClaimRecordFile(menu);
  CheckFailure(menu_name);
  ReplaceMenuRecords(menu, menu_name, records);
}
