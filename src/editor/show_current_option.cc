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
    case OptionDisplayLine::Kind::kEmpty: break;
    case OptionDisplayLine::Kind::kNumber:
      WriteText(line.label);
      CheckIoError(CheckSite::kDisplayNumberLabel);
      WriteNumber(line.number);
      CheckIoError(CheckSite::kDisplayNumber);
      break;
    case OptionDisplayLine::Kind::kQuoted:
      WriteText(line.label);
      CheckIoError(CheckSite::kDisplayTextLabel);
      WriteChar('"');
      CheckIoError(CheckSite::kDisplayOpeningQuote);
      WriteText(line.text);
      CheckIoError(CheckSite::kDisplayText);
      WriteChar('"');
      CheckIoError(CheckSite::kDisplayClosingQuote);
      break;
  }
  EndLine();
  CheckIoError(CheckSite::kDisplayLineEnd);
}

}  // namespace

void ShowCurrentOption() {
  SetTextColor(kDisplayColor);
  const int32_t position = RecordPosition(MenuFile);
  CheckIoError(CheckSite::kDisplayPosition);
  for (const OptionDisplayLine& line : OptionDisplayLines(CurrentOption, position)) {
    WriteDisplayLine(line);
  }
}
