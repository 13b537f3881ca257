#include "editor/show_current_option.h"

#include "editor/editor_state.h"
#include "services/console.h"
#include "services/io_error.h"
#include "services/record_file.h"

namespace {

inline constexpr int kDisplayColor = 11;  // Light cyan.

// Each helper's checks report the place of its caller: every line of the
// display is a check site of its own.

// A label, then a value between double-quote characters. Written as its used
// characters exactly: the console wraps what runs past the screen.
void WriteQuotedLine(const char* label, std::span<const uint8_t> value,
                     CheckPlace place = CheckHere()) {
  WriteText(label);
  CheckIoError(place);
  WriteChar('"');
  CheckIoError(place);
  WriteText(value);
  CheckIoError(place);
  WriteChar('"');
  CheckIoError(place);
  EndLine();
  CheckIoError(place);
}

void WriteNumberLine(const char* label, int32_t value, CheckPlace place = CheckHere()) {
  WriteText(label);
  CheckIoError(place);
  WriteNumber(value);
  CheckIoError(place);
  EndLine();
  CheckIoError(place);
}

void WriteEmptyLine(CheckPlace place = CheckHere()) {
  EndLine();
  CheckIoError(place);
}

}  // namespace

void ShowCurrentOption() {
  SetTextColor(kDisplayColor);
  const int32_t position = RecordPosition(MenuFile);
  CheckIoError();
  WriteNumberLine("Command #", position);
  WriteEmptyLine();
  WriteNumberLine("X - ", CurrentOption.X);
  WriteNumberLine("Y - ", CurrentOption.Y);
  WriteEmptyLine();
  WriteNumberLine("Active   Color : ", CurrentOption.ActiveColor);
  WriteNumberLine("INActive Color : ", CurrentOption.InactiveColor);
  WriteEmptyLine();
  // Not the record's order: the command key first, the option's text last.
  WriteQuotedLine("CMDKEY to Execute if Selected : ", CurrentOption.CmdKey.Value());
  WriteQuotedLine("MString (optional)            : ", CurrentOption.MString.Value());
  WriteQuotedLine("Option says...                : ", CurrentOption.OptionText.Value());
  WriteEmptyLine();
}
