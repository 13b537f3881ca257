// swlmenu check end to end: what another program wrote that the editor
// never writes, and the faults of the menu's layout, record by record.
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

// Where a string's length byte and characters stand in a record.
constexpr size_t kTextLength = 4;
// The text's length byte at 4 and its 255 characters end at 259, and the two colours take one byte
// each, 260 and 261, which puts this length byte at 262.
constexpr size_t kCmdKeyLength = 262;
// 262 + 1 + 2 = 265. With this length byte and 60 characters the record ends at 326 bytes, so
// three records make the 978 in the fragment case.
constexpr size_t kMStringLength = 265;

// The bytes of `records` with `bytes` put at `offset` of record `number`.
std::string WithBytes(const std::vector<FixtureRecord>& records, size_t number, size_t offset,
                      const std::string& bytes) {
  std::string file = EncodeRecords(records);
  // Takes out as many bytes as it puts in, so nothing after them moves. size() counts zero bytes
  // too, which one case needs.
  file.replace(number * kRecordSize + offset, bytes.size(), bytes);
  return file;
}

// Options of distinct keys, on rows of their own, each colour visible.
std::vector<FixtureRecord> VisibleRecords(int count) {
  std::vector<FixtureRecord> records = DistinctRecords(count);
  for (FixtureRecord& record : records) record.active_color = 0x70;
  return records;
}

class SwlmenuCheck : public SwlmenuTest {};

TEST_F(SwlmenuCheck, TellsWhatTheEditorNeverWrites) {
  const std::vector<FixtureRecord> records = VisibleRecords(3);
  FixtureRecord full = records[0];
  full.x = 0;
  full.y = 20;
  full.option_text = std::string(255, 't');
  full.cmd_key = "ck";
  full.m_string = std::string(60, 'm');
  // clang-format off
  const struct {
    const char* name;
    std::string bytes;
    std::string findings;
    std::string summary;  // Empty: clean.
  } kCases[] = {
      {"clean records", EncodeRecords(records), "", ""},
      {"strings full to their capacity", EncodeRecords({full, records[1]}),
       "option 0 at x 0, y 20: its 255 characters run past x 79, off the screen\n",
       "1 layout warning"},
      {"a length above its capacity", WithBytes(records, 1, kCmdKeyLength, "\x05"),
       "record 1, cmd_key: length 5, above its capacity of 2\n", "1 thing the editor never writes"},
      {"bytes after a string's length",
       WithBytes(records, 2, kMStringLength + 1 + 8, std::string("x\0yz", 4)),
       "record 2, mstring: 3 bytes not zero after its 8 characters\n",
       "1 thing the editor never writes"},
      {"a trailing fragment", EncodeRecords(records) + std::string(100, 'f'),
       "byte 978 on: 100 bytes, a fragment of a record\n", "1 thing the editor never writes"},
      {"an empty file", "", "no whole record, which the editor cannot open\n",
       "1 thing the editor never writes"},
      {"a fragment alone", std::string(10, '\0'),
       "byte 0 on: 10 bytes, a fragment of a record\n"
       "no whole record, which the editor cannot open\n",
       "2 things the editor never writes"},
      {"several", WithBytes(records, 0, kTextLength + 1 + 15, "!") + EncodeRecord(records[1]) + "f",
       "record 0, text: 1 byte not zero after its 15 characters\n"
       "option 3 at x 11, y 6: its text covers option 1 at x 11, y 6 in columns 11 to 25\n"
       "option 3 at x 11, y 6: command key \"C1\", the same as option 1's \"C1\" at x 11, y 6\n"
       "byte 1304 on: 1 byte, a fragment of a record\n",
       "2 things the editor never writes, 2 layout warnings"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    WriteFileBytes(PathOf("MENU.SWL"), test.bytes);
    const ProgramRun run = Swlmenu({"check", "MENU.SWL"});
    if (test.summary.empty()) {
      EXPECT_EQ(run, (ProgramRun{Exited(0), "", ""}));
    } else {
      EXPECT_EQ(
          run, (ProgramRun{Exited(1), test.findings, "swlmenu: MENU.SWL: " + test.summary + "\n"}));
    }
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), test.bytes);
  }
}

// A menu as an operator might leave it: a title, two options over each
// other, one key twice, a text past the edge, one in black on black.
std::vector<FixtureRecord> FaultyMenu() {
  const auto option = [](int16_t x, int16_t y, std::string text, std::string key) {
    return FixtureRecord{.x = x,
                         .y = y,
                         .option_text = std::move(text),
                         .active_color = 0x1F,
                         .inactive_color = 0x07,
                         .cmd_key = std::move(key),
                         .m_string = ""};
  };
  std::vector<FixtureRecord> menu = {
      option(30, 1, "Main menu", ""),     option(10, 5, "Games", "G"),
      option(12, 5, "Mail", "m"),         option(10, 6, "Mailbox", "M"),
      option(70, 24, "Log off now", "Q"), option(1, 1, "Dark", "D")};
  menu[5].active_color = 0;
  return menu;
}

constexpr char kFaultyMenuFindings[] =
    "option 2 at x 12, y 5: its text covers option 1 at x 10, y 5 in columns 12 to 14\n"
    "option 3 at x 10, y 6: command key \"M\", the same as option 2's \"m\" at x 12, y 5\n"
    "option 4 at x 70, y 24: its 11 characters run past x 79, off the screen\n"
    "option 5 at x 1, y 1: active colour 0 draws colour 0 on itself, an invisible text\n";

TEST_F(SwlmenuCheck, TellsTheFaultsOfTheLayoutAndLeavesTheFile) {
  WriteMenuFile(PathOf("MENU.SWL"), FaultyMenu());
  const std::string bytes = ReadFileBytes(PathOf("MENU.SWL"));
  EXPECT_EQ(Swlmenu({"check", "MENU.SWL"}),
            (ProgramRun{Exited(1), kFaultyMenuFindings, "swlmenu: MENU.SWL: 4 layout warnings\n"}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), bytes);
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"MENU.SWL"});
}

TEST_F(SwlmenuCheck, AnswersWithTheStatusAloneWhenQuietAndTakesTheHostsRules) {
  WriteMenuFile(PathOf("FAULTY.SWL"), FaultyMenu());
  WriteMenuFile(PathOf("CLEAN.SWL"), VisibleRecords(4));
  // Of one key in either case, and starting at x 0: clean only on a host
  // that compares keys byte for byte and counts from 0.
  WriteMenuFile(PathOf("KEYS.SWL"), {{.x = 0,
                                      .y = 3,
                                      .option_text = "Quit",
                                      .active_color = 0x70,
                                      .inactive_color = 7,
                                      .cmd_key = "Q",
                                      .m_string = ""},
                                     {.x = 0,
                                      .y = 4,
                                      .option_text = "quit",
                                      .active_color = 0x70,
                                      .inactive_color = 7,
                                      .cmd_key = "q",
                                      .m_string = ""}});
  // clang-format off
  const struct {
    std::vector<std::string> arguments;
    ProgramRun expected;
  } kCases[] = {
      {{"check", "--quiet", "FAULTY.SWL"}, {Exited(1), "", ""}},
      {{"check", "-q", "CLEAN.SWL"}, {Exited(0), "", ""}},
      {{"check", "CLEAN.SWL"}, {Exited(0), "", ""}},
      {{"check", "FAULTY.SWL", "-q"}, {Exited(1), "", ""}},
      {{"check", "-q", "NONE.SWL"}, {Exited(2), "", "swlmenu: NONE.SWL: no such file\n"}},
      {{"check", "--case-sensitive", "KEYS.SWL"}, {Exited(0), "", ""}},
      {{"check", "KEYS.SWL"},
       {Exited(1),
        "option 1 at x 0, y 4: command key \"q\", the same as option 0's \"Q\" at x 0, y 3\n",
        "swlmenu: KEYS.SWL: 1 layout warning\n"}},
      {{"check", "--case-sensitive", "--origin", "1", "KEYS.SWL"},
       {Exited(1),
        "option 0 at x 0, y 3: starts off the 80 x 25 screen (x 1 to 80, y 1 to 25)\n"
        "option 1 at x 0, y 4: starts off the 80 x 25 screen (x 1 to 80, y 1 to 25)\n",
        "swlmenu: KEYS.SWL: 2 layout warnings\n"}},
      {{"check", "--origin=0", "--case-sensitive", "KEYS.SWL"}, {Exited(0), "", ""}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments));
    EXPECT_EQ(Swlmenu(test.arguments), test.expected);
  }
}

// A key is quoted as show writes strings in the locale: glyphs in UTF-8; in
// ISO-8859-1 the pound sign as its own byte, the double line as its ASCII
// stand-in, as in the C locale.
TEST_F(SwlmenuCheck, QuotesTheKeysInTheLocalesCodeset) {
  std::vector<FixtureRecord> records = VisibleRecords(2);
  for (FixtureRecord& record : records) record.cmd_key = "\x9C\xCD";
  WriteMenuFile(PathOf("MENU.SWL"), records);
  // clang-format off
  const struct {
    const char* name;
    PtyOptions options;
    std::string quoted;
  } kCases[] = {
      {"C.UTF-8", InLocale("C.UTF-8"), "\"\u00A3\u2550\""},
      {"C", InLocale("C"), "\"L=\""},
      {"ISO-8859-1", InLatin1Locale(), "\"\xA3=\""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Swlmenu({"check", "MENU.SWL"}, test.options),
              (ProgramRun{Exited(1),
                          "option 1 at x 11, y 6: command key " + test.quoted +
                              ", the same as option 0's " + test.quoted + " at x 10, y 5\n",
                          "swlmenu: MENU.SWL: 1 layout warning\n"}));
  }
}

// Findings of many times the output's piece of text come out whole, in
// record order.
TEST_F(SwlmenuCheck, TellsEveryFindingOfALargeMenu) {
  std::vector<FixtureRecord> records(3000, VisibleRecords(1)[0]);
  std::string findings;
  for (size_t number = 0; number < records.size(); ++number) {
    records[number].x = static_cast<int16_t>(100 + number);
    records[number].cmd_key = "";
    findings += "option " + std::to_string(number) + " at x " + std::to_string(100 + number) +
                ", y 5: starts off the 80 x 25 screen (x 0 to 79, y 0 to 24)\n";
  }
  WriteMenuFile(PathOf("LARGE.SWL"), records);
  ASSERT_GT(findings.size(), size_t{3} << 16);
  EXPECT_EQ(Swlmenu({"check", "LARGE.SWL"}),
            (ProgramRun{Exited(1), findings, "swlmenu: LARGE.SWL: 3000 layout warnings\n"}));
  EXPECT_EQ(Swlmenu({"check", "-q", "LARGE.SWL"}), (ProgramRun{Exited(1), "", ""}));
}

// Quiet, check prints nothing, so a closed standard output loses nothing.
TEST_F(SwlmenuCheck, QuietNeedsNoStandardOutput) {
  WriteMenuFile(PathOf("FAULTY.SWL"), FaultyMenu());
  WriteMenuFile(PathOf("CLEAN.SWL"), VisibleRecords(2));
  EXPECT_EQ(Swlmenu({"check", "-q", "FAULTY.SWL"}, Redirected(">&-")),
            (ProgramRun{Exited(1), "", ""}));
  EXPECT_EQ(Swlmenu({"check", "-q", "CLEAN.SWL"}, Redirected(">&-")),
            (ProgramRun{Exited(0), "", ""}));
}

}  // namespace
