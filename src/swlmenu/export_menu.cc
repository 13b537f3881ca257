#include <vector>

#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_text_writer.h"
#include "swlmenu/standard_output.h"

void ExportMenu(std::string_view menu_name) {
  RecordFile file;
  OpenMenuToRead(file, menu_name);
  std::vector<MenuOption> options;
  ForEachMenuOption(file, menu_name,
                    [&](int32_t, const MenuOption& option) { options.push_back(option); });
  WriteStandardOutput(MenuTextOf(options));
  CheckFailure(kStandardOutputName);
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
}
