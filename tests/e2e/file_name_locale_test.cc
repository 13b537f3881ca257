// The operator's locale: in UTF-8 an existing file is found by its UTF-8
// name; in an 8-bit locale the name goes in the locale's own bytes, a typed
// character is taken into a field as the code page 437 byte a UTF-8 locale
// stores for it, and the screen shows every glyph the codeset has. The name
// rules in UTF-8 are with the other name rules, in the start-up tests.
#include <algorithm>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "pty_session.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"

namespace {

using FileNameInLocale = EndToEndTest;

TEST_F(FileNameInLocale, OpensAnExistingFileByItsUtf8Name) {
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("caf\xC3\xA9.SWL"), records);
  auto session = StartEditor();
  session->Send("caf\xC3\xA9\r");
  ASSERT_TRUE(session->WaitForText(kFoundLine));
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 10, {OptionTextRow(records[0].option_text)}));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("caf\xC3\xA9.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"caf\xC3\xA9.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("caf\xC3\xA9.SWL")), EncodeRecords(records));
}

// The C locale is the 8-bit one every system has; it has no character above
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

// Whether the terminal received a byte of the C1 controls (0x80-0x9F),
// which an ISO-8859-1 terminal would act on.
bool SentAC1Control(const PtySession& session) {
  const std::string& bytes = session.Transcript();
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char byte) { return (static_cast<uint8_t>(byte) & 0xE0) == 0x80; });
}

TEST_F(FileNameInLocale, ATypedAccentedLetterNamesTheFileInTheLocalesOwnByte) {
  auto session = StartEditor(InLatin1Locale());
  session->Send("t\xE9\r");
  ASSERT_TRUE(session->WaitForText(std::string(kPrompt) + "t\u00E9"));
  ASSERT_TRUE(session->WaitForText(kNotFoundLine));
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("t\u00E9.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"t\xE9.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("t\xE9.SWL")), DefaultRecordBytes());
  EXPECT_FALSE(SentAC1Control(*session));
}

// An option's text shows Latin-1's glyphs as themselves and the others as
// stand-ins; a typed e acute goes into a field as code page 437's 0x82, and a
// character code page 437 lacks (A grave) is dropped.
TEST_F(FileNameInLocale, FieldsTakeAndTheScreenShowsTheCharactersTheLocaleShares) {
  // C cedilla, u umlaut, e acute, pound, degrees, one half, inverted
  // question mark; then a block and alpha, which Latin-1 lacks.
  // clang-format off
  const FixtureRecord glyphs = RecordSaying("\x80\x81\x82\x9C\xF8\xAB\xA8" "\xDB\xE0");
  // clang-format on
  WriteMenuFile(PathOf("NAME.SWL"), {glyphs});
  auto session = OpenEditor("NAME", InLatin1Locale());
  EXPECT_TRUE(
      RowsAre(*session, 10, {OptionTextRow("\u00C7\u00FC\u00E9\u00A3\u00B0\u00BD\u00BF#a")}));
  session->Send("I");
  ASSERT_TRUE(session->WaitForText(kPrompts[0].text));
  session->Send("\xE9t\xE9\xC0");
  EXPECT_TRUE(session->WaitForText(AnsweredRow(0, "\u00E9t\u00E9")));
  session->Send("\r1\r2\r3\r4\rK\r\xFC\rY");
  ASSERT_TRUE(session->WaitForText(kSavedLine));
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  const FixtureRecord added = {.x = 1,
                               .y = 2,
                               .option_text = "\x82t\x82",
                               .active_color = 3,
                               .inactive_color = 4,
                               .cmd_key = "K",
                               .m_string = "\x81"};
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords({glyphs, added}));
  EXPECT_FALSE(SentAC1Control(*session));
}

}  // namespace
