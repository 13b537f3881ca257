#include "services/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// What the fields of one terminfo entry expand to, as the entries that come
// with the system's terminfo database describe them.
struct EntryCase {
  const char* term;
  int color_count;
  const char* clear_screen;
  const char* address_row_2_column_4;
  const char* bright_red;  // set_foreground of 9, empty without colours.
  const char* reset_attributes;
  const char* delete_line;
};

const EntryCase kEntries[] = {
    {"xterm-256color", 256, "\033[H\033[2J", "\033[3;5H", "\033[91m", "\033(B\033[m",
     "\033[M"},
    {"linux", 8, "\033[H\033[J", "\033[3;5H", "\033[39m", "\033[m\017", "\033[M"},
    {"tmux", 8, "\033[H\033[J", "\033[3;5H", "\033[39m", "\033[m\017", "\033[M"},
    // Its padding ("$<5>") is dropped: we write no delays.
    {"vt100", 0, "\033[H\033[J", "\033[3;5H", "", "\033[m\017", ""},
};

TEST(LoadTerminalCapabilities, ReadsTheTerminfoEntry) {
  for (const EntryCase& entry : kEntries) {
    SCOPED_TRACE(entry.term);
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(entry.term, true);
    EXPECT_EQ(capabilities.color_count, entry.color_count);
    EXPECT_EQ(capabilities.clear_screen, entry.clear_screen);
    EXPECT_EQ(ExpandCapability(capabilities.cursor_address, 2, 4), entry.address_row_2_column_4);
    EXPECT_EQ(ExpandCapability(capabilities.set_foreground, 9), entry.bright_red);
    EXPECT_EQ(capabilities.reset_attributes, entry.reset_attributes);
    EXPECT_EQ(capabilities.delete_line, entry.delete_line);
    EXPECT_EQ(capabilities.scroll_forward, "\n");
    EXPECT_TRUE(capabilities.utf8);
  }
}

TEST(LoadTerminalCapabilities, MapsTheTerminalsKeyStringsToScanCodes) {
  struct KeyCase {
    const char* term;
    const char* sequence;
    uint8_t scan_code;
  };
  const KeyCase kKeys[] = {
      {"xterm-256color", "\033OP", 0x3B},  {"xterm-256color", "\033[21~", 0x44},
      {"xterm-256color", "\033[23~", 0x85}, {"xterm-256color", "\033[24~", 0x86},
      {"xterm-256color", "\033OH", 0x47},  {"xterm-256color", "\033OF", 0x4F},
      {"xterm-256color", "\033[5~", 0x49}, {"xterm-256color", "\033[6~", 0x51},
      {"xterm-256color", "\033OA", 0x48},  {"xterm-256color", "\033OB", 0x50},
      {"xterm-256color", "\033OD", 0x4B},  {"xterm-256color", "\033OC", 0x4D},
      {"xterm-256color", "\033[2~", 0x52}, {"xterm-256color", "\033[3~", 0x53},
      {"xterm-256color", "\033[Z", 0x0F},  {"linux", "\033[[A", 0x3B},
      {"linux", "\033[[E", 0x3F},          {"linux", "\033[1~", 0x47},
      {"linux", "\033[4~", 0x4F},          {"linux", "\033\t", 0x0F},
  };
  for (const KeyCase& key : kKeys) {
    SCOPED_TRACE(std::string(key.term) + " " + (key.sequence + 1));
    const TerminalCapabilities capabilities = LoadTerminalCapabilities(key.term, true);
    const auto found =
        std::find_if(capabilities.key_sequences.begin(), capabilities.key_sequences.end(),
                     [&](const auto& entry) { return entry.first == key.sequence; });
    ASSERT_NE(found, capabilities.key_sequences.end());
    EXPECT_EQ(found->second, (Key{0, key.scan_code}));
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
