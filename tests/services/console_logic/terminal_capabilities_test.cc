#include "services/console_logic/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/console_logic/key_decoder.h"
#include "services/console_logic/pc_keys.h"
#include "support/terminal_screen.h"

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 20;

// The capabilities of an entry of the system's terminfo database, sent to
// a terminal emulator to see that each does what it names.
class TerminalEntry : public testing::TestWithParam<const char*> {
 protected:
  const TerminalCapabilities capabilities_ = LoadTerminalCapabilities(GetParam(), true);
  TerminalScreen screen_{kColumns, kRows, false};
};

// With and without colours and line deletion; vt100's strings carry padding.
INSTANTIATE_TEST_SUITE_P(LoadTerminalCapabilities, TerminalEntry,
                         testing::Values("xterm-256color", "linux", "tmux", "vt100"),
                         [](const testing::TestParamInfo<const char*>& entry) {
                           std::string name = entry.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_P(TerminalEntry, ClearsAndPlacesTheCursor) {
  screen_.Feed("old\r\nlines");
  // Padding left in would show as text.
  screen_.Feed(capabilities_.clear_screen);
  for (int row = 0; row < kRows; ++row) {
    EXPECT_EQ(screen_.RowText(row), "") << screen_.ScreenText();
  }
  EXPECT_EQ(screen_.CursorRow(), 0);
  EXPECT_EQ(screen_.CursorColumn(), 0);
  screen_.Feed(ExpandCapability(capabilities_.cursor_address, 2, 4) + "x");
  EXPECT_EQ(screen_.RowText(2), "    x");
  EXPECT_TRUE(capabilities_.utf8);
}

TEST_P(TerminalEntry, ShowsColoursAndResetsThem) {
  EXPECT_EQ(capabilities_.set_foreground.empty(), capabilities_.color_count == 0);
  // Every colour the terminal has, up to the PC's sixteen, and its last.
  std::vector<int> colors;
  for (int color = 0; color < std::min(capabilities_.color_count, 16); ++color) {
    colors.push_back(color);
  }
  if (capabilities_.color_count > 16) colors.push_back(capabilities_.color_count - 1);
  for (size_t index = 0; index < colors.size(); ++index) {
    SCOPED_TRACE(testing::Message() << "colour " << colors[index]);
    screen_.Feed(ExpandCapability(capabilities_.set_foreground, colors[index]) + "c");
    EXPECT_EQ(screen_.TerminalForeground(static_cast<int>(index), 0), colors[index]);
  }
  screen_.Feed(capabilities_.reset_attributes + "r");
  EXPECT_EQ(screen_.TerminalForeground(static_cast<int>(colors.size()), 0), kDefaultColor);
}

TEST_P(TerminalEntry, DeletesAndScrollsLines) {
  screen_.Feed("row0\r\nrow1\r\nrow2");
  if (!capabilities_.delete_line.empty()) {
    screen_.Feed(ExpandCapability(capabilities_.cursor_address, 1, 0) + capabilities_.delete_line);
    EXPECT_EQ(screen_.RowText(1), "row2");
    EXPECT_EQ(screen_.RowText(2), "");
  }
  screen_.Feed(ExpandCapability(capabilities_.cursor_address, kRows - 1, 0) +
               capabilities_.scroll_forward);
  // The top line goes: row1 is on it, or row2 once row1 was deleted.
  EXPECT_EQ(screen_.RowText(0), capabilities_.delete_line.empty() ? "row1" : "row2")
      << screen_.ScreenText();
}

std::vector<Key> Decode(KeyDecoder& decoder, std::string_view bytes) {
  for (const char byte : bytes) decoder.Feed(static_cast<uint8_t>(byte));
  decoder.Timeout();
  std::vector<Key> keys;
  while (decoder.HasKey()) keys.push_back(decoder.PopKey());
  return keys;
}

// Every key string a terminal declares, sent to the decoder given that
// terminal's strings, is the PC key it names, also where it is a standard
// form of something else.
TEST(LoadTerminalCapabilities, TheTerminalsKeyStringsDecodeToTheKeysTheyName) {
  for (const char* term : {"xterm-256color", "rxvt", "linux", "sun", "vt100", "cons25"}) {
    SCOPED_TRACE(term);
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(term, true);
    EXPECT_GE(capabilities.key_strings.size(), 14u);
    KeyDecoder decoder(KeyDecoder::Options{.utf8 = true, .key_strings = capabilities.key_strings});
    for (const auto& [bytes, key] : capabilities.key_strings) {
      SCOPED_TRACE(testing::Message() << "scan code 0x" << std::hex << int{key.scan_code});
      EXPECT_EQ(Decode(decoder, bytes), std::vector<Key>{key});
    }
  }
}

// The strings of these entries that the standard forms read as other keys
// (or as reports): on each terminal they are its keys.
TEST(LoadTerminalCapabilities, AClashWithAStandardFormIsTheTerminalsKey) {
  struct Clash {
    const char* term;
    std::string_view bytes;
    PcKey key;
    std::vector<Key> standard;  // What the standard forms make of the bytes.
  };
  // clang-format off
  const Clash kClashes[] = {
      {"linux", "\x1b\t", PcKey::kBackTab, {{0, 0xA5}}},  // Alt-Tab.
      {"vt100", "\x1bOt", PcKey::kF5, {{'4', 0}}},         // Keypad characters.
      {"vt100", "\x1bOu", PcKey::kF6, {{'5', 0}}},
      {"vt100", "\x1bOv", PcKey::kF7, {{'6', 0}}},
      {"vt100", "\x1bOl", PcKey::kF8, {{',', 0}}},
      {"vt100", "\x1bOw", PcKey::kF9, {{'7', 0}}},
      {"vt100", "\x1bOx", PcKey::kF10, {{'8', 0}}},
      {"cons25", "\x1b[P", PcKey::kF4, {{0, 0x3B}}},  // F1 to F4.
      {"cons25", "\x1b[Q", PcKey::kF5, {{0, 0x3C}}},
      {"cons25", "\x1b[R", PcKey::kF6, {{0, 0x3D}}},
      {"cons25", "\x1b[S", PcKey::kF7, {{0, 0x3E}}},
      {"cons25", "\x1b[O", PcKey::kF3, {}},                // A focus report.
      {"cons25", "\x1b[G", PcKey::kPageDown, {{0, 0x4C}}},  // The keypad centre.
      {"cons25", "\x7f", PcKey::kDelete, {{8, 0}}},         // Backspace.
      {"sun", "\x7f", PcKey::kDelete, {{8, 0}}},
  };
  // clang-format on
  for (const Clash& clash : kClashes) {
    // clang-format off
    SCOPED_TRACE(testing::Message() << clash.term << " "
                                    << testing::PrintToString(std::string(clash.bytes)));
    // clang-format on
    KeyDecoder standard;
    EXPECT_EQ(Decode(standard, clash.bytes), clash.standard);
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(clash.term, true);
    KeyDecoder decoder(KeyDecoder::Options{.utf8 = true, .key_strings = capabilities.key_strings});
    EXPECT_EQ(Decode(decoder, clash.bytes), (std::vector<Key>{{0, ScanCodesOf(clash.key).plain}}));
    // Backspace stays Backspace where the Delete key sends DEL.
    EXPECT_EQ(Decode(decoder, "\x08"), (std::vector<Key>{{8, 0}}));
  }
}

// Each capability name is read: an xterm declares every PC key but the
// keypad centre.
TEST(LoadTerminalCapabilities, ReadsAKeyStringForEachPcKey) {
  const TerminalCapabilities capabilities = LoadTerminalCapabilities("xterm-256color", true);
  std::set<uint8_t> scan_codes;
  for (const auto& [bytes, key] : capabilities.key_strings) scan_codes.insert(key.scan_code);
  std::set<uint8_t> expected;
  for (const PcScanCodes& codes : kPcScanCodes) {
    if (&codes != &ScanCodesOf(PcKey::kCentre)) expected.insert(codes.plain);
  }
  EXPECT_EQ(scan_codes, expected);
  EXPECT_EQ(capabilities.key_strings.size(), expected.size());
}

// Bracketed paste is turned on at start and off in the reset: by the
// entry's own strings, or the private mode where the entry speaks ANSI
// without naming it; a terminal of other strings (vt52) is sent neither.
TEST(LoadTerminalCapabilities, TurnsBracketedPasteOnWhereTheTerminalSpeaksAnsi) {
  // clang-format off
  const struct {
    const char* term;
    bool paste_mode;
  } kCases[] = {
      {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true},
      {"linux", true},          {"", true},              {"vt52", false},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.term);
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(test.term, true);
    EXPECT_EQ(StartBytes(capabilities), test.paste_mode ? "\x1b[?2004h" : "");
    const std::string reset = ResetBytes(capabilities);
    EXPECT_EQ(reset.ends_with("\x1b[?2004l"), test.paste_mode) << testing::PrintToString(reset);
  }
}

TEST(LoadTerminalCapabilities, FallsBackToAnsiWithoutAUsableEntry) {
  // dumb exists but cannot place the cursor.
  for (const char* term : {"no-such-terminal-at-all", "", "dumb"}) {
    SCOPED_TRACE(term);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(term, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const TerminalCapabilities fallback = AnsiFallbackCapabilities(false);
    EXPECT_EQ(capabilities.clear_screen, fallback.clear_screen);
    EXPECT_EQ(capabilities.cursor_address, fallback.cursor_address);
    EXPECT_EQ(capabilities.set_foreground, fallback.set_foreground);
    EXPECT_EQ(capabilities.color_count, fallback.color_count);
    EXPECT_FALSE(capabilities.utf8);
  }
  EXPECT_EQ(LoadTerminalCapabilities(nullptr, true).clear_screen,
            AnsiFallbackCapabilities(true).clear_screen);
}

TEST(AnsiFallbackCapabilities, SpeaksXtermWithSixteenColors) {
  const TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
  EXPECT_EQ(capabilities.color_count, 16);
  EXPECT_EQ(ExpandCapability(capabilities.cursor_address, 0, 0), "\033[1;1H");
  EXPECT_EQ(ExpandCapability(capabilities.cursor_address, 24, 79), "\033[25;80H");
  EXPECT_EQ(ExpandCapability(capabilities.set_foreground, 4), "\033[34m");
  EXPECT_EQ(ExpandCapability(capabilities.set_foreground, 14), "\033[96m");
  EXPECT_EQ(capabilities.reset_attributes, "\033[0m");
}

}  // namespace
