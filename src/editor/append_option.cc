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
inline constexpr char kSavedButUnread[] =
    "the new option is saved; record 0 could not be read again";

// Each helper checks at its caller's `site`: every prompt and every field is
// a step of its own.
void Write(const char* text, CheckSite site) {
  WriteText(text);
  CheckIoError(site);
}

void WriteEmptyLine(CheckSite site) {
  EndLine();
  CheckIoError(site);
}

// Reads a typed line into `field`, cut to its capacity.
template <int Capacity>
void ReadText(BoundedString<Capacity>& field, CheckSite site) {
  std::array<uint8_t, Capacity> typed;
  const int length = ReadLineText(typed);
  CheckIoError(site);
  field.Assign(std::span(typed.data(), length));
}

// Numbers are stored in the width of their field, keeping the low bits.
int16_t ReadInt16(CheckSite site) {
  const int32_t value = ReadLineNumber();
  CheckIoError(site);
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

uint8_t ReadUint8(CheckSite site) {
  const int32_t value = ReadLineNumber();
  CheckIoError(site);
  return static_cast<uint8_t>(value);
}

// The fields go straight into CurrentOption, over the option that was shown.
void AskForOption(int32_t number) {
  Write("This Is Glintrow Option #", CheckSite::kInsertHeading);
  WriteNumber(number);
  CheckIoError(CheckSite::kInsertHeadingNumber);
  WriteEmptyLine(CheckSite::kInsertHeadingLineEnd);
  WriteEmptyLine(CheckSite::kInsertEmptyLineUnderHeading);
  Write("You want the option to say \"", CheckSite::kInsertTextPrompt);
  ReadText(CurrentOption.OptionText, CheckSite::kInsertTextRead);
  WriteEmptyLine(CheckSite::kInsertTextLineEnd);
  Write("This Should Appear at X Coordinate : ", CheckSite::kInsertXPrompt);
  CurrentOption.X = ReadInt16(CheckSite::kInsertXRead);
  Write("This Should Appear at Y Coordinate : ", CheckSite::kInsertYPrompt);
  CurrentOption.Y = ReadInt16(CheckSite::kInsertYRead);
  WriteEmptyLine(CheckSite::kInsertEmptyLineUnderY);
  Write("When Active, This Option should have a color of (1234567890) : ",
        CheckSite::kInsertActiveColorPrompt);
  CurrentOption.ActiveColor = ReadUint8(CheckSite::kInsertActiveColorRead);
  Write("When Inactive, This Option should have a color of (1234567890) : ",
        CheckSite::kInsertInactiveColorPrompt);
  CurrentOption.InactiveColor = ReadUint8(CheckSite::kInsertInactiveColorRead);
  WriteEmptyLine(CheckSite::kInsertEmptyLineUnderColors);
  Write("The CMDKEY to Use if this option is selected : ", CheckSite::kInsertCmdKeyPrompt);
  ReadText(CurrentOption.CmdKey, CheckSite::kInsertCmdKeyRead);
  WriteCheckedLine("The MString :", CheckSite::kInsertMStringPrompt);
  ReadText(CurrentOption.MString, CheckSite::kInsertMStringRead);
}

// The reopen finds the file under the name in the menu's directory; where
// another program has put another file there, or another directory in its
// stead, the append stops before the dialogue.
void ReopenMenuFile() {
  CloseRecordFile(MenuFile);
  CheckIoError(CheckSite::kInsertClose);
  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoError(CheckSite::kInsertReopen);
  RequireFileUnderName(MenuFile);
  CheckIoError(CheckSite::kInsertUnderName);
}

}  // namespace

void AppendOption() {
  ReopenMenuFile();
  const int32_t count = RecordCount(MenuFile);
  CheckIoError(CheckSite::kInsertCount);
  // Just past the last whole record: over a trailing fragment, if any.
  SeekRecord(MenuFile, count);
  CheckIoError(CheckSite::kInsertSeekToEnd);

  ClearScreen();
  SetTextColor(kDialogueColor);
  const int32_t number = RecordCount(MenuFile);
  CheckIoError(CheckSite::kInsertNumberCount);
  AskForOption(number);

  // The display's "Command #" is the position, now the new record's number.
  ClearScreen();
  ShowCurrentOption();
  WriteEmptyLine(CheckSite::kInsertEmptyLineUnderDisplay);
  WriteCheckedLine("Is This correct? [Y] :", CheckSite::kInsertQuestion);
  // A key without a character gives 0 here, which saves; its scan code then
  // reaches the command loop as the next key.
  const uint8_t answer = ToUpper(ReadKeystroke());
  if (answer != 'N') {
    // The name is looked at again after the dialogue, which may have taken
    // any time: the option goes only into the file the operator saw.
    RequireFileUnderName(MenuFile);
    CheckIoError(CheckSite::kInsertUnderNameBeforeWrite);
    WriteMenuOption(MenuFile, CurrentOption);
    CheckIoError(CheckSite::kInsertWrite);
    // On the disk before it is reported saved: a failure from here on is
    // told with what the file holds.
    FlushRecordFile(MenuFile);
    CheckIoErrorAfterChange("the new option is in the file, but may not be on the disk",
                            CheckSite::kInsertFlush);
    WriteCheckedLine("New Option Saved!", CheckSite::kInsertSavedLine);
    // Opening the open file closes it first.
    OpenRecordFile(MenuFile, kMenuOptionSize);
    CheckIoErrorAfterChange("the new option is saved; the file could not be opened again",
                            CheckSite::kInsertReopenAfterWrite);
    Pause(kSavedPauseMilliseconds);
  }

  // Saved or not, record 0 is the current option again.
  ReadCurrentOption(0, CheckSite::kInsertRecordZeroRead, answer != 'N' ? kSavedButUnread : nullptr);
}
