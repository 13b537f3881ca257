// What reaches the terminal: stored bytes only as code page 437 glyphs, the
// 16 colours on a terminal that has 8, and a screen of bounded size whatever
// size the terminal claims.
#include <string>
#include <string_view>
#include <vector>

#include "end_to_end_test.h"
#include "support/utf8_oracle.h"

namespace {

// Whether the program sent only text and its own sequences: valid UTF-8, and
// no control byte but ESC and the cursor moves CR, LF, BS and HT (no bell, no
// shift-out, no C1 byte). Stored CR, LF, BS and HT bytes show as their
// glyphs, which the rows read back from the screen check: sent raw, they
// would move the cursor and leave their glyph out.
::testing::AssertionResult OnlyTextAndSequences(std::string_view transcript) {
  for (size_t i = 0; i < transcript.size(); ++i) {
    const auto byte = static_cast<unsigned char>(transcript[i]);
    const bool move = byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t';
    if ((byte < 0x20 && byte != 0x1B && !move) || byte == 0x7F) {
      return ::testing::AssertionFailure()
             << "control byte 0x" << std::hex << int{byte} << " at offset " << std::dec << i;
    }
    if (byte < 0x80) continue;
    const size_t length = WellFormedUtf8Length(transcript.substr(i));
    if (length == 0) {
      return ::testing::AssertionFailure()
             << "byte 0x" << std::hex << int{byte} << " is not UTF-8, at offset " << std::dec << i;
    }
    i += length - 1;
  }
  return ::testing::AssertionSuccess();
}

// The most a session may keep resident, whatever the terminal's size.
constexpr long kPeakMemoryBoundKib = 8 * 1024;

using Terminal = EndToEndTest;

TEST_F(Terminal, ShowsStoredControlBytesAsGlyphsAndSendsNoneOfThem) {
  // A clear-screen, a bell, a C1 CSI, a title change, a shift-out and a NUL.
  constexpr char kStored[] = "<\x01\x1b[2J\x07\x9b\x7f\r\n\x1b]2;OWNED\x07\x0e\x00>";
  FixtureRecord hostile;
  hostile.option_text = std::string(kStored, sizeof kStored - 1);
  hostile.cmd_key = "\x1b\x9b";
  hostile.m_string = "\x08\x09\x0c\x1a";
  WriteMenuFile(PathOf("odd.SWL"), {hostile});
  const std::string before = ReadFileBytes(PathOf("odd.SWL"));

  auto session = OpenEditor("odd");
  EXPECT_TRUE(RowsAre(*session, 8,
                      {CmdKeyRow("\u2190\u00A2"), MStringRow("\u25D8\u25CB\u2640\u2192"),
                       OptionTextRow("<\u263A\u2190[2J\u2022\u00A2\u2302"
                                     "\u266A\u25D9\u2190]2;OWNED\u2022\u266B >")}));
  EXPECT_EQ(session->RowText(0), CommandRow(0));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_TRUE(OnlyTextAndSequences(session->Transcript()));
  EXPECT_EQ(ReadFileBytes(PathOf("odd.SWL")), before);
}

TEST_F(Terminal, ShowsBrightColorsAsBoldOnlyOnAnEightColorTerminal) {
  const struct {
    const char* term;
    bool bright_is_bold;
  } kCases[] = {{"xterm", true}, {"xterm-256color", false}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.term);
    PtyOptions options;
    options.term = test.term;
    options.bold_high_bright = test.bright_is_bold;
    auto session = StartEditor(options);
    EXPECT_TRUE(RowInColor(*session, 0, kWhite));
    EXPECT_TRUE(RowInColor(*session, 1, kYellow));
    EXPECT_TRUE(RowInColor(*session, 4, kRed));
    EXPECT_EQ(session->BoldAt(0, 0), test.bright_is_bold);
    EXPECT_FALSE(session->BoldAt(0, 4));
    session->Send("menu\r");
    ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
    EXPECT_TRUE(RowInColor(*session, 0, kLightCyan));
    EXPECT_EQ(session->BoldAt(0, 0), test.bright_is_bold);
    EXPECT_TRUE(RowInColor(*session, 12, kBlue));
    EXPECT_FALSE(session->BoldAt(0, 12));
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0));
  }
}

// A terminal may claim any size (here libvterm shows 80 x 25 of it): the
// editor answers as on any other, and its peak memory stays what it is at
// 80 x 25. Read just before the end, while the process still has it.
TEST_F(Terminal, ClaimingAHugeSizeCostsNoMemory) {
  WriteMenuFile(PathOf("menu.SWL"), {RecordSaying("Record 0"), RecordSaying("Record 1")});
  const struct {
    const char* name;
    int columns;
    int rows;
  } kCases[] = {{"80 x 25", 80, 25}, {"65535 x 65535", 65535, 65535}};
  std::vector<long> peaks;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    PtyOptions options;
    options.claimed_columns = test.columns;
    options.claimed_rows = test.rows;
    auto session = OpenEditor("menu", options);
    EXPECT_EQ(session->RowText(0), CommandRow(0));
    session->Send("]");
    EXPECT_TRUE(session->WaitForText(CommandRow(1)));
    EXPECT_TRUE(session->WaitForText("\"Record 1\""));
    peaks.push_back(session->PeakResidentKib());
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_TRUE(RowsAre(*session, kRowUnderMenu, {ClosingLine("menu.SWL")}));
    if (!kSanitizedBuild) {
      EXPECT_LT(peaks.back(), kPeakMemoryBoundKib);
    }
  }
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_GT(peaks[0], 0);
  EXPECT_LT(peaks[1], peaks[0] + 1024) << "KiB at 65535 x 65535 against 80 x 25";
}

}  // namespace
