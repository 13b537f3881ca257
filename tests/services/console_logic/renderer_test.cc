#include "services/console_logic/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"
#include "services/text/cp437.h"
#include "support/editor_texts.h"
#include "support/latin1_codeset.h"
#include "support/terminal_screen.h"
#include "support/utf8_oracle.h"

namespace {

// The PC colour a colour on the screen looks like, by the PC's own rule:
// blue, green and red are bits 0, 1 and 2, intensity bit 3. The hue is the
// components above the lowest (none: a grey); a bright hue lifts the others
// from zero too (light red is red with some green and blue), and the greys
// are black, dark grey (bright black), light grey (white) and bright white
// by their lightness.
int PcColorOf(Rgb rgb) {
  const int lowest = std::min({rgb.red, rgb.green, rgb.blue});
  const int hue =
      (rgb.blue > lowest ? 1 : 0) | (rgb.green > lowest ? 2 : 0) | (rgb.red > lowest ? 4 : 0);
  if (hue != 0) return hue | (lowest > 0 ? 8 : 0);
  return rgb.red == 0 ? 0 : rgb.red < 160 ? 8 : rgb.red < 250 ? 7 : 15;
}

// The PC colour the cell's foreground looks like; -1 for the default.
int ForegroundPcColor(const TerminalScreen& terminal, int column, int row) {
  const std::optional<Rgb> rgb = terminal.ForegroundRgb(column, row);
  return rgb ? PcColorOf(*rgb) : -1;
}

bool IsBlank(uint8_t character) { return character == ' ' || character == 0x00; }

// Whether the terminal's character shows the code page 437 byte: its glyph,
// or where the codeset is not UTF-8 its ASCII stand-in.
bool Shows(uint32_t shown, uint8_t character, bool utf8) {
  if (IsBlank(character)) {
    return shown == ' ';
  }
  if (utf8) {
    return Cp437FromCodePoint(static_cast<char32_t>(shown)) == character;
  }
  return shown == static_cast<uint8_t>(Cp437AsciiStandIn(character));
}

// Every cell where the terminal does not show the model, one line each, and
// the cursor if it is elsewhere. On a terminal with colours every cell of
// the model shows on its own background, blanks too, whatever their
// foreground (black for all the editor writes); without
// colours every cell keeps the terminal's own. The rest of a terminal larger
// than the model must be blank.
std::string Differences(const TerminalScreen& terminal, const ScreenModel& screen, bool utf8,
                        int terminal_columns, int terminal_rows, bool bold_is_bright,
                        bool in_color = true) {
  std::string differences;
  for (int row = 0; row < terminal_rows; ++row) {
    for (int column = 0; column < terminal_columns; ++column) {
      const bool inside = column < screen.Columns() && row < screen.Rows();
      const Cell cell = inside ? screen.At(column, row) : Cell{' ', 7};
      const std::string where = "(" + std::to_string(column) + "," + std::to_string(row) + ") ";
      if (!Shows(terminal.Character(column, row), cell.character, utf8)) {
        differences += where + "shows U+" + std::to_string(terminal.Character(column, row)) +
                       ", wanted byte " + std::to_string(cell.character) + "\n";
        continue;
      }
      if (inside && in_color && terminal.PcBackground(column, row) != cell.Background()) {
        differences += where + "background " + std::to_string(terminal.PcBackground(column, row)) +
                       ", wanted " + std::to_string(cell.Background()) + "\n";
      }
      if (!in_color && terminal.TerminalBackground(column, row) != kDefaultColor) {
        differences += where + "has a background of its own\n";
      }
      if (IsBlank(cell.character) || !in_color) {
        continue;
      }
      const int color = cell.Foreground();
      if (ForegroundPcColor(terminal, column, row) != color) {
        differences += where + "looks like PC colour " +
                       std::to_string(ForegroundPcColor(terminal, column, row)) + ", wanted " +
                       std::to_string(color) + "\n";
      }
      if (!bold_is_bright && terminal.Bold(column, row)) {
        differences += where + "is bold\n";
      }
    }
  }
  if (terminal.CursorColumn() != screen.CursorColumn() ||
      terminal.CursorRow() != screen.CursorRow()) {
    differences += "cursor at (" + std::to_string(terminal.CursorColumn()) + "," +
                   std::to_string(terminal.CursorRow()) + "), wanted (" +
                   std::to_string(screen.CursorColumn()) + "," +
                   std::to_string(screen.CursorRow()) + ")\n";
  }
  if (!terminal.CursorVisible()) {
    differences += "cursor hidden\n";
  }
  return differences;
}

void WriteLine(ScreenModel& screen, std::string_view text) {
  for (char character : text) {
    screen.Write(static_cast<uint8_t>(character));
  }
  screen.EndLine();
}

// The command loop's screen: the option in light cyan, the commands in blue.
void WriteEditorScreen(ScreenModel& screen, int record) {
  screen.Clear();
  screen.SetForeground(11);
  FixtureRecord option = RecordSaying(kDefaultOptionText);
  option.x = 10;
  option.y = static_cast<int16_t>(record + 3);
  option.active_color = 14;
  option.inactive_color = 3;
  option.cmd_key = "G";
  for (const std::string& line : OptionRows(record, option)) {
    WriteLine(screen, line);
  }
  screen.SetForeground(1);
  for (const std::string& line : kMenuLines) {
    WriteLine(screen, line);
  }
}

// xterm-like, 8 colours: the bright half must come from bold. No delete
// line, so a scroll goes through ind on the bottom line.
TerminalCapabilities EightColorCapabilities() {
  TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
  capabilities.color_count = 8;
  capabilities.set_foreground = "\033[3%p1%dm";
  capabilities.delete_line = "";
  return capabilities;
}

// The fallback where the cursor address, the row and column addresses, the
// counted moves and the erase expand to nothing, as a broken entry's would:
// `text` tiparm cannot expand ("%"), or one that prints nothing ("%i"). None
// of them is a way, and the cursor is addressed the ANSI way.
TerminalCapabilities EmptyExpansionCapabilities(const char* text) {
  TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
  for (std::string* broken :
       {&capabilities.cursor_address, &capabilities.row_address, &capabilities.column_address,
        &capabilities.parm_down, &capabilities.parm_up, &capabilities.parm_right,
        &capabilities.parm_left, &capabilities.erase_chars}) {
    *broken = text;
  }
  return capabilities;
}

// An entry with a cursor address and no other way to move or to erase
// cells (it keeps el, which the way out needs): every other way is missing,
// none of them a free move.
TerminalCapabilities AddressOnlyCapabilities() {
  TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
  for (std::string* missing :
       {&capabilities.row_address, &capabilities.column_address, &capabilities.parm_down,
        &capabilities.parm_up, &capabilities.parm_right, &capabilities.parm_left,
        &capabilities.erase_chars, &capabilities.cursor_home, &capabilities.carriage_return,
        &capabilities.cursor_down, &capabilities.cursor_up, &capabilities.cursor_right,
        &capabilities.cursor_left}) {
    missing->clear();
  }
  return capabilities;
}

struct Terminal {
  const char* name;
  TerminalCapabilities capabilities;
  bool bold_is_bright;
  bool color = true;  // It shows colours (and so the black background).
};

// The fallback, a made-up 8-colour terminal, installed terminfo entries
// (tmux and screen have no bce, so blanks are written black; linux and tmux
// end sgr0 with SI; vt100 has no colours at all), and the fallback with
// moves that expand to nothing or are missing.
std::vector<Terminal> Terminals() {
  return {{"ansi fallback, 16 colours", AnsiFallbackCapabilities(true), false},
          {"8 colours, bold for bright", EightColorCapabilities(), true},
          {"xterm-256color", LoadTerminalCapabilities("xterm-256color", true), false},
          {"linux", LoadTerminalCapabilities("linux", true), true},
          {"tmux", LoadTerminalCapabilities("tmux", true), true},
          {"screen", LoadTerminalCapabilities("screen", true), true},
          {"vt100, no colours", LoadTerminalCapabilities("vt100", true), false, false},
          {"moves tiparm cannot expand", EmptyExpansionCapabilities("%"), false},
          {"moves that print nothing", EmptyExpansionCapabilities("%i"), false},
          {"a cursor address and no other move", AddressOnlyCapabilities(), false}};
}

// The test terminal as the entry describes it: bold for bright where it has
// eight colours, and an erase in the background in force only where it has
// back-colour erase, otherwise in the terminal's own.
TerminalScreen::Kind KindOf(const Terminal& terminal) {
  return {.bold_is_bright = terminal.bold_is_bright,
          .back_color_erase = terminal.capabilities.background_color_erase};
}

constexpr int kColumns = 40;
constexpr int kRows = 20;  // The editor screen fits without scrolling.

struct Change {
  const char* name;
  std::function<void(ScreenModel&)> apply;
  // What the ANSI fallback sends for it, where that shows a way of moving or
  // erasing being taken as the cheapest; null where not checked.
  const char* fallback_bytes = nullptr;
};

// Changes between two renders; each must leave the terminal showing the
// model, whatever came before. The editor screen leaves the pen blue and the
// cursor at (0, 18).
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      // Every way of moving and erasing, each where it is the cheapest.
      {"down a row, two cells left",
       [](ScreenModel& s) {
         s.Put(5, 2, '7');
         s.Put(4, 3, '8');
       },
       "\033[3;6H7\n\b\b8\033[19d\r"},
      // Never a tab, whatever it would save: the stops are the user's.
      {"along a row by a column address",
       [](ScreenModel& s) {
         s.SetForeground(11);
         s.Put(0, 1, 'a');
         s.Put(17, 1, 'b');
       },
       "\033[2d\033[96ma\033[18Gb\033[19d\r"},
      {"a line cut short",
       [](ScreenModel& s) {
         for (int column = 6; column < kColumns; ++column) s.Put(column, 8, ' ');
       },
       "\033[9;8H\033[K\033[19d\r"},
      {"blanks inside a line",
       [](ScreenModel& s) {
         for (int column = 0; column < 14; ++column) s.Put(column, 10, ' ');
       },
       "\033[8A       \033[7X\033[8B\r"},
      {"cursor up three rows", [](ScreenModel& s) { s.MoveCursor(0, 15); }, "\033[3A"},
      {"cursor up one row", [](ScreenModel& s) { s.MoveCursor(0, 17); }, "\033[A"},
      {"cursor down one row", [](ScreenModel& s) { s.MoveCursor(0, 19); }, "\n"},
      {"cursor to a row far up", [](ScreenModel& s) { s.MoveCursor(0, 2); }, "\033[3d"},
      {"cursor home", [](ScreenModel& s) { s.MoveCursor(0, 0); }, "\033[H"},
      {"to a column far to the left",
       [](ScreenModel& s) {
         s.SetForeground(14);
         s.Put(35, 18, 'x');
         s.MoveCursor(5, 18);
       },
       "\033[36G\033[93mx\033[6G"},
      {"a few columns to the left",
       [](ScreenModel& s) {
         s.SetForeground(14);
         s.Put(30, 18, 'x');
         s.MoveCursor(26, 18);
       },
       "\033[31G\033[93mx\033[5D"},
      {"one cell right over another colour",
       [](ScreenModel& s) {
         s.SetForeground(12);
         s.Put(0, 0, 'c');
         s.Put(2, 0, 'm');
       },
       "\033[H\033[91mc\033[Cm\033[19d\r"},
      {"a row far up",
       [](ScreenModel& s) {
         s.SetForeground(11);
         s.Put(0, 3, 'y');
       },
       "\033[4d\033[96my\033[19d\b"},
      {"rows down by a count",
       [](ScreenModel& s) {
         s.SetForeground(11);
         s.Put(0, 0, 'y');
         s.Put(0, 9, 'y');
       },
       "\033[H\033[96my\033[9B\by\033[9B\b"},
      {"the last column, then the next row",
       [](ScreenModel& s) {
         s.SetForeground(15);
         s.Put(kColumns - 1, 14, '#');
         s.Put(0, 15, '#');
         s.MoveCursor(3, 15);
       },
       "\033[15;40H\033[97m#\033[16d\r#\033[4G"},
      {"carriage return",
       [](ScreenModel& s) {
         s.SetForeground(1);
         s.Put(20, 18, 'z');
         s.MoveCursor(0, 18);
       },
       "\033[21Gz\r"},
      // The pen set before the move, so the cells on the way in its colour
      // are written again: home, "Co", the new glyph.
      {"the pen first, then cells written again",
       [](ScreenModel& s) {
         s.SetForeground(11);
         s.Put(2, 0, 'Z');
         s.MoveCursor(3, 0);
       },
       "\033[96m\033[HCoZ"},
      {"nothing", [](ScreenModel&) {}},
      {"one character", [](ScreenModel& s) { s.Put(3, 0, 'Z'); }},
      {"one colour",
       [](ScreenModel& s) {
         s.SetForeground(12);
         s.Put(0, 2, s.At(0, 2).character);
       }},
      {"text erased",
       [](ScreenModel& s) {
         for (int column = 0; column < 10; ++column) s.Put(column, 2, ' ');
       }},
      {"two cells apart, same colour between",
       [](ScreenModel& s) {
         s.Put(0, 0, 'c');
         s.Put(3, 0, 'M');
       }},
      {"two cells apart, another colour between",
       [](ScreenModel& s) {
         s.SetForeground(12);
         s.Put(0, 0, 'c');
         s.Put(3, 0, 'M');
       }},
      {"cursor only", [](ScreenModel& s) { s.MoveCursor(7, 3); }},
      {"cursor one right over a blank",
       [](ScreenModel& s) { s.MoveCursor(s.CursorColumn() + 1, s.CursorRow()); }},
      {"scroll one line",
       [](ScreenModel& s) {
         s.MoveCursor(0, kRows - 1);
         s.SetForeground(14);
         WriteLine(s, "new bottom line");
       }},
      {"scroll three lines",
       [](ScreenModel& s) {
         s.MoveCursor(0, kRows - 1);
         for (int i = 0; i < 3; ++i) WriteLine(s, "line " + std::to_string(i));
       }},
      {"scroll past the whole screen",
       [](ScreenModel& s) {
         s.MoveCursor(0, kRows - 1);
         for (int i = 0; i < kRows + 2; ++i) WriteLine(s, "again " + std::to_string(i));
       }},
      {"scroll then rewrite what was there",
       [](ScreenModel& s) {
         s.MoveCursor(0, kRows - 1);
         s.EndLine();
         WriteEditorScreen(s, 0);
       }},
      {"cleared, another option", [](ScreenModel& s) { WriteEditorScreen(s, 1); }},
      {"cleared in another colour",
       [](ScreenModel& s) {
         s.SetForeground(2);
         s.Clear();
       }},
      {"a line wrapped over the last column",
       [](ScreenModel& s) {
         s.MoveCursor(kColumns - 3, 4);
         s.SetForeground(9);
         for (char c : std::string_view("wrapped")) s.Write(static_cast<uint8_t>(c));
       }},
      {"the bottom-right cell",
       [](ScreenModel& s) {
         s.SetForeground(15);
         s.Put(kColumns - 1, kRows - 1, '#');
         s.Put(kColumns - 1, kRows - 2, '#');
         s.MoveCursor(0, 0);
       }},
      // Backgrounds, as a preview of a menu paints them: behind glyphs, in
      // blanks, beside the black of the rest, and black again.
      {"a background behind text and blanks",
       [](ScreenModel& s) {
         s.SetAttribute(0x1E);  // Yellow on blue.
         for (int column = 0; column < 12; ++column) s.Put(column, 6, column % 3 ? 'b' : ' ');
         s.SetAttribute(0x4F);  // White on red, next to it.
         s.Put(12, 6, ' ');
         s.Put(13, 6, 'r');
       }},
      {"blanks on a background to the line's end",
       [](ScreenModel& s) {
         s.SetAttribute(0x70);
         for (int column = 20; column < kColumns; ++column) s.Put(column, 7, ' ');
       }},
      {"a background, then black again",
       [](ScreenModel& s) {
         s.SetAttribute(0x2A);
         for (int column = 0; column < 8; ++column) s.Put(column, 9, 'g');
         s.SetAttribute(0x0A);
         for (int column = 2; column < 6; ++column) s.Put(column, 9, 'g');
         s.SetAttribute(0x07);
         for (int column = 6; column < kColumns; ++column) s.Put(column, 9, ' ');
       }},
      {"every background in a row",
       [](ScreenModel& s) {
         for (int background = 0; background < 8; ++background) {
           s.SetAttribute(static_cast<uint8_t>(background << 4 | (7 - background)));
           s.Put(2 * background, 11, 'A' + background);
           s.Put(2 * background + 1, 11, ' ');
         }
       }},
      {"every colour in a row",
       [](ScreenModel& s) {
         s.MoveCursor(0, 5);
         for (int color : {9, 1, 15, 7, 8, 0, 12, 4, 11, 3, 14, 6, 13, 5, 10, 2}) {
           s.SetForeground(color);
           s.Write('A' + color);
         }
       }},
  };
  return changes;
}

// Every kind of terminal shows the model after every change, on a terminal
// of the model's size and on a larger one, as where the terminal claims more
// cells than the model takes: there the cells beyond the model stay blank,
// scrolls included. The terminal has no tab stops at all, as after the
// user's "tabs" cleared them: a tab would take the cursor to the last column.
TEST(Renderer, BringsTheTerminalToTheModelAfterEveryChange) {
  const struct {
    const char* name;
    int columns;
    int rows;
  } kTerminalSizes[] = {{"the model's size", kColumns, kRows},
                        {"larger than the model", kColumns + 7, kRows + 5}};
  for (const auto& size : kTerminalSizes) {
    for (const Terminal& terminal_kind : Terminals()) {
      for (const Change& change : Changes()) {
        SCOPED_TRACE(std::string(size.name) + ", " + terminal_kind.name + ", " + change.name);
        ScreenModel screen(kColumns, kRows);
        WriteEditorScreen(screen, 0);
        Renderer renderer(terminal_kind.capabilities);
        renderer.SetTerminalRows(size.rows);
        TerminalScreen terminal(size.columns, size.rows, KindOf(terminal_kind));
        terminal.Feed("\033[3g");
        terminal.Feed(renderer.Render(screen));
        ASSERT_EQ(Differences(terminal, screen, true, size.columns, size.rows,
                              terminal_kind.bold_is_bright, terminal_kind.color),
                  "");
        change.apply(screen);
        terminal.Feed(renderer.Render(screen));
        EXPECT_EQ(Differences(terminal, screen, true, size.columns, size.rows,
                              terminal_kind.bold_is_bright, terminal_kind.color),
                  "");
      }
    }
  }
}

TEST(Renderer, TakesTheCheapestWayToEachPlace) {
  for (const Change& change : Changes()) {
    if (change.fallback_bytes == nullptr) continue;
    SCOPED_TRACE(change.name);
    ScreenModel screen(kColumns, kRows);
    WriteEditorScreen(screen, 0);
    Renderer renderer(AnsiFallbackCapabilities(true));
    renderer.Render(screen);
    change.apply(screen);
    EXPECT_EQ(renderer.Render(screen), change.fallback_bytes);
  }
}

// Every update costs its floor at least, and not much more: what hiding and
// showing the cursor adds, and a fifth.
TEST(Renderer, SendsItsFloorAndLittleMore) {
  for (const Terminal& terminal_kind : Terminals()) {
    const size_t visibility = terminal_kind.capabilities.cursor_invisible.size() +
                              terminal_kind.capabilities.cursor_normal.size();
    for (const Change& change : Changes()) {
      SCOPED_TRACE(std::string(terminal_kind.name) + ", " + change.name);
      ScreenModel screen(kColumns, kRows);
      WriteEditorScreen(screen, 0);
      Renderer renderer(terminal_kind.capabilities);
      const size_t first_floor = renderer.FewestBytes(screen);
      const size_t first = renderer.Render(screen).size();
      EXPECT_GE(first, first_floor);
      EXPECT_LE(first, first_floor + first_floor / 10 + visibility);
      change.apply(screen);
      const size_t floor = renderer.FewestBytes(screen);
      const size_t sent = renderer.Render(screen).size();
      EXPECT_GE(sent, floor);
      EXPECT_LE(sent, floor + floor / 5 + visibility);
    }
  }
}

// The floor holds where the cursor ends among cells the update has just
// painted: the last move may write them again, as they now show what the
// model has. A row painted to its last column leaves the cursor's place
// unknown; from home, or a row or column address, writing a cell again
// reaches column 1.
TEST(Renderer, SendsItsFloorWhereTheCursorEndsOnCellsJustPainted) {
  for (const Terminal& terminal_kind : Terminals()) {
    for (int row : {0, 3}) {
      SCOPED_TRACE(std::string(terminal_kind.name) + ", row " + std::to_string(row));
      ScreenModel screen(kColumns, kRows);
      Renderer renderer(terminal_kind.capabilities);
      WriteEditorScreen(screen, 0);
      renderer.Render(screen);
      screen.SetAttribute(0x5E);
      for (int column = 0; column < kColumns; ++column) screen.Put(column, row, ' ');
      screen.MoveCursor(1, row);
      const size_t floor = renderer.FewestBytes(screen);
      EXPECT_GE(renderer.Render(screen).size(), floor);
    }
  }
}

TEST(Renderer, WorksOnATerminalLargerThanTheModel) {
  constexpr int kTerminalColumns = kColumns + 7;
  constexpr int kTerminalRows = kRows + 5;
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.name);
    ScreenModel screen(kColumns, kRows);
    WriteEditorScreen(screen, 0);
    Renderer renderer(AnsiFallbackCapabilities(true));
    TerminalScreen terminal(kTerminalColumns, kTerminalRows, false);
    terminal.Feed(renderer.Render(screen));
    change.apply(screen);
    terminal.Feed(renderer.Render(screen));
    EXPECT_EQ(Differences(terminal, screen, true, kTerminalColumns, kTerminalRows, false), "");
  }
}

// The cursor is hidden while a whole screen is painted, where it would be
// seen travelling, and stays showing for a small change, where hiding it
// would cost a good share of the update.
TEST(Renderer, HidesTheCursorOnlyForALongUpdate) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void(ScreenModel&)> apply;
    bool hidden;
  } kCases[] = {
      {"another option", [](ScreenModel& s) { WriteEditorScreen(s, 1); }, false},
      {"a whole screen of new text",
       [](ScreenModel& s) {
         s.Clear();
         for (int row = 0; row < kRows - 1; ++row) WriteLine(s, "a line of new text, number " + std::to_string(row));
       },
       true},
  };
  // clang-format on
  for (const Terminal& terminal_kind : Terminals()) {
    const std::string& hide = terminal_kind.capabilities.cursor_invisible;
    if (hide.empty()) continue;
    for (const auto& test : kCases) {
      SCOPED_TRACE(std::string(terminal_kind.name) + ", " + test.name);
      ScreenModel screen(kColumns, kRows);
      WriteEditorScreen(screen, 0);
      Renderer renderer(terminal_kind.capabilities);
      renderer.Render(screen);
      test.apply(screen);
      const std::string update = renderer.Render(screen);
      EXPECT_EQ(update.find(hide) != std::string::npos, test.hidden);
    }
  }
}

TEST(Renderer, PaintsOverWhateverTheTerminalShowed) {
  struct Case {
    const char* name;
    bool rendered_before;  // Then Invalidate, as after a stop and resume.
    const char* other_output;
  };
  // clang-format off
  const Case kCases[] = {
      // Text, a background colour and bold left by an earlier program.
      {"first paint", false, "\033[44;1;33mleft over\r\n\033[5;5Hmore\033[?25l"},
      {"after Invalidate", true, "\033[2J\033[3;1H\033[31mshell prompt $ \033[?25l"},
  };
  // clang-format on
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(kColumns, kRows);
    screen.SetForeground(1);
    WriteLine(screen, "(Q)uit");
    Renderer renderer(AnsiFallbackCapabilities(true));
    TerminalScreen terminal(kColumns, kRows, false);
    if (test.rendered_before) {
      terminal.Feed(renderer.Render(screen));
      renderer.Invalidate();
    }
    terminal.Feed(test.other_output);
    terminal.Feed(renderer.Render(screen));
    EXPECT_EQ(Differences(terminal, screen, true, kColumns, kRows, false), "");
  }
}

TEST(Renderer, RepaintsAtANewSize) {
  struct Size {
    int columns;
    int rows;
  };
  for (const Terminal& terminal_kind : Terminals()) {
    for (Size size : {Size{kColumns - 10, kRows - 4}, Size{kColumns + 10, kRows + 4}}) {
      SCOPED_TRACE(std::string(terminal_kind.name) + ", " + std::to_string(size.columns) + "x" +
                   std::to_string(size.rows));
      ScreenModel screen(kColumns, kRows);
      WriteEditorScreen(screen, 0);
      Renderer renderer(terminal_kind.capabilities);
      TerminalScreen terminal(kColumns, kRows, KindOf(terminal_kind));
      terminal.Feed(renderer.Render(screen));
      terminal.Resize(size.columns, size.rows);
      screen.Resize(size.columns, size.rows);
      terminal.Feed(renderer.Render(screen));
      EXPECT_EQ(Differences(terminal, screen, true, size.columns, size.rows,
                            terminal_kind.bold_is_bright, terminal_kind.color),
                "");
    }
  }
}

TEST(Renderer, SendsNothingWhenTheScreenLooksTheSame) {
  // clang-format off
  const Change kSameLooks[] = {
      {"no write at all", [](ScreenModel&) {}},
      {"cleared and written again", [](ScreenModel& s) { WriteEditorScreen(s, 0); }},
      {"blanks in other colours",
       [](ScreenModel& s) {
         s.SetForeground(5);
         for (int column = 0; column < kColumns; ++column) s.Put(column, kRows - 1, ' ');
       }},
      {"byte 0 where a space was", [](ScreenModel& s) { s.Put(kColumns - 1, 0, 0x00); }},
  };
  // clang-format on
  for (const Change& change : kSameLooks) {
    SCOPED_TRACE(change.name);
    ScreenModel screen(kColumns, kRows);
    WriteEditorScreen(screen, 0);
    Renderer renderer(AnsiFallbackCapabilities(true));
    ASSERT_FALSE(renderer.Render(screen).empty());
    change.apply(screen);
    EXPECT_EQ(renderer.Render(screen), "");
  }
}

// A caller keeps one buffer for every update: each update goes after what it
// holds, the same bytes as a render of its own, and one that changes
// nothing adds nothing.
TEST(Renderer, AppendsAnUpdateToWhatTheBufferHolds) {
  ScreenModel screen(kColumns, kRows);
  WriteEditorScreen(screen, 0);
  Renderer returning(LoadTerminalCapabilities("xterm-256color", true));
  Renderer appending(LoadTerminalCapabilities("xterm-256color", true));
  const std::function<void(ScreenModel&)> steps[] = {
      [](ScreenModel&) {},
      [](ScreenModel& s) { WriteEditorScreen(s, 1); },
      [](ScreenModel&) {},
  };
  for (const auto& step : steps) {
    step(screen);
    std::string buffer = "held";
    const std::string alone = returning.Render(screen);
    appending.Render(screen, buffer);
    EXPECT_EQ(buffer, "held" + alone);
  }
}

TEST(Renderer, SendsLittleForASmallChange) {
  const TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
  const size_t longest_address = ExpandCapability(capabilities.cursor_address, 99, 99).size();
  const size_t longest_color = ExpandCapability(capabilities.set_foreground, 15).size();
  struct Case {
    const char* name;
    std::function<void(ScreenModel&)> apply;
    size_t most_bytes;
  };
  // clang-format off
  const Case kCases[] = {
      // An address there, the colour, the glyph and an address back.
      {"one cell", [](ScreenModel& s) { s.Put(9, 0, '7'); },
       2 * longest_address + longest_color + 1},
      {"cursor moved", [](ScreenModel& s) { s.MoveCursor(20, 6); }, longest_address},
      // Writing the blank it passes over is the shortest move.
      {"cursor one right", [](ScreenModel& s) { s.MoveCursor(1, s.CursorRow()); }, 1},
      {"cursor far along its row", [](ScreenModel& s) { s.MoveCursor(30, s.CursorRow()); },
       longest_address},
      // The two cells between are written again rather than addressed.
      {"two cells of a word",
       [](ScreenModel& s) {
         s.SetForeground(11);
         s.Put(0, 0, 'c');
         s.Put(3, 0, 'M');
       },
       2 * longest_address + longest_color + 4},
      // From a known pen, on black, then the clear.
      {"screen cleared", [](ScreenModel& s) { s.Clear(); },
       capabilities.reset_attributes.size() +
           ExpandCapability(capabilities.set_background, 0).size() +
           capabilities.clear_screen.size()},
      // An address from scrolling, its line deleted, the new bottom line.
      {"one line scrolled up",
       [](ScreenModel& s) {
         s.MoveCursor(0, kRows - 1);
         s.EndLine();
       },
       2 * longest_address + capabilities.delete_line.size()},
  };
  // clang-format on
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    ScreenModel screen(kColumns, kRows);
    WriteEditorScreen(screen, 0);
    Renderer renderer(capabilities);
    renderer.Render(screen);
    test.apply(screen);
    EXPECT_LE(renderer.Render(screen).size(), test.most_bytes);
  }
}

// The length of the attribute sequence (ESC [ numbers m) at the start of
// `text`, which the renderer may make of several attributes; 0 for none.
size_t AttributesLength(std::string_view text) {
  if (!text.starts_with("\033[")) return 0;
  const size_t end = text.find_first_not_of("0123456789;", 2);
  return end != std::string_view::npos && text[end] == 'm' ? end + 1 : 0;
}

// Where `output` holds a control (C0, DEL, C1 or a byte that is no part of
// valid UTF-8) that does not begin one of the renderer's own sequences.
std::string StrayControls(std::string_view output, const std::vector<std::string>& own, bool utf8) {
  std::string stray;
  size_t i = 0;
  while (i < output.size()) {
    size_t own_length = AttributesLength(output.substr(i));
    for (const std::string& sequence : own) {
      if (!sequence.empty() && output.substr(i).starts_with(sequence)) {
        own_length = std::max(own_length, sequence.size());
      }
    }
    if (own_length > 0) {
      i += own_length;
      continue;
    }
    const auto byte = static_cast<uint8_t>(output[i]);
    size_t length = 1;
    bool control = byte < 0x20 || byte == 0x7F;
    if (byte >= 0x80) {
      length = utf8 ? WellFormedUtf8Length(output.substr(i)) : 0;
      // U+0080-U+009F are the C1 controls.
      control = length == 0 || (byte == 0xC2 && static_cast<uint8_t>(output[i + 1]) < 0xA0);
      length = std::max<size_t>(length, 1);
    }
    if (control) {
      stray += "byte " + std::to_string(byte) + " at " + std::to_string(i) + "\n";
    }
    i += length;
  }
  return stray;
}

std::vector<std::string> OwnSequences(const TerminalCapabilities& capabilities) {
  std::vector<std::string> own = {capabilities.clear_screen,     capabilities.bold,
                                  capabilities.reset_attributes, capabilities.cursor_invisible,
                                  capabilities.cursor_normal,    capabilities.scroll_forward,
                                  capabilities.delete_line,      capabilities.cursor_home,
                                  capabilities.carriage_return,  capabilities.cursor_down,
                                  capabilities.cursor_up,        capabilities.cursor_right,
                                  capabilities.cursor_left,      capabilities.clear_to_line_end};
  for (int color = 0; color < 16; ++color) {
    own.push_back(ExpandCapability(capabilities.set_foreground, color));
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      own.push_back(ExpandCapability(capabilities.cursor_address, row, column));
    }
  }
  for (const std::string* counted :
       {&capabilities.column_address, &capabilities.row_address, &capabilities.parm_down,
        &capabilities.parm_up, &capabilities.parm_right, &capabilities.parm_left,
        &capabilities.erase_chars}) {
    for (int count = 0; count <= kColumns; ++count) {
      own.push_back(ExpandCapability(*counted, count));
    }
  }
  return own;
}

TEST(Renderer, NoByteOfAnyCellReachesTheTerminalAsAControl) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "not UTF-8");
    const TerminalCapabilities capabilities = AnsiFallbackCapabilities(utf8);
    ScreenModel screen(kColumns, kRows);
    Renderer renderer(capabilities);
    TerminalScreen terminal(kColumns, kRows, false);
    terminal.Feed(renderer.Render(screen));
    // Every byte, the control ranges included, in changing colours.
    for (int byte = 0; byte < 256; ++byte) {
      screen.SetForeground(byte % 16);
      screen.Write(static_cast<uint8_t>(byte));
    }
    const std::string output = renderer.Render(screen);
    EXPECT_EQ(StrayControls(output, OwnSequences(capabilities), utf8), "");
    terminal.Feed(output);
    EXPECT_EQ(Differences(terminal, screen, utf8, kColumns, kRows, false), "");
    if (!utf8) {
      for (char byte : output) {
        EXPECT_LT(static_cast<uint8_t>(byte), 0x80);
      }
    }
  }
}

TEST(Renderer, ShowsControlBytesAsTheirGlyphs) {
  struct Case {
    uint8_t byte;
    uint32_t code_point;
  };
  const Case kCases[] = {{0x01, 0x263A}, {0x1B, 0x2190}, {0x7F, 0x2302},
                         {0x9B, 0x00A2}, {0x0D, 0x266A}, {0x00, ' '}};
  ScreenModel screen(kColumns, kRows);
  for (const Case& test : kCases) {
    screen.Write(test.byte);
  }
  Renderer renderer(AnsiFallbackCapabilities(true));
  TerminalScreen terminal(kColumns, kRows, false);
  terminal.Feed(renderer.Render(screen));
  for (int column = 0; column < static_cast<int>(std::size(kCases)); ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(terminal.Character(column, 0), kCases[column].code_point);
  }
}

TEST(Renderer, ColorsFollowThePcPalette) {
  for (const Terminal& terminal_kind : Terminals()) {
    if (!terminal_kind.color) continue;
    SCOPED_TRACE(terminal_kind.name);
    ScreenModel screen(kColumns, kRows);
    // Up the palette and down again, so bold is both set and taken off.
    for (int step = 0; step < 32; ++step) {
      const int color = step < 16 ? step : 31 - step;
      screen.SetForeground(color);
      screen.Write('0' + color);
    }
    Renderer renderer(terminal_kind.capabilities);
    TerminalScreen terminal(kColumns, kRows, KindOf(terminal_kind));
    terminal.Feed(renderer.Render(screen));
    for (int step = 0; step < 32; ++step) {
      const int color = step < 16 ? step : 31 - step;
      SCOPED_TRACE(color);
      EXPECT_EQ(ForegroundPcColor(terminal, step, 0), color);
      EXPECT_EQ(terminal.TerminalBackground(step, 0), 0);
      EXPECT_EQ(terminal.Bold(step, 0), terminal_kind.bold_is_bright && color >= 8);
    }
    // 8-15 are the bright forms of 0-7: no component darker, the whole
    // lighter. The greys in order: black, dark grey, light grey, white.
    for (int color = 0; color < 8; ++color) {
      SCOPED_TRACE(color);
      const Rgb dark = *terminal.ForegroundRgb(color, 0);
      const Rgb bright = *terminal.ForegroundRgb(color + 8, 0);
      EXPECT_GE(bright.red, dark.red);
      EXPECT_GE(bright.green, dark.green);
      EXPECT_GE(bright.blue, dark.blue);
      EXPECT_GT(bright.Sum(), dark.Sum());
    }
    EXPECT_LT(terminal.ForegroundRgb(8, 0)->Sum(), terminal.ForegroundRgb(7, 0)->Sum());
  }
}

TEST(Renderer, ResetLeavesTheTerminalInItsOwnState) {
  for (const Terminal& terminal_kind : Terminals()) {
    SCOPED_TRACE(terminal_kind.name);
    ScreenModel screen(kColumns, kRows);
    screen.SetForeground(14);
    WriteLine(screen, "File Closed.");
    Renderer renderer(terminal_kind.capabilities);
    TerminalScreen terminal(kColumns, kRows, KindOf(terminal_kind));
    terminal.Feed(renderer.Render(screen));
    // Hidden by whatever ran before; a terminal that cannot show the cursor
    // again cannot hide it either.
    const bool can_show_cursor = !terminal_kind.capabilities.cursor_normal.empty();
    if (can_show_cursor) terminal.Feed("\033[?25l");
    terminal.Feed(ResetBytes(terminal_kind.capabilities));
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_EQ(terminal.CursorColumn(), screen.CursorColumn());
    EXPECT_EQ(terminal.CursorRow(), screen.CursorRow());
    // What the shell writes next shows in the terminal's own colours.
    terminal.Feed("$");
    EXPECT_EQ(terminal.TerminalForeground(0, 1), kDefaultColor);
    EXPECT_EQ(terminal.TerminalBackground(0, 1), kDefaultColor);
    EXPECT_FALSE(terminal.Bold(0, 1));
  }
}

// A last update, the last line's tail and the reset go out together, in one
// write: the terminal shows the last screen, its cursor at the model's and
// visible. On a light terminal no blank the editor painted black stays so
// beside the last line or below it: from the end of the last line's text
// on, every cell shows the terminal's own background. What stands above
// keeps the black it was shown on.
TEST(Renderer, LeavingKeepsTheLastScreenAndGivesBackTheBackgroundAfterIt) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void(ScreenModel&)> before_last_line;
    std::string last_line;
  } kCases[] = {
      {"the closing line under the command list", [](ScreenModel&) {},
       "File Closed.   Saved under \"MENU.SWL\"."},
      {"^C on the bottom row, the screen scrolled",
       [](ScreenModel& s) {
         for (int row = 0; row < 5; ++row) WriteLine(s, "more");
       },
       "^C"},
      {"a last line as wide as the screen", [](ScreenModel&) {}, std::string(kColumns, '=')},
  };
  // clang-format on
  for (const Terminal& terminal_kind : Terminals()) {
    for (const auto& test : kCases) {
      SCOPED_TRACE(std::string(terminal_kind.name) + ", " + test.name);
      ScreenModel screen(kColumns, kRows);
      WriteEditorScreen(screen, 0);
      Renderer renderer(terminal_kind.capabilities);
      TerminalScreen terminal(kColumns, kRows, KindOf(terminal_kind));
      terminal.Feed(renderer.Render(screen));
      test.before_last_line(screen);
      screen.SetForeground(1);
      WriteLine(screen, test.last_line);
      std::string last_bytes = renderer.Render(screen);
      last_bytes += renderer.LastLineTail(screen);
      terminal.Feed(last_bytes + ResetBytes(terminal_kind.capabilities));

      // The cells in reading order after the last glyph written.
      int last_glyph = 0;
      for (int cell = 0; cell < kColumns * kRows; ++cell) {
        if (!IsBlank(screen.At(cell % kColumns, cell / kColumns).character)) last_glyph = cell;
      }
      std::string wrong;
      for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          const std::string where = "(" + std::to_string(column) + "," + std::to_string(row) + ")";
          if (!Shows(terminal.Character(column, row), screen.At(column, row).character, true)) {
            wrong += where + " shows another glyph\n";
          }
          const bool after_last_text = row * kColumns + column > last_glyph;
          const int background = terminal_kind.color && !after_last_text ? 0 : kDefaultColor;
          if (terminal.TerminalBackground(column, row) != background) {
            wrong += where + " background " +
                     std::to_string(terminal.TerminalBackground(column, row)) + ", wanted " +
                     std::to_string(background) + "\n";
          }
        }
      }
      EXPECT_EQ(wrong, "");
      EXPECT_EQ(terminal.CursorRow(), screen.CursorRow());
      EXPECT_EQ(terminal.CursorColumn(), screen.CursorColumn());
      EXPECT_TRUE(terminal.CursorVisible());
    }
  }
}

// In an 8-bit locale every glyph that the locale's codeset has goes as the
// codeset's byte, and only the others as their ASCII stand-ins; no byte of
// the C1 controls goes at all.
TEST(Renderer, ShowsTheGlyphsAnEightBitCodesetHas) {
  // C cedilla, e acute, the pound sign, degrees, the no-break space; then a
  // block, alpha and a face, which Latin-1 lacks.
  const std::string cells =
      "\x80\x82\x9C\xF8\xFF"
      "\xDB\xE0\x01";
  const std::string shown =
      "\xC7\xE9\xA3\xB0\xA0"
      "#ao";
  for (const bool latin1 : {true, false}) {
    SCOPED_TRACE(latin1 ? "Latin-1" : "ASCII alone");
    TerminalCapabilities capabilities = AnsiFallbackCapabilities(false);
    if (latin1) capabilities.byte_codeset = Latin1Codeset();
    ScreenModel screen(kColumns, kRows);
    for (const char cell : cells) screen.Write(static_cast<uint8_t>(cell));
    Renderer renderer(capabilities);
    const std::string output = renderer.Render(screen);
    std::string expected = shown;
    if (!latin1) {
      for (int index = 0; index < 5; ++index) {
        expected[index] = Cp437AsciiStandIn(static_cast<uint8_t>(cells[index]));
      }
    }
    EXPECT_NE(output.find(expected), std::string::npos) << output;
    EXPECT_EQ(std::count_if(output.begin(), output.end(),
                            [](char byte) { return (static_cast<uint8_t>(byte) & 0xE0) == 0x80; }),
              0);
  }
}

}  // namespace
