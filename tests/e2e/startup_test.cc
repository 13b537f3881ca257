// Start-up: the banner, the file-name prompt, the name rules and the two
// ways a menu file is opened.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "support/text_helpers.h"

namespace {

constexpr int kTitleRow = 0;
constexpr int kBannerRow = 1;
constexpr int kPromptRow = 4;
constexpr int kMessageRow = 6;

using StartUp = EndToEndTest;

TEST_F(StartUp, ShowsTheBannerAndPromptInTheirColors) {
  auto session = StartEditor();
  EXPECT_TRUE(RowsAre(*session, kTitleRow, {std::string(kTitleLine)}));
  EXPECT_TRUE(RowInColor(*session, kTitleRow, kWhite));
  EXPECT_TRUE(RowInColor(*session, kBannerRow, kYellow));
  EXPECT_TRUE(RowsAre(*session, 2, {"", "", "Filename to load [8 characters max] :"}));
  EXPECT_TRUE(RowInColor(*session, kPromptRow, kRed));
}

TEST_F(StartUp, CreatesAMissingFileWithTheDefaultOption) {
  auto session = StartEditor();
  session->Send("menu\r");
  ASSERT_TRUE(session->WaitForText(kNotFoundLine));
  EXPECT_TRUE(RowsAre(*session, kPromptRow,
                      {"Filename to load [8 characters max] : menu", "", std::string(kNotFoundLine)}));
  EXPECT_TRUE(RowInColor(*session, kPromptRow, kRed));
  EXPECT_TRUE(RowInColor(*session, kMessageRow, kRed));
  EXPECT_TRUE(RowInColor(*session, kTitleRow, kWhite));

  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, RecordSaying(kDefaultOptionText))));
  EXPECT_EQ(session->RowText(kRowUnderMenu), "");
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));

  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), DefaultRecordBytes());
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"menu.SWL"});
}

// Keys typed before the editor takes the terminal are read as typed: the
// terminal's own settings made the Enter a line feed, and it still ends the
// name, and the key after it is a command.
TEST_F(StartUp, AnEnterTypedAheadIsEnter) {
  WriteMenuFile(PathOf("menu.SWL"), DistinctRecords(2));
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  PtyOptions options;
  options.typed_ahead = "menu\r]";
  auto session = StartProgram({SWLEDIT_BINARY_PATH}, options);
  const std::vector<std::string> record_1 = CommandScreenRows(1, DistinctRecords(2)[1]);
  EXPECT_TRUE(session->WaitForScreen([&](const PtySession& screen) {
    return static_cast<bool>(RowsAre(screen, 0, record_1));
  })) << "the typed-ahead name was not ended, or the key after it not run";
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
}

TEST_F(StartUp, OpensAnExistingFileWithoutChangingIt) {
  FixtureRecord first;
  first.x = 3;
  first.y = 4;
  first.option_text = "First";
  FixtureRecord second;
  second.option_text = "Second";
  WriteMenuFile(PathOf("menu.SWL"), {first, second});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  auto session = StartEditor();
  session->Send("menu\r");
  ASSERT_TRUE(session->WaitForText(kFoundLine));
  EXPECT_TRUE(RowsAre(*session, kPromptRow,
                      {"Filename to load [8 characters max] : menu", "", std::string(kFoundLine)}));
  EXPECT_TRUE(RowInColor(*session, kMessageRow, kRed));

  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, first)));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
}

struct NameRule {
  const char* name;
  std::string typed;      // As the terminal sends it (UTF-8).
  std::string file_name;  // As the directory holds it (UTF-8).
};

void PrintTo(const NameRule& rule, std::ostream* out) { *out << rule.name; }

class FileNameRule : public EndToEndTest, public ::testing::WithParamInterface<NameRule> {};

// The closing line shows the name as the directory holds it: in UTF-8 the
// 12-character rule counts characters, however many bytes each takes.
TEST_P(FileNameRule, AppendsTheExtensionAndCutsToTwelve) {
  auto session = OpenEditor(GetParam().typed);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine(GetParam().file_name)));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{GetParam().file_name});
  EXPECT_EQ(ReadFileBytes(PathOf(GetParam().file_name)), DefaultRecordBytes());
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, FileNameRule,
    ::testing::Values(
        NameRule{"Typed4Characters", "menu", "menu.SWL"},
        NameRule{"Typed8Characters", "ABCDEFGH", "ABCDEFGH.SWL"},
        NameRule{"Typed9Characters", "ABCDEFGHI", "ABCDEFGHI.SW"},
        NameRule{"Typed10Characters", "ABCDEFGHIJ", "ABCDEFGHIJ.S"},
        NameRule{"Typed11Characters", "ABCDEFGHIJK", "ABCDEFGHIJK."},
        NameRule{"Typed12Characters", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        NameRule{"Typed17Characters", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKL"},
        NameRule{"Typed0Characters", "", ".SWL"},
        // A paste is typed as its characters, its line end dropped.
        NameRule{"PastedWithALineEnd", "\x1b[200~me\r\nnu\x1b[201~", "menu.SWL"},
        NameRule{"Pasted17Characters", "\x1b[200~ABCDEFGHIJKLMNOPQ\x1b[201~", "ABCDEFGHIJKL"},
        NameRule{"AccentedLetter", "caf\xC3\xA9", "caf\xC3\xA9.SWL"},
        NameRule{"NineTwoByteCharacters", Repeated("\xC3\xA9", 9), Repeated("\xC3\xA9", 9) + ".SW"},
        // U+2588, code page 437 byte 0xDB: 36 bytes of name.
        NameRule{"TwelveThreeByteCharacters", Repeated("\xE2\x96\x88", 14),
                 Repeated("\xE2\x96\x88", 12)}),
    ::testing::PrintToStringParamName());

}  // namespace
