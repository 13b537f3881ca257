// The editor's whole dialogue in process, on the test console: the banner
// and the file-name prompt, the name rules, the two ways a menu file is
// opened, the stops before the command loop, and the closing line after "Q".
#include "editor/editor_main.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "services/console/console.h"
#include "services/failure/io_error.h"
#include "support/console_testing.h"
#include "support/editor_texts.h"
#include "support/file_helpers.h"
#include "support/menu_fixture.h"
#include "support/terminal_colors.h"
#include "support/terminal_screen.h"
#include "support/text_helpers.h"

namespace {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kMessageRow = 6;
// The row of the closing line: under "(Q)uit", the last of the command list.
inline constexpr int kClosingRow = 17;

// Two records that differ in every field, the first shown at start.
// clang-format off
const std::vector<FixtureRecord> kTwoRecords = {
    {.x = 3, .y = -4, .option_text = "First", .active_color = 14, .inactive_color = 7,
     .cmd_key = "F1", .m_string = "one"},
    {.x = 9, .y = 8, .option_text = "Second", .active_color = 2, .inactive_color = 1,
     .cmd_key = "S", .m_string = ""},
};
// clang-format on

// The start-up screen at the moment the terminal first showed `message` on
// its row, replaying what the console sent it byte by byte: the rows down to
// that one, each after its colour where all its text has one ("?" where it
// has several); empty where the message never stood there.
std::string StartUpScreenWith(std::string_view message) {
  TerminalScreen terminal(kColumns, kRows, /*bold_is_bright=*/false);
  const std::string output = TakeTestTerminalOutput();
  for (const char byte : output) {
    terminal.Feed(std::string_view(&byte, 1));
    if (terminal.RowText(kMessageRow) != message) continue;
    std::string text;
    for (int row = 0; row <= kMessageRow; ++row) {
      const std::string row_text = terminal.RowText(row);
      int color = kDefaultColor;
      for (int column = 0; column < static_cast<int>(row_text.size()); ++column) {
        if (terminal.Character(column, row) == U' ') continue;
        const int cell_color = terminal.PcForeground(column, row);
        color = color == kDefaultColor || color == cell_color ? cell_color : kOtherColor;
      }
      // clang-format off
      text += row_text.empty() ? "-\n"
                               : (color == kOtherColor ? "?" : std::to_string(color)) + " " +
                                     row_text + "\n";
      // clang-format on
    }
    return text;
  }
  return "";
}

class StartUpTest : public EditorTest {
 protected:
  // The editor's dialogue on a fresh test console with `keyboard` typed.
  static void RunEditorOn(const std::string& keyboard) {
    OpenTestConsole(kColumns, kRows, keyboard);
    RunEditor();
  }

  // Empties the working directory for the next case.
  static void RemoveEveryFile() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
  }
};

// The banner in white and yellow, two empty lines, then the prompt in red
// with the typed name echoed behind its closing blank.
TEST_F(StartUpTest, ShowsTheBannerAndThePromptInTheirColours) {
  // clang-format off
  EXPECT_EQ(ScreenAtTheKeyWait([] { RunEditorOn("menu"); }),
            "15 " + std::string(kTitleLine) + "\n"
            "14 " + std::string(kBannerLine) + "\n"
            "-\n"
            "-\n"
            "4 " + std::string(kPrompt) + "menu\n"
            "cursor 42,4\n");
  // clang-format on
}

// An existing file is announced as found, a missing one as new and made
// with the default option alone; in both the first screen shows record 0
// and the closing line follows the command list.
TEST_F(StartUpTest, OpensAnExistingFileOrCreatesAMissingOneWithTheDefaultOption) {
  // clang-format off
  const struct {
    const char* name;
    bool exists;
    std::string_view message;
    std::string file_after;
    FixtureRecord shown;
  } kCases[] = {
      {"existing", true, kFoundLine, EncodeRecords(kTwoRecords), kTwoRecords[0]},
      {"missing", false, kNotFoundLine, DefaultRecordBytes(), RecordSaying(kDefaultOptionText)},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    RemoveEveryFile();
    if (test.exists) WriteMenuFile("menu.SWL", kTwoRecords);
    RunEditorOn("menu\rQ");
    // clang-format off
    EXPECT_EQ(StartUpScreenWith(test.message),
              "15 " + std::string(kTitleLine) + "\n"
              "14 " + std::string(kBannerLine) + "\n"
              "-\n"
              "-\n"
              "4 " + std::string(kPrompt) + "menu\n"
              "-\n"
              "4 " + std::string(test.message) + "\n");
    // clang-format on
    EXPECT_EQ(ReadFileBytes("menu.SWL"), test.file_after);
    EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"menu.SWL"});
    std::vector<std::string> rows;
    for (int row = 0; row < kClosingRow; ++row) rows.push_back(ConsoleScreen().RowText(row));
    EXPECT_EQ(rows, CommandScreenRows(0, test.shown));
    EXPECT_EQ(ConsoleScreen().RowText(kClosingRow), ClosingLine("menu.SWL"));
  }
}

// The typed name keeps its first 12 characters, gets ".SWL" and is cut to
// 12; in UTF-8 a typed character is its code page 437 byte in the name (one
// character, however many bytes it took), one without such a byte is
// dropped, and the file system gets the name in UTF-8.
TEST_F(StartUpTest, AppendsTheExtensionAndCutsTheNameToTwelveCharacters) {
  // clang-format off
  const struct {
    const char* name;
    std::string typed;      // As the terminal sends it.
    std::string file_name;  // FileName's code page 437 bytes.
    std::string on_disk;    // As the directory holds it.
  } kCases[] = {
      {"four", "menu", "menu.SWL", "menu.SWL"},
      {"eight", "ABCDEFGH", "ABCDEFGH.SWL", "ABCDEFGH.SWL"},
      {"nine", "ABCDEFGHI", "ABCDEFGHI.SW", "ABCDEFGHI.SW"},
      {"ten", "ABCDEFGHIJ", "ABCDEFGHIJ.S", "ABCDEFGHIJ.S"},
      {"eleven", "ABCDEFGHIJK", "ABCDEFGHIJK.", "ABCDEFGHIJK."},
      {"twelve", "ABCDEFGHIJKL", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"seventeen", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"empty", "", ".SWL", ".SWL"},
      // A paste is typed as its characters, its line end dropped.
      {"pasted with a line end", "\x1b[200~me\r\nnu\x1b[201~", "menu.SWL", "menu.SWL"},
      {"seventeen pasted", "\x1b[200~ABCDEFGHIJKLMNOPQ\x1b[201~", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"accented letter", "caf\xC3\xA9", "caf\x82.SWL", "caf\xC3\xA9.SWL"},
      {"nine two-byte characters", Repeated("\xC3\xA9", 9), Repeated("\x82", 9) + ".SW",
       Repeated("\xC3\xA9", 9) + ".SW"},
      {"fourteen three-byte characters", Repeated("\xE2\x96\x88", 14), Repeated("\xDB", 12),
       Repeated("\xE2\x96\x88", 12)},
      {"a character outside code page 437", "m\xE2\x82\xACnu", "mnu.SWL", "mnu.SWL"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    RemoveEveryFile();
    RunEditorOn(test.typed + "\rQ");
    EXPECT_EQ(AsText(FileName.Value()), test.file_name);
    EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{test.on_disk});
    EXPECT_EQ(ReadFileBytes(test.on_disk), DefaultRecordBytes());
    EXPECT_EQ(ConsoleScreen().RowText(kClosingRow), ClosingLine(test.file_name));
  }
}

// A name whose file cannot be used stops the start-up with its code and
// reason, each path at its own step, and leaves what the name leads to as it
// was.
TEST_F(StartUpTest, StopsWithTheCodeOfANameThatCannotBeOpened) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void()> make;
    int code;
    CheckSite site;
    std::string reason;  // On standard error.
  } kCases[] = {
      // The open is refused, and so is the create over what is there.
      {"a directory", [] { std::filesystem::create_directory("menu.SWL"); }, kIoAccessDenied,
       CheckSite::kStartUpNewFileMade,
       "swledit: menu.SWL: is not a plain file (a device, a pipe or a directory); left as it is\n"},
      // Opened, but record 0 cannot be read.
      {"an empty file", [] { WriteFileBytes("menu.SWL", ""); }, kIoShortRead,
       CheckSite::kStartUpFoundRecordRead, ""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    RemoveEveryFile();
    test.make();
    const std::filesystem::file_type type = std::filesystem::status("menu.SWL").type();
    OpenTestConsole(kColumns, kRows, "menu\r");
    ExpectStopAt(RunEditor, test.code, test.site, test.reason);
    EXPECT_EQ(std::filesystem::status("menu.SWL").type(), type);
    EXPECT_TRUE(std::filesystem::is_empty("menu.SWL"));
  }
}

// "Q", "q" and Page Down (0, then the scan code of "Q") end the loop: the
// file is closed, the closing line stands under "(Q)uit" in the command
// list's colour, and the console is still open with the keys after it.
TEST_F(StartUpTest, ClosesTheFileAndReportsItsNameWithTheConsoleStillOpen) {
  for (const std::string quit : {"Q", "q", "\x1b[6~"}) {
    SCOPED_TRACE(testing::Message() << "quit with \"" << quit << "\"");
    WriteMenuFile("menu.SWL", kTwoRecords);
    RunEditorOn("menu\r" + quit + "z");
    EXPECT_EQ(MenuFile.descriptor, -1);
    const ScreenModel& screen = ConsoleScreen();
    EXPECT_EQ(screen.RowText(kClosingRow - 1), kMenuLines.back());
    EXPECT_EQ(screen.RowText(kClosingRow), ClosingLine("menu.SWL"));
    for (int column = 0; column < static_cast<int>(screen.RowText(kClosingRow).size()); ++column) {
      EXPECT_EQ(screen.At(column, kClosingRow).Foreground(), kBlue) << "column " << column;
    }
    EXPECT_EQ(screen.CursorRow(), kClosingRow + 1);
    EXPECT_EQ(screen.CursorColumn(), 0);
    EXPECT_EQ(ReadKeystroke(), 'z');
    EXPECT_EQ(ReadFileBytes("menu.SWL"), EncodeRecords(kTwoRecords));
  }
}

}  // namespace
