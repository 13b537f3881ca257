// swlmenu show end to end: each record as the editor's screen shows it, in
// the operator's locale.
#include <algorithm>
#include <string>
#include <vector>

#include "option_screen.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

// The listing's lines, one a row; the line end of the last one dropped.
std::vector<std::string> ListingLines(const std::string& listing) {
  std::vector<std::string> lines = Lines(listing);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class SwlmenuShow : public SwlmenuTest {};

TEST_F(SwlmenuShow, ListsEachRecordAsTheEditorShowsIt) {
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("MENU.SWL"), records);
  std::vector<std::string> expected;
  for (int n = 0; n < 3; ++n) {
    const std::vector<std::string> rows = OptionRows(n, records[n]);
    expected.insert(expected.end(), rows.begin(), rows.end());
  }
  const ProgramRun run = Swlmenu({"show", "MENU.SWL"});
  EXPECT_EQ(run.status, Exited(0));
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(ListingLines(run.out), expected);
}

// The strings' bytes, control bytes and 0x00 included, come out as the
// editor's screen has them in the same locale: glyphs in UTF-8; in an 8-bit
// codeset the glyphs it has as its own bytes (ISO-8859-1's sharp s, no-break
// space, cent sign and one half), the rest as ASCII stand-ins.
TEST_F(SwlmenuShow, ShowsTheBytesAsTheEditorDoesInEachLocale) {
  FixtureRecord record;
  record.option_text = std::string("A\x00\x01\x1B\x7F\xB3\xE1\xFF", 8) + "z";
  record.cmd_key = std::string("\x00\x0D", 2);
  record.m_string = "\x9B\xAB";
  WriteMenuFile(PathOf("MENU.SWL"), {record});
  // clang-format off
  const struct {
    const char* name;
    PtyOptions options;
    std::vector<std::string> listed;  // Rows 8 to 10, byte for byte.
    std::vector<std::string> shown;   // The same rows as the terminal reads them.
  } kCases[] = {
      {"C.UTF-8",
       InLocale("C.UTF-8"),
       {CmdKeyRow(" \u266A"), MStringRow("\u00A2\u00BD"),
        OptionTextRow("A \u263A\u2190\u2302\u2502\u00DF\u00A0z")},
       {}},
      {"C", InLocale("C"), {CmdKeyRow(" ?"), MStringRow("c%"), OptionTextRow("A o<^|B z")}, {}},
      {"ISO-8859-1",
       InLatin1Locale(),
       {CmdKeyRow(" ?"), MStringRow("\xA2\xBD"), OptionTextRow("A o<^|\xDF\xA0z")},
       {CmdKeyRow(" ?"), MStringRow("\u00A2\u00BD"), OptionTextRow("A o<^|\u00DF\u00A0z")}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const ProgramRun run = Swlmenu({"show", "MENU.SWL"}, test.options);
    ASSERT_EQ(run.status, Exited(0)) << run.error;
    std::vector<std::string> lines = ListingLines(run.out);
    ASSERT_EQ(lines.size(), 12u) << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 11), test.listed);

    if (!test.shown.empty()) std::copy(test.shown.begin(), test.shown.end(), lines.begin() + 8);
    auto editor = OpenEditor("MENU", test.options);
    EXPECT_TRUE(RowsAre(*editor, 0, std::vector<std::string>(lines.begin(), lines.end() - 1)));
    editor->Send("Q");
    EXPECT_EQ(editor->WaitForExit(), Exited(0));
  }
}

}  // namespace
