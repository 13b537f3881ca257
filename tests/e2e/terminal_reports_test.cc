// What a terminal sends on its own while the command screen waits for a key
// (mouse and focus reports, replies to queries, string sequences of any
// kind, C1 controls in 8-bit and UTF-8 form) and a bracketed paste are no
// command: the screen and the menu file stay as they were, and the keys
// typed after it act as ever.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/menu_fixture.h"

namespace {

struct ReportCase {
  const char* name;
  std::string_view bytes;  // Written in one write.
};

void PrintTo(const ReportCase& test, std::ostream* out) { *out << test.name; }

// Read as keys, each report's bytes would delete ("D", or "d" upper-cased),
// quit, append or step: the "[" of ESC [ alone steps backward.
// clang-format off
const ReportCase kReports[] = {
    {"X10MouseButtonD", "\x1b[MD!!"},
    {"X10MouseColumnQ", "\x1b[M Q!"},
    {"X10MouseRowI", "\x1b[M !I"},
    {"X10MouseWithAlt", "\x1b\x1b[M]!!"},
    {"X10MouseRawColumnPast129", "\x1b[M \xc5" "D"},
    {"Utf8Mouse", "\x1b[M \xc2\xa0" "D"},
    {"SgrMouse", "\x1b[<0;68;81M\x1b[<0;68;81m"},
    {"UrxvtMouse", "\x1b[32;68;81M"},
    {"Focus", "\x1b[I\x1b[O"},
    {"PasteMarkers", "\x1b[200~\x1b[201~"},
    {"CursorPosition", "\x1b[24;80R"},
    {"CursorPositionWithAlt", "\x1b\x1b[5;10R"},
    {"DeviceAttributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c\x1b[>41;380;0c"},
    {"ModeReport", "\x1b[?2004;2$y"},
    {"WindowSize", "\x1b[8;25;80t"},
    {"DcsCapabilityReply", "\x1bP1+r6b6d6f7573=1b5b4d\x1b\\"},
    {"OscColourReplyEndedByBel", "\x1b]11;rgb:dddd/0000/0000\x07"},
    {"OscColourReplyEndedBySt", "\x1b]11;rgb:dddd/0000/0000\x1b\\"},
    // String sequences whatever their first byte.
    {"ApcOfALetter", "\x1b_D\x1b\\"},
    {"PmOfALetter", "\x1b^D\x1b\\"},
    {"SosOfALetter", "\x1bXD\x1b\\"},
    {"DcsOfALetter", "\x1bPD\x1b\\"},
    {"OscOfALetterEndedByBel", "\x1b]D\x07"},
    {"GraphicsReply", "\x1b_Gi=31;OK\x1b\\"},
    // C1 controls: 8-bit, and U+009B and its kind in UTF-8.
    {"EightBitCsiWithParameters", "\x9b" "12;1D"},
    {"Utf8CsiWithParameters", "\xc2\x9b" "4;1I"},
    {"EightBitDcsEndedByEightBitSt", "\x90" "D\x9c"},
    {"Utf8OscEndedByBel", "\xc2\x9d" "D\x07"},
    // A paste is text, no command.
    {"BracketedPasteOfCommands", "\x1b[200~QIDQ\x1b[201~"},
    {"BracketedPasteOfStepsAndKeys", "\x1b[200~[]d\r\x1b[21~\x1b[6~\x1b[201~"},
};
// clang-format on

// clang-format off
const std::vector<FixtureRecord> kRecords = {
    {.x = 1, .y = 2, .option_text = "First", .active_color = 14, .inactive_color = 7,
     .cmd_key = "F", .m_string = "one"},
    {.x = 3, .y = 4, .option_text = "Second", .active_color = 13, .inactive_color = 6,
     .cmd_key = "S", .m_string = "two"},
    {.x = 5, .y = 6, .option_text = "Third", .active_color = 12, .inactive_color = 5,
     .cmd_key = "T", .m_string = ""},
};
// clang-format on

class TerminalReportsTest : public EndToEndTest, public ::testing::WithParamInterface<ReportCase> {
 protected:
  // Opens the menu on record 0, writes `report`, steps with "]" and quits:
  // record 1 shows, the run ends with status 0, the file is as it was.
  // Returns every byte the editor sent to the terminal.
  std::string StepForwardAfter(std::string_view report) {
    WriteMenuFile(PathOf("MENU.SWL"), kRecords);
    const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
    auto session = OpenEditor("MENU");
    EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, kRecords[0])));
    if (!report.empty()) session->Send(report);
    session->Send("]");
    EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(1, kRecords[1])));
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0)) << session->ScreenText();
    EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine("MENU.SWL"));
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), before);
    return session->Transcript();
  }
};

// The same run without the report is the reference: byte for byte the same
// output means the report drew nothing, not even for a moment.
TEST_P(TerminalReportsTest, AreNoCommandAndTheKeysAfterThemAct) {
  const std::string reference = StepForwardAfter("");
  const std::string transcript = StepForwardAfter(GetParam().bytes);
  const auto differs =
      std::mismatch(transcript.begin(), transcript.end(), reference.begin(), reference.end())
          .first -
      transcript.begin();
  EXPECT_TRUE(transcript == reference)
      << "the output differs from the run without the report from byte " << differs << " of "
      << transcript.size() << " (reference " << reference.size() << ")";
}

INSTANTIATE_TEST_SUITE_P(Reports, TerminalReportsTest, ::testing::ValuesIn(kReports),
                         ::testing::PrintToStringParamName());

}  // namespace
