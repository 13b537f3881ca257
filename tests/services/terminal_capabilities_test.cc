#include "services/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/pc_keys.h"

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 20;

// A terminal emulator that the capabilities of a terminal are sent to, to
// see that each does on a real screen what it names.
class Emulator {
 public:
  Emulator() : terminal_(vterm_new(kRows, kColumns)) {
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(terminal_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Send(std::string_view bytes) { vterm_input_write(terminal_, bytes.data(), bytes.size()); }
  // The text of `row`, an empty cell a space.
  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < kColumns; ++column) {
      const uint32_t character = Cell(row, column).chars[0];
      text += character == 0 ? ' ' : static_cast<char>(character);
    }
    return text;
  }
  // The palette index of the cell's foreground, -1 for the default colour.
  int Foreground(int row, int column) const {
    const VTermScreenCell cell = Cell(row, column);
    return VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? -1 : cell.fg.indexed.idx;
  }
  VTermPos Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return position;
  }

 private:
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }

  VTerm* terminal_;
  VTermScreen* screen_;
};

const std::string kBlankRow(kColumns, ' ');

// The capabilities of an entry of the system's terminfo database, sent to
// the emulator.
class TerminalEntry : public testing::TestWithParam<const char*> {
 protected:
  const TerminalCapabilities capabilities_ = LoadTerminalCapabilities(GetParam(), true);
  Emulator emulator_;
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
  emulator_.Send("old\r\nlines");
  // Padding left in would show as text.
  emulator_.Send(capabilities_.clear_screen);
  for (int row = 0; row < kRows; ++row) {
    EXPECT_EQ(emulator_.Row(row), kBlankRow) << "row " << row;
  }
  EXPECT_EQ(emulator_.Cursor().row, 0);
  EXPECT_EQ(emulator_.Cursor().col, 0);
  emulator_.Send(ExpandCapability(capabilities_.cursor_address, 2, 4) + "x");
  EXPECT_EQ(emulator_.Row(2), "    x" + std::string(kColumns - 5, ' '));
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
    emulator_.Send(ExpandCapability(capabilities_.set_foreground, colors[index]) + "c");
    EXPECT_EQ(emulator_.Foreground(0, static_cast<int>(index)), colors[index]);
  }
  emulator_.Send(capabilities_.reset_attributes + "r");
  EXPECT_EQ(emulator_.Foreground(0, static_cast<int>(colors.size())), -1);
}

TEST_P(TerminalEntry, DeletesAndScrollsLines) {
  emulator_.Send("row0\r\nrow1\r\nrow2");
  if (!capabilities_.delete_line.empty()) {
    emulator_.Send(ExpandCapability(capabilities_.cursor_address, 1, 0) +
                   capabilities_.delete_line);
    EXPECT_EQ(emulator_.Row(1), "row2" + std::string(kColumns - 4, ' '));
    EXPECT_EQ(emulator_.Row(2), kBlankRow);
  }
  emulator_.Send(ExpandCapability(capabilities_.cursor_address, kRows - 1, 0) +
                capabilities_.scroll_forward);
  EXPECT_EQ(emulator_.Row(0).substr(0, 3), "row");
  EXPECT_NE(emulator_.Row(0), "row0" + std::string(kColumns - 4, ' '));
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
