/*
 * Writes a menu file to standard output as text, passing it on in chunks so that memory need not
 * hold it whole.
 */
#include <string>

#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_text_writer.h"
#include "swlmenu/standard_output.h"

void ExportMenu(std::string_view menu_name) {
  RequireStandardOutput();
  CheckFailure(kStandardOutputName);
  RecordFile file;
  OpenMenuToRead(file, menu_name);
  std::string text;
  AppendMenuTextStart(text);
  int32_t count = 0;
  ForEachMenuOption(file, menu_name, [&](int32_t number, const MenuOption& option) {
    AppendMenuTextOption(option, number, text);
    // The end of the text needs the count, which stays 0 for a menu without records.
    count = number + 1;
    if (text.size() >= kOutputChunk) WriteOutAndClear(text);
  });
  AppendMenuTextEnd(count, text);
  WriteOutAndClear(text);
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
}
