#include "editor/show_current_option.h"

#include "editor/editor_state.h"
#include "menu_data/option_display.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"

namespace {

inline constexpr int kDisplayColor = 11;  // Light cyan.

// One line of the display, every write followed by its check. A string is
// written as its used characters exactly: the console wraps what runs past
// the screen.
void WriteDisplayLine(const OptionDisplayLine& line) {
  switch (line.kind) {
    case OptionDisplayLine::Kind::kEmpty:
      break;
    case OptionDisplayLine::Kind::kNumber:
      WriteText(line.label);
      CheckIoError();
      WriteNumber(line.number);
      CheckIoError();
      break;
    case OptionDisplayLine::Kind::kQuoted:
      WriteText(line.label);
      CheckIoError();
      WriteChar('"');
      CheckIoError();
      WriteText(line.text);
      CheckIoError();
      WriteChar('"');
      CheckIoError();
      break;
  }
  EndLine();
  CheckIoError();
}

}  // namespace

void ShowCurrentOption() {
  SetTextColor(kDisplayColor);
  const int32_t position = RecordPosition(MenuFile);
  CheckIoError();
  for (const OptionDisplayLine& line : OptionDisplayLines(CurrentOption, position)) {
    WriteDisplayLine(line);
  }
}
