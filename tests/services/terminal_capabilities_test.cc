#include "services/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/pc_keys.h"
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
    screen_.Feed(ExpandCapability(capabilities_.cursor_address, 1, 0) +
                   capabilities_.delete_line);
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
// terminal's strings, is the PC key it names: through the standard forms,
// which know the keys apart from the names, or through the strings
// themselves. Where a string is also a standard form of something else,
// the standard form is what the decoder gives.
TEST(LoadTerminalCapabilities, TheTerminalsKeyStringsDecodeToTheKeysTheyName) {
  struct Clash {
    std::string_view term;
    PcKey key;
    Key decoded;
  };
  const Clash kClashes[] = {
      {"linux", PcKey::kBackTab, {0, 0xA5}},  // ESC Tab: Alt-Tab.
      {"sun", PcKey::kDelete, {8, 0}},        // DEL: Backspace.
  };
  for (const char* term : {"xterm-256color", "rxvt", "linux", "sun"}) {
    SCOPED_TRACE(term);
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(term, true);
    EXPECT_GE(capabilities.key_sequences.size(), 20u);
    KeyDecoder decoder(
        KeyDecoder::Options{.utf8 = true, .extra_sequences = capabilities.key_sequences});
    for (const auto& [bytes, key] : capabilities.key_sequences) {
      SCOPED_TRACE(testing::Message() << "scan code 0x" << std::hex << int{key.scan_code});
      Key expected = key;
      for (const Clash& clash : kClashes) {
        if (clash.term == term && Key{0, ScanCodesOf(clash.key).plain} == key) {
          expected = clash.decoded;
        }
      }
      EXPECT_EQ(Decode(decoder, bytes), std::vector<Key>{expected});
    }
  }
}

// Each capability name is read: an xterm declares every PC key but the
// keypad centre.
TEST(LoadTerminalCapabilities, ReadsAKeyStringForEachPcKey) {
  const TerminalCapabilities capabilities = LoadTerminalCapabilities("xterm-256color", true);
  std::set<uint8_t> scan_codes;
  for (const auto& [bytes, key] : capabilities.key_sequences) scan_codes.insert(key.scan_code);
  std::set<uint8_t> expected;
  for (const PcScanCodes& codes : kPcScanCodes) {
    if (&codes != &ScanCodesOf(PcKey::kCentre)) expected.insert(codes.plain);
  }
  EXPECT_EQ(scan_codes, expected);
  EXPECT_EQ(capabilities.key_sequences.size(), expected.size());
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
