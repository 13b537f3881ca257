// Start-up on the real terminal: the banner, the file-name prompt, the two
// ways a menu file is opened, the name rule as the directory shows it, and
// keys typed before the editor takes the terminal.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "support/text_helpers.h"

namespace {

// Each test runs the editor on its own pseudo-terminal, reads the emulated screen back, and where
// it creates or opens a menu, checks the file after the editor has ended. The opening screen is
// tested first, then a missing file and an existing one, and last a table of typed names. Waits
// come before the row checks, because the message about the file gives way to the command screen
// and has to be read while it stands.
constexpr int kTitleRow = 0;
constexpr int kBannerRow = 1;
constexpr int kPromptRow = 4;
constexpr int kMessageRow = 6;

using StartUp = EndToEndTest;

// The banner and the prompt in their colours, the typed name behind the
// prompt, the message of the way the file is opened, then record 0 with the
// command list; "Q" ends the run with status 0, an existing file unchanged
// and a missing one made with the default option alone.
TEST_F(StartUp, OpensAnExistingFileOrCreatesAMissingOne) {
  const std::vector<FixtureRecord> two = DistinctRecords(2);
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing" : "missing");
    const std::string_view message = exists ? kFoundLine : kNotFoundLine;
    const FixtureRecord shown = exists ? two[0] : RecordSaying(kDefaultOptionText);
    const std::string file_after = exists ? EncodeRecords(two) : DefaultRecordBytes();
    std::filesystem::remove(PathOf("menu.SWL"));
    if (exists) WriteMenuFile(PathOf("menu.SWL"), two);
    auto session = StartEditor();
    EXPECT_TRUE(RowsAre(*session, kTitleRow, {std::string(kTitleLine)}));
    EXPECT_TRUE(RowInColor(*session, kTitleRow, kWhite));
    EXPECT_TRUE(RowInColor(*session, kBannerRow, kYellow));
    session->Send("menu\r");
    ASSERT_TRUE(session->WaitForText(message));
    EXPECT_TRUE(
        RowsAre(*session, kPromptRow, {std::string(kPrompt) + "menu", "", std::string(message)}));
    EXPECT_TRUE(RowInColor(*session, kPromptRow, kRed));
    EXPECT_TRUE(RowInColor(*session, kMessageRow, kRed));

    ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, shown)));
    EXPECT_EQ(session->RowText(kRowUnderMenu), "");
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine("menu.SWL"));
    EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), file_after);
    EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"menu.SWL"});
  }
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

struct NameRule {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string typed;      // As the terminal sends it (UTF-8).
  std::string file_name;  // As the directory holds it (UTF-8).
};

// PrintToStringParamName builds the test's name from this output, so only the name field may be
// written, not the typed bytes.
void PrintTo(const NameRule& rule, std::ostream* out) { *out << rule.name; }

// EndToEndTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FileNameRule : public EndToEndTest, public ::testing::WithParamInterface<NameRule> {};

// The closing line shows the name as the directory holds it: in UTF-8 the
// 12-character rule counts characters, however many bytes each takes. Every
// case of the rule is the in-process tests'; here a name cut, one pasted and
// one of several bytes a character.
TEST_P(FileNameRule, AppendsTheExtensionAndCutsToTwelve) {
  auto session = OpenEditor(GetParam().typed);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine(GetParam().file_name)));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  // Comparing the whole listing also catches a file made under the uncut name.
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{GetParam().file_name});
  EXPECT_EQ(ReadFileBytes(PathOf(GetParam().file_name)), DefaultRecordBytes());
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, FileNameRule,
    ::testing::Values(NameRule{"Typed10Characters", "ABCDEFGHIJ", "ABCDEFGHIJ.S"},
                      // A paste is typed as its characters, its line end dropped.
                      NameRule{"PastedWithALineEnd", "\x1b[200~me\r\nnu\x1b[201~", "menu.SWL"},
                      // U+2588, code page 437 byte 0xDB: 36 bytes of name.
                      NameRule{"TwelveThreeByteCharacters", Repeated("\xE2\x96\x88", 14),
                               Repeated("\xE2\x96\x88", 12)}),
    ::testing::PrintToStringParamName());

}  // namespace
