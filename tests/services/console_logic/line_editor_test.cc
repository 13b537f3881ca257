#include "services/console_logic/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/console_testing.h"
#include "support/text_helpers.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Each byte of `typed` as the key with that character.
std::vector<Key> Typed(std::string_view typed) {
  std::vector<Key> keys;
  for (char character : typed) {
    keys.push_back({static_cast<uint8_t>(character), 0});
  }
  return keys;
}

// Feeds every key; true when exactly the last one ended the line.
bool FeedAll(LineEditor& editor, const std::vector<Key>& keys) {
  for (size_t index = 0; index < keys.size(); ++index) {
    if (editor.Feed(keys[index]) != (index + 1 == keys.size())) {
      return false;
    }
  }
  return true;
}

TEST(LineEditor, EditingKeys) {
  // clang-format off
  const struct {
    std::string_view name;
    std::string_view previous_line;
    std::vector<Key> keys;
    std::string_view text;
  } kCases[] = {
      {"plain line", "", Typed("abc\r"), "abc"},
      {"empty line", "old", Typed("\r"), ""},
      {"backspace", "", Typed("abc\x08" "d\r"), "abd"},
      {"ctrl-s", "", Typed("abc\x13\x13\r"), "a"},
      {"backspace on an empty line", "", Typed("\x08\x13" "a\r"), "a"},
      {"esc", "", Typed("abc\x1bxy\r"), "xy"},
      {"ctrl-a", "", Typed("abc\x01\r"), ""},
      {"ctrl-d", "hello", Typed("\x04\x04\r"), "he"},
      {"ctrl-d at the typed position", "hello", Typed("XY\x04\r"), "XYl"},
      {"ctrl-d past the previous line", "hi", Typed("abc\x04\r"), "abc"},
      {"ctrl-f", "hello", Typed("\x06\r"), "hello"},
      {"ctrl-f from the typed position", "hello", Typed("HE\x06\r"), "HEllo"},
      {"ctrl-f then ctrl-d find nothing more", "hi", Typed("\x06\x04\r"), "hi"},
      {"recall after an erase", "hello", Typed("abc\x08\x08\x06\r"), "aello"},
      {"other control keys ignored",
       "prev",
       Typed("a\x02\x03\x05\x07\x09\x0a\x0b\x0c\x0e\x10\x11\x12\x16\x17\x18\x1a\x1c\x1f" "b\r"),
       "ab"},
      {"codes up to 255 stored", "", Typed("\x7f\x80\xb3\xff\r"), "\x7f\x80\xb3\xff"},
      {"keys without a character ignored", "prev",
       {{'a', 0}, {0, 0x48}, {0, 0x53}, {0, 0x3B}, {0, 0x20}, {'b', 0}, {13, 0}}, "ab"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(40, 5);
    LineEditor editor(screen, Bytes(test.previous_line));
    EXPECT_TRUE(FeedAll(editor, test.keys));
    EXPECT_EQ(AsText(editor.Text()), test.text);
    // What is left on the screen is the line: erased echoes are blank again.
    EXPECT_EQ(screen.ToString(), test.text);
    EXPECT_EQ(screen.CursorColumn(), 0);
    EXPECT_EQ(screen.CursorRow(), 1);
  }
}

TEST(LineEditor, StoresAndEchoesAtMost126Characters) {
  std::string typed;
  for (int index = 0; index < 130; ++index) {
    typed.push_back(static_cast<char>('a' + index % 26));
  }
  ScreenModel screen(80, 25);
  LineEditor editor(screen, {});
  EXPECT_TRUE(FeedAll(editor, Typed(typed + "\r")));
  EXPECT_EQ(AsText(editor.Text()), typed.substr(0, 126));
  EXPECT_EQ(screen.RowText(0), typed.substr(0, 80));
  EXPECT_EQ(screen.RowText(1), typed.substr(80, 46));
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(LineEditor, RecallStopsAt126Characters) {
  const std::string previous(126, 'p');
  ScreenModel screen(80, 25);
  LineEditor editor(screen, Bytes(previous));
  EXPECT_TRUE(FeedAll(editor, Typed("ab\x06\x04\r")));
  EXPECT_EQ(AsText(editor.Text()), "ab" + previous.substr(2));
}

TEST(LineEditor, KeysAfterEnterAreIgnored) {
  ScreenModel screen(20, 5);
  LineEditor editor(screen, {});
  EXPECT_TRUE(FeedAll(editor, Typed("ok\r")));
  EXPECT_TRUE(editor.Feed({'x', 0}));
  EXPECT_TRUE(editor.Feed({8, 0}));
  EXPECT_EQ(AsText(editor.Text()), "ok");
  EXPECT_EQ(screen.ToString(), "ok");
}

TEST(LineEditor, EchoesAfterThePromptInTheCurrentColors) {
  ScreenModel screen(20, 5);
  screen.SetForeground(4);
  WriteString(screen, "Name : ");
  screen.SetForeground(11);
  LineEditor editor(screen, {});
  EXPECT_TRUE(FeedAll(editor, Typed("ab\x08\r")));
  EXPECT_EQ(screen.ToString(), "Name : a");
  EXPECT_EQ(screen.At(7, 0), (Cell{'a', 11}));
  EXPECT_EQ(screen.At(8, 0), (Cell{' ', 11}));
  EXPECT_EQ(screen.At(6, 0), (Cell{' ', 4}));
}

TEST(LineEditor, ErasesBackAcrossAWrap) {
  ScreenModel screen(10, 5);
  WriteString(screen, "Prompt");
  LineEditor editor(screen, {});
  EXPECT_FALSE(FeedAll(editor, Typed("abcdefgh")));
  EXPECT_EQ(screen.ToString(), "Promptabcd\nefgh");
  EXPECT_FALSE(FeedAll(editor, Typed("\x08\x08\x08\x08\x08")));
  EXPECT_EQ(screen.ToString(), "Promptabc");
  EXPECT_EQ(screen.CursorColumn(), 9);
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_TRUE(FeedAll(editor, Typed("XY\r")));
  EXPECT_EQ(AsText(editor.Text()), "abcXY");
  EXPECT_EQ(screen.ToString(), "PromptabcX\nY");
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(LineEditor, ErasesTheRightCellsAfterTheScreenScrolled) {
  ScreenModel screen(10, 3);
  WriteString(screen, "old");
  screen.EndLine();
  WriteString(screen, "above");
  screen.EndLine();
  LineEditor editor(screen, {});
  // The tenth character fills the bottom row: the screen scrolls up once.
  EXPECT_FALSE(FeedAll(editor, Typed("0123456789AB")));
  EXPECT_EQ(screen.ToString(), "above\n0123456789\nAB");
  EXPECT_FALSE(FeedAll(editor, Typed("\x08\x08\x08\x08")));
  EXPECT_EQ(screen.ToString(), "above\n01234567");
  EXPECT_EQ(screen.CursorColumn(), 8);
  EXPECT_EQ(screen.CursorRow(), 1);
  // Erasing the whole line stops at its first character, one row up.
  EXPECT_FALSE(FeedAll(editor, Typed("\x1b")));
  EXPECT_EQ(screen.ToString(), "above");
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(LineEditor, ErasingACharacterScrolledOffTheTopStopsOnTheTopRow) {
  ScreenModel screen(4, 2);
  screen.MoveCursor(0, 1);
  LineEditor editor(screen, {});
  // Rows of four: "abcd" scrolls off the top, "efgh" is the top row now.
  EXPECT_FALSE(FeedAll(editor, Typed("abcdefghij")));
  EXPECT_EQ(screen.ToString(), "efgh\nij");
  EXPECT_FALSE(FeedAll(editor, Typed("\x01")));
  EXPECT_EQ(screen.ToString(), "");
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_TRUE(FeedAll(editor, Typed("z\r")));
  EXPECT_EQ(AsText(editor.Text()), "z");
}

// A shrink past the cursor leaves the typed text where it stands; a key
// typed then starts the next row, and erasing it blanks that cell, also
// where the character scrolled the screen; grown back in between, typing
// goes on behind the text.
TEST(LineEditor, TypesAndErasesWhereTheCursorIsAfterAShrink) {
  // clang-format off
  const struct {
    std::string_view name;
    int prompt_row;
    bool grown_back;
    std::string_view typed_screen;   // After "Name: ab" and "x".
    std::string_view erased_screen;  // After one Backspace.
    int erased_row;                  // The cursor's, then.
  } kCases[] = {
      {"shrunk, a row below", 0, false, "Name\nx", "Name", 1},
      {"shrunk, on the bottom row", 2, false, "Name\nx", "Name", 2},
      {"grown back", 0, true, "Name: abx", "Name: ab", 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(10, 3);
    screen.MoveCursor(0, test.prompt_row);
    WriteString(screen, "Name: ");
    LineEditor editor(screen, {});
    EXPECT_FALSE(FeedAll(editor, Typed("ab")));
    screen.Resize(4, 3);
    if (test.grown_back) screen.Resize(10, 3);
    EXPECT_FALSE(FeedAll(editor, Typed("x")));
    EXPECT_EQ(screen.ToString().substr(screen.ToString().find_first_not_of('\n')),
              test.typed_screen);
    EXPECT_FALSE(FeedAll(editor, Typed("\x08")));
    EXPECT_EQ(screen.ToString().substr(screen.ToString().find_first_not_of('\n')),
              test.erased_screen);
    EXPECT_EQ(screen.CursorRow(), test.erased_row);
    EXPECT_TRUE(FeedAll(editor, Typed("\r")));
    EXPECT_EQ(AsText(editor.Text()), "ab");
  }
}

// A character erased while the terminal is narrower than its column puts
// the cursor back there: shrunk, it shows where the next character goes;
// grown back, the next character takes the erased one's place.
TEST(LineEditor, ErasingWhileShrunkLeavesTheCursorWhereTheCharacterWas) {
  ScreenModel screen(10, 3);
  WriteString(screen, "Name: ");
  LineEditor editor(screen, {});
  EXPECT_FALSE(FeedAll(editor, Typed("ab")));
  screen.Resize(4, 3);
  EXPECT_FALSE(FeedAll(editor, Typed("\x08")));
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.CursorRow(), 1);
  screen.Resize(10, 3);
  EXPECT_EQ(screen.ToString(), "Name: a");
  EXPECT_EQ(screen.CursorColumn(), 7);
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_TRUE(FeedAll(editor, Typed("x\r")));
  EXPECT_EQ(screen.ToString(), "Name: ax");
  EXPECT_EQ(AsText(editor.Text()), "ax");
}

}  // namespace
