#include "editor/editor_main.h"

#include <algorithm>
#include <array>
#include <span>

#include "editor/append_option.h"
#include "editor/checked_line.h"
#include "editor/delete_current_option.h"
#include "editor/editor_state.h"
#include "editor/file_system_name.h"
#include "editor/menu_file.h"
#include "editor/move_options.h"
#include "editor/show_command_list.h"
#include "editor/show_current_option.h"
#include "menu_data/menu_option.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/failure/program_end.h"
#include "services/record_files/record_copy.h"
#include "services/record_files/record_file.h"

namespace {

inline constexpr int kTitleColor = 15;   // White.
inline constexpr int kBannerColor = 14;  // Yellow.
inline constexpr int kPromptColor = 4;   // Red.
inline constexpr uint16_t kOpeningPauseMilliseconds = 500;

void ShowBanner() {
  ClearScreen();
  SetTextColor(kTitleColor);
  WriteCheckedLine(
      "Glintrow Menu Selection Program (we suggest running from your GFiles directory)",
      CheckSite::kStartUpTitleLine);
  SetTextColor(kBannerColor);
  WriteCheckedLine("Editor of .SWL menu files: insert, delete and step through options",
                   CheckSite::kStartUpSecondBannerLine);
  EndLine();
  CheckIoError(CheckSite::kStartUpFirstEmptyLine);
  EndLine();
  CheckIoError(CheckSite::kStartUpSecondEmptyLine);
}

// The typed name (its first 12 characters) with ".SWL" appended, cut to 12.
void AskForFileName() {
  SetTextColor(kPromptColor);
  WriteText("Filename to load [8 characters max] : ");
  CheckIoError(CheckSite::kStartUpNamePrompt);
  std::array<uint8_t, FileName.kCapacity> typed;
  const int length = ReadLineText(typed);
  CheckIoError(CheckSite::kStartUpNameRead);
  std::array<uint8_t, FileName.kCapacity + 4> name;
  std::copy_n(typed.begin(), length, name.begin());
  std::copy_n(".SWL", 4, name.begin() + length);
  FileName.Assign(std::span(name.data(), length + 4));
}

// The new-file path: the file is made with the default option as its only
// record, as a file without a name, flushed and claimed, and only then linked
// in under the name, which must still be free. So no program ever meets it
// empty or half written, whatever stops the editor, and another editor that
// opens it meets the claim. Where the name is taken (by a file that could not
// be opened), that file is left as it was and the stop follows.
void CreateMenuFile() {
  EndLine();
  CheckIoError(CheckSite::kStartUpNotFoundNameLineEnd);
  WriteCheckedLine("File Not Found.  Opening New Glintrow Menu File.",
                   CheckSite::kStartUpNotFoundLine);
  RecordFileReplacement new_file;
  CreateNewRecordFileFor(new_file, MenuFile, kMenuOptionSize);
  CheckIoError(CheckSite::kStartUpNewFileMade);
  CurrentOption = DefaultMenuOption();
  WriteMenuOption(new_file.file, CurrentOption);
  CheckIoError(CheckSite::kStartUpNewFileRecordWrite);
  PlaceNewRecordFile(new_file, MenuFile);
  CheckIoError(CheckSite::kStartUpNewFileNamed);
  OpenRecordFile(MenuFile, kMenuOptionSize);
  CheckIoError(CheckSite::kStartUpNewFileOpen);
  RequireFileUnderName(MenuFile);
  CheckIoError(CheckSite::kStartUpNewFileUnderName);
  ReadMenuOption(MenuFile, CurrentOption);
  CheckIoError(CheckSite::kStartUpNewFileRecordRead);
  SeekRecord(MenuFile, 0);
  CheckIoError(CheckSite::kStartUpNewFileSeekBack);
}

// The file is claimed first, so that a second editor on it stops before it
// shows anything of the file.
void OpenExistingMenuFile() {
  ClaimRecordFile(MenuFile);
  CheckIoError(CheckSite::kStartUpClaim);
  // What a killed run of either program left beside the menu goes first.
  RemoveStaleScratchFiles(MenuFile);
  EndLine();
  CheckIoError(CheckSite::kStartUpFoundNameLineEnd);
  WriteCheckedLine("File Found! Opening...", CheckSite::kStartUpFoundLine);
  ReadMenuOption(MenuFile, CurrentOption);
  CheckIoError(CheckSite::kStartUpFoundRecordRead);
  SeekRecord(MenuFile, 0);
  CheckIoError(CheckSite::kStartUpFoundSeekBack);
}

void StartUp() {
  ShowBanner();
  AskForFileName();
  FileSystemNameBuffer name_buffer;
  AssignFileName(MenuFile, FileSystemName(FileName, ConsoleCodeset(), name_buffer));
  OpenRecordFile(MenuFile, kMenuOptionSize);
  // The one open whose failure is taken here: whatever its cause, it chooses
  // creating over opening.
  if (TakeIoError() != 0) {
    CreateMenuFile();
  } else {
    OpenExistingMenuFile();
  }
  Pause(kOpeningPauseMilliseconds);
  ClearScreen();
}

// Any key without a command of its own only redraws: the next turn clears
// the screen and shows the option again.
void RunCommand(uint8_t key) {
  switch (key) {
    case 'I': AppendOption(); break;
    case 'D': DeleteCurrentOption(); break;
    case ']': NextOption(); break;
    case '[': PreviousOption(); break;
    default: break;
  }
}

void CommandLoop() {
  LastKey = ' ';
  while (LastKey != 'Q') {
    ClearScreen();
    ShowCurrentOption();
    ShowCommandList();
    LastKey = ToUpper(ReadKeystroke());
    RunCommand(LastKey);
  }
}

// The closing line stands under "(Q)uit" on the screen as it is, in the
// command list's colour.
void CloseDown() {
  CloseRecordFile(MenuFile);
  CheckIoError(CheckSite::kQuitClose);
  WriteText("File Closed.   Saved under ");
  CheckIoError(CheckSite::kQuitClosingText);
  WriteChar('"');
  CheckIoError(CheckSite::kQuitQuoteBeforeName);
  WriteText(FileName.Value());
  CheckIoError(CheckSite::kQuitName);
  WriteChar('"');
  CheckIoError(CheckSite::kQuitQuoteAfterName);
  WriteChar('.');
  CheckIoError(CheckSite::kQuitFullStop);
  EndLine();
  CheckIoError(CheckSite::kQuitLineEnd);
}

}  // namespace

void RunEditor() {
  StartUp();
  CommandLoop();
  CloseDown();
}

void EditorMain() {
  OpenConsole();
  RunEditor();
  EndProgram(0);
}
