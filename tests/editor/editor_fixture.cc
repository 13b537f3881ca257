#include "editor_fixture.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/editor_state.h"
#include "editor/menu_file.h"
#include "support/console_testing.h"
#include "services/io_error.h"
#include "services/record_file.h"

void EditorTest::SetUp() {
  char buffer[PATH_MAX];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  previous_directory_ = buffer;
  std::string pattern = (std::filesystem::temp_directory_path() / "swledit-editor-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  ASSERT_EQ(chdir(directory_.c_str()), 0);
  TakeIoError();
}

void EditorTest::TearDown() {
  // Binding anew closes the file and gives up a claim on it.
  AssignFileName(MenuFile, "");
  MenuFile = RecordFile{};
  TakeIoError();
  ASSERT_EQ(chdir(previous_directory_.c_str()), 0);
  std::filesystem::remove_all(directory_);
}

void EditorTest::OpenMenu(const std::vector<MenuOption>& options, int position,
                          const std::string& keyboard) {
  std::ofstream out("NAME.SWL", std::ios::binary);
  for (const MenuOption& option : options) {
    std::array<uint8_t, kMenuOptionSize> bytes;
    EncodeMenuOption(option, bytes);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  out.close();
  FileName.Assign("NAME.SWL");
  AssignFileName(MenuFile, "NAME.SWL");
  OpenRecordFile(MenuFile, kMenuOptionSize);
  SeekRecord(MenuFile, position);
  ReadMenuOption(MenuFile, CurrentOption);
  SeekRecord(MenuFile, position);
  ASSERT_EQ(PendingIoError(), 0);
  OpenTestConsole(80, 25, keyboard);
}

std::vector<uint8_t> EditorTest::FileBytes(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MenuOption EditorTest::Option(int x, const std::string& text) {
  MenuOption option;
  option.X = static_cast<int16_t>(x);
  option.OptionText.Assign(text);
  return option;
}
