// A menu record from a hostile file, shown by the display on the test
// console: the bytes the renderer sends hold only its own sequences and
// well-formed glyphs, and bring the terminal to show the screen model.
//
// Bytes: the 326 of the record (zeros where the input is shorter), then
// optionally the screen's columns and rows, the record number (4 bytes,
// little-endian), and a size the window takes before the record is shown a
// second time.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/editor_state.h"
#include "editor/show_current_option.h"
#include "fuzz_check.h"
#include "menu_data/menu_option.h"
#include "rendered_terminal.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file.h"
#include "support/console_testing.h"

namespace {

constexpr size_t kColumnsByte = kMenuOptionSize;
constexpr size_t kRowsByte = kColumnsByte + 1;
constexpr size_t kRecordNumberBytes = kRowsByte + 1;
constexpr size_t kResizeColumnsByte = kRecordNumberBytes + 4;
constexpr size_t kResizeRowsByte = kResizeColumnsByte + 1;

// The display heads the record with MenuFile's record position, so MenuFile
// must be open: an empty file, once for the whole run. Its name goes at once;
// the open descriptor is all the display needs.
void OpenMenuFileOnce() {
  [[maybe_unused]] static const bool opened = [] {
    std::string name = (std::filesystem::temp_directory_path() / "swledit-fuzz-XXXXXX").string();
    FuzzCheck(name.size() <= static_cast<size_t>(kMaxFileNameLength), "the temporary name fits");
    const int descriptor = mkstemp(name.data());
    FuzzCheck(descriptor >= 0, "a temporary menu file can be made");
    close(descriptor);
    AssignFileName(MenuFile, name);
    OpenRecordFile(MenuFile, kMenuOptionSize);
    FuzzCheck(PendingIoError() == 0, "the temporary menu file opens");
    unlink(name.c_str());
    return true;
  }();
}

// Shows CurrentOption, presents, and holds the terminal against the model.
void ShowAndCheck(RenderedTerminal& terminal) {
  ShowCurrentOption();
  Pause(0);  // A pause brings the terminal up to date without a key.
  terminal.Take(TakeTestTerminalOutput());
  terminal.CheckShows(ConsoleScreen());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenMenuFileOnce();
  const auto byte = [data, size](size_t index, uint8_t absent) {
    return index < size ? data[index] : absent;
  };
  std::array<uint8_t, kMenuOptionSize> record{};
  std::copy_n(data, std::min(size, record.size()), record.begin());
  const int columns = 1 + byte(kColumnsByte, 79) % 132;
  const int rows = 1 + byte(kRowsByte, 24) % 60;
  uint32_t number_bits = 0;
  for (size_t i = 0; i < 4; ++i)
    number_bits |= uint32_t{byte(kRecordNumberBytes + i, 0)} << (8 * i);
  const auto number = static_cast<int32_t>(number_bits);

  OpenTestConsole(columns, rows, "");
  SeekRecord(MenuFile, number);
  FuzzCheck(PendingIoError() == 0, "the open menu file goes to any record number");
  const MenuOption option = DecodeMenuOption(record);
  CurrentOption = option;
  RenderedTerminal terminal(columns, rows);
  ShowAndCheck(terminal);
  if (size > kResizeRowsByte) {
    const int new_columns = 1 + byte(kResizeColumnsByte, 0) % 132;
    const int new_rows = 1 + byte(kResizeRowsByte, 0) % 60;
    ResizeTestTerminal(new_columns, new_rows);
    terminal.Resize(new_columns, new_rows);
  }
  // Shown again below the first: the screen scrolls, the renderer diffs.
  ShowAndCheck(terminal);
  FuzzCheck(CurrentOption == option, "the display leaves CurrentOption alone");
  FuzzCheck(RecordPosition(MenuFile) == number, "the display leaves the file's position alone");
  return 0;
}
