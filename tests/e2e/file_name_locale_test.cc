// The menu file's name in the operator's locale: in UTF-8 the typed code page
// 437 characters reach the file system as UTF-8, the 12-character rule counts
// characters and the closing line shows them; in an 8-bit locale the name
// goes as typed.
#include <ostream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "support/menu_fixture.h"
#include "pty_session.h"
#include "support/text_helpers.h"

namespace {

struct Utf8Name {
  const char* name;
  std::string typed;      // UTF-8, as the terminal sends it.
  std::string file_name;  // UTF-8, as the directory holds it.
};

void PrintTo(const Utf8Name& test, std::ostream* out) { *out << test.name; }

class Utf8FileName : public EndToEndTest, public ::testing::WithParamInterface<Utf8Name> {};

TEST_P(Utf8FileName, IsMadeInUtf8AndShownInTheClosingLine) {
  auto session = OpenEditor(GetParam().typed);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine(GetParam().file_name)));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{GetParam().file_name});
  EXPECT_EQ(ReadFileBytes(PathOf(GetParam().file_name)), DefaultRecordBytes());
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, Utf8FileName,
    ::testing::Values(
        Utf8Name{"AccentedLetter", "caf\xC3\xA9", "caf\xC3\xA9.SWL"},
        // Nine characters keep ".SW", however many bytes each takes.
        Utf8Name{"NineTwoByteCharacters", Repeated("\xC3\xA9", 9),
                 Repeated("\xC3\xA9", 9) + ".SW"},
        // U+2588, code page 437 byte 0xDB: 36 bytes of name.
        Utf8Name{"TwelveThreeByteCharacters", Repeated("\xE2\x96\x88", 14),
                 Repeated("\xE2\x96\x88", 12)}),
    ::testing::PrintToStringParamName());

using FileNameInLocale = EndToEndTest;

TEST_F(FileNameInLocale, OpensAnExistingFileByItsUtf8Name) {
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("caf\xC3\xA9.SWL"), records);
  auto session = StartEditor();
  session->Send("caf\xC3\xA9\r");
  ASSERT_TRUE(session->WaitForText(kFoundLine));
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 10, {"Option says...                : \"Option number 0\""}));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("caf\xC3\xA9.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"caf\xC3\xA9.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("caf\xC3\xA9.SWL")), EncodeRecords(records));
}

// The C locale is the 8-bit one every system has; it drops typed bytes above
// 127, so its names are ASCII, which go to the file system unchanged.
TEST_F(FileNameInLocale, GoesAsTypedInAnEightBitLocale) {
  const std::string env = FindProgram("env");
  ASSERT_FALSE(env.empty());
  PtyOptions options;
  options.wrapper = {env, "LANG=C", "LC_ALL=C"};
  auto session = OpenEditor("Menu_1", options);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("Menu_1.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"Menu_1.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("Menu_1.SWL")), DefaultRecordBytes());
}

}  // namespace
