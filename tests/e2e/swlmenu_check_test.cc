// swlmenu check end to end: what another program wrote that the editor
// never writes, record by record.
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

class SwlmenuCheck : public SwlmenuTest {};

TEST_F(SwlmenuCheck, TellsWhatTheEditorNeverWrites) {
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  // Every string stands exactly at its capacity (255, 2 and 60), the largest lengths that must
  // still pass.
  FixtureRecord full;
  full.option_text = std::string(255, 't');
  full.cmd_key = "ck";
  full.m_string = std::string(60, 'm');
  // The offsets rely on the texts of DistinctRecords: "string 2" has 8 characters, "Option number
  // 0" has 15. Of the four bytes x, zero, y, z only three are reported, as a zero is no finding.
  // The last case appends a fourth record, so its fragment starts at 4 * 326 = 1304.
  const struct {
    const char* name;
    std::string bytes;
    std::string findings;
    std::string summary;  // Empty: clean.
  } kCases[] = {
      {"clean records", EncodeRecords(records), "", ""},
      {"strings full to their capacity", EncodeRecords({full, {}}), "", ""},
      {"a length above its capacity", WithBytes(records, 1, kCmdKeyLength, "\x05"),
       "record 1, cmd_key: length 5, above its capacity of 2\n", "1 thing"},
      {"bytes after a string's length",
       WithBytes(records, 2, kMStringLength + 1 + 8, std::string("x\0yz", 4)),
       "record 2, mstring: 3 bytes not zero after its 8 characters\n", "1 thing"},
      {"a trailing fragment", EncodeRecords(records) + std::string(100, 'f'),
       "byte 978 on: 100 bytes, a fragment of a record\n", "1 thing"},
      {"an empty file", "", "no whole record, which the editor cannot open\n", "1 thing"},
      {"a fragment alone", std::string(10, '\0'),
       "byte 0 on: 10 bytes, a fragment of a record\n"
       "no whole record, which the editor cannot open\n",
       "2 things"},
      {"several", WithBytes(records, 0, kTextLength + 1 + 15, "!") + EncodeRecord({}) + "f",
       "record 0, text: 1 byte not zero after its 15 characters\n"
       "byte 1304 on: 1 byte, a fragment of a record\n",
       "2 things"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    WriteFileBytes(PathOf("MENU.SWL"), test.bytes);
    const ProgramRun run = Swlmenu({"check", "MENU.SWL"});
    // Findings go to standard output and their count to standard error with status 1; a file
    // without findings gives status 0 and no output at all.
    if (test.summary.empty()) {
      EXPECT_EQ(run, (ProgramRun{Exited(0), "", ""}));
    } else {
      EXPECT_EQ(run,
                (ProgramRun{Exited(1), test.findings,
                            "swlmenu: MENU.SWL: " + test.summary + " the editor never writes\n"}));
    }
    // A check only reads, even when it has findings.
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), test.bytes);
  }
}

}  // namespace
