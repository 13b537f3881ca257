#include "editor/append_option.h"

#include <array>
#include <cstdint>

#include "editor/checked_change.h"
#include "editor/checked_line.h"
#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "editor/read_current_option.h"
#include "editor/show_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"

namespace {

inline constexpr int kDialogueColor = 9;  // Light blue.
inline constexpr uint16_t kSavedPauseMilliseconds = 700;
inline constexpr char kSavedButUnread[] = "the new option is saved; record 0 could not be read again";

// Each helper's check reports the place of its caller: every prompt and
// every field is a check site of its own.
void Write(const char* text, CheckPlace place = CheckHere()) {
  WriteText(text);
  CheckIoError(place);
}

void WriteEmptyLine(CheckPlace place = CheckHere()) {
  EndLine();
  CheckIoError(place);
}


// Reads a typed line into `field`, cut to its capacity.
template <int Capacity>
void ReadText(BoundedString<Capacity>& field, CheckPlace place = CheckHere()) {
  std::array<uint8_t, Capacity> typed;
  const int length = ReadLineText(typed);
  CheckIoError(place);
  field.Assign(std::span(typed.data(), length));
}

// Numbers are stored in the width of their field, keeping the low bits.
int16_t ReadInt16(CheckPlace place = CheckHere()) {
  const int32_t value = ReadLineNumber();
  CheckIoError(place);
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

uint8_t ReadUint8(CheckPlace place = CheckHere()) {
  const int32_t value = ReadLineNumber();
  CheckIoError(place);
  return static_cast<uint8_t>(value);
}

// The fields go straight into CurrentOption, over the option that was shown.
void AskForOption(int32_t number) {
  Write("This Is Glintrow Option #");
  WriteNumber(number);
  CheckIoError();
  WriteEmptyLine();
  WriteEmptyLine();
  Write("You want the option to say \"");
  ReadText(CurrentOption.OptionText);
  WriteEmptyLine();
  Write("This Should Appear at X Coordinate : ");
  CurrentOption.X = ReadInt16();
  Write("This Should Appear at Y Coordinate : ");
  CurrentOption.Y = ReadInt16();
  WriteEmptyLine();
  Write("When Active, This Option should have a color of (1234567890) : ");
  CurrentOption.ActiveColor = ReadUint8();
  Write("When Inactive, This Option should have a color of (1234567890) : ");
  CurrentOption.InactiveColor = ReadUint8();
  WriteEmptyLine();
  Write("The CMDKEY to Use if this option is selected : ");
  ReadText(CurrentOption.CmdKey);
  WriteCheckedLine("The MString :");
  ReadText(CurrentOption.MString);
}

// The reopen finds the file under the name in the menu's directory; where
// another program has put another file there, or another directory in its
// stead, the append stops before the dialogue.
void ReopenMenuFile() {
  CloseRecordFile(MenuFile);
  CheckIoError();
  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoError();
  RequireFileUnderName(MenuFile);
  CheckIoError();
}

}  // namespace

void AppendOption() {
  ReopenMenuFile();
  const int32_t count = RecordCount(MenuFile);
  CheckIoError();
  // Just past the last whole record: over a trailing fragment, if any.
  SeekRecord(MenuFile, count);
  CheckIoError();

  ClearScreen();
  SetTextColor(kDialogueColor);
  const int32_t number = RecordCount(MenuFile);
  CheckIoError();
  AskForOption(number);

  // The display's "Command #" is the position, now the new record's number.
  ClearScreen();
  ShowCurrentOption();
  WriteEmptyLine();
  WriteCheckedLine("Is This correct? [Y] :");
  // A key without a character gives 0 here, which saves; its scan code then
  // reaches the command loop as the next key.
  const uint8_t answer = ToUpper(ReadKeystroke());
  if (answer != 'N') {
    // The name is looked at again after the dialogue, which may have taken
    // any time: the option goes only into the file the operator saw.
    RequireFileUnderName(MenuFile);
    CheckIoError();
    WriteMenuOption(MenuFile, CurrentOption);
    CheckIoError();
    // On the disk before it is reported saved: a failure from here on is
    // told with what the file holds.
    FlushRecordFile(MenuFile);
    CheckIoErrorAfterChange("the new option is in the file, but may not be on the disk");
    WriteCheckedLine("New Option Saved!");
    // Opening the open file closes it first.
    OpenRecordFile(MenuFile, kMenuOptionSize);
    CheckIoErrorAfterChange("the new option is saved; the file could not be opened again");
    Pause(kSavedPauseMilliseconds);
  }

  // Saved or not, record 0 is the current option again.
  ReadCurrentOption(0, answer != 'N' ? kSavedButUnread : nullptr);
}
