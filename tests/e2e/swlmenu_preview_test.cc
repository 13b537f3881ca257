// swlmenu preview end to end: the menu on a real pseudo-terminal as the host
// draws it, the active option moved at the keyboard, the options off the
// screen listed, the terminal handed back; and the pictures written where
// standard output is not a terminal.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/terminfo_entry.h"
#include "support/utf8_oracle.h"
#include "swlmenu_run.h"

namespace {

// The row under the host's 80 x 25 screen: the status line.
constexpr int kStatusRow = 25;
constexpr size_t kHostColumnsOfTerminal = 80;

FixtureRecord Record(int16_t x, int16_t y, std::string text, uint8_t active, uint8_t inactive,
                     std::string key) {
  FixtureRecord record;
  record.x = x;
  record.y = y;
  record.option_text = std::move(text);
  record.active_color = active;
  record.inactive_color = inactive;
  record.cmd_key = std::move(key);
  return record;
}

// A menu of three options on the screen, the middle one with a background,
// and one below it.
std::vector<FixtureRecord> Menu() {
  return {Record(10, 5, "[M]essages", 0x70, 0x0B, "M"), Record(10, 6, "[F]iles", 0x4F, 0x1E, "F"),
          Record(30, 12, "\xC9\xCD\xBB Logoff", 0x2F, 0x0C, "G"),
          Record(3, 40, "Hidden", 0x07, 0x07, "H")};
}

// An option on the screen's bottom row, then ten above the screen.
std::vector<FixtureRecord> BottomRowAndTenAbove() {
  std::vector<FixtureRecord> records = {Record(0, 24, "Bottom row", 0x0E, 0x0E, "B")};
  for (int16_t n = 1; n <= 10; ++n) records.push_back(Record(n, -n, "Above", 7, 7, "A"));
  return records;
}

class SwlmenuPreview : public SwlmenuTest {
 protected:
  // Starts `swlmenu preview ARGUMENTS` with its standard output on the
  // terminal too, on a terminal of 80 columns and `rows` rows, and waits for
  // its status line.
  std::unique_ptr<PtySession> StartPreview(std::vector<std::string> arguments, int rows = 30) {
    arguments.insert(arguments.begin(), {SWLMENU_BINARY_PATH, "preview"});
    PtyOptions options;
    options.rows = rows;
    options.wrapper = {FindProgram("sh"), "-c", "exec \"$0\" \"$@\" > /dev/tty"};
    auto session = StartProgram(arguments, options);
    EXPECT_TRUE(session->WaitForText("Q leaves"));
    return session;
  }
};

// Whether `text` stands at (column, row) with every cell of it in PC colour
// `foreground` on `background`, the blanks' foreground apart.
::testing::AssertionResult TextAt(const PtySession& session, int column, int row,
                                  const std::string& text, int foreground, int background) {
  const std::vector<std::string> characters = Utf8Characters(text);
  // One character a cell; the row's trailing blanks are dropped.
  std::vector<std::string> cells = Utf8Characters(session.RowText(row));
  cells.resize(kHostColumnsOfTerminal, " ");
  std::string shown;
  for (int cell = column; cell < column + static_cast<int>(characters.size()); ++cell) {
    const std::string& character = characters[cell - column];
    shown += cells[cell];
    if (session.BackgroundAt(cell, row) != background ||
        (character != " " && session.ForegroundAt(cell, row) != foreground)) {
      return ::testing::AssertionFailure()
             << "(" << cell << "," << row << ") in " << session.ForegroundAt(cell, row) << " on "
             << session.BackgroundAt(cell, row) << ", wanted " << foreground << " on "
             << background;
    }
  }
  if (shown != text) {
    return ::testing::AssertionFailure()
           << "row " << row << " is \"" << session.RowText(row) << "\"\n"
           << session.ScreenText();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SwlmenuPreview, DrawsEachOptionAtItsPlaceInItsColoursAndListsTheOneOffTheScreen) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  auto session = StartPreview({"MENU.SWL"});
  // Option 0 active, black on light grey; the others inactive.
  EXPECT_TRUE(TextAt(*session, 10, 5, "[M]essages", 0, 7));
  EXPECT_TRUE(TextAt(*session, 10, 6, "[F]iles", 14, 1));
  // Code page 437 box drawing as its glyphs.
  EXPECT_TRUE(TextAt(*session, 30, 12, "\u2554\u2550\u2557 Logoff", 12, 0));
  EXPECT_TRUE(session->WaitForText("Option #3, key \"H\", at X 3, Y 40: outside the screen"));
  EXPECT_EQ(session->FindRow("Option #3, key"), kStatusRow + 1);
  EXPECT_EQ(session->RowText(kStatusRow),
            "Option #0 of 4, key \"M\", at X 10, Y 5   ] [ move, Q leaves");
  EXPECT_EQ(session->BackgroundAt(79, kStatusRow), 7);
  // Nothing of the menu beyond its texts: the rest of its rows are black blanks.
  for (const int row : {0, 4, 7, 24}) EXPECT_EQ(session->RowText(row), "") << row;
  EXPECT_EQ(session->BackgroundAt(40, 6), 0);
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

TEST_F(SwlmenuPreview, MovesTheActiveOptionWithTheKeysRoundAtBothEnds) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  auto session = StartPreview({"MENU.SWL"});
  // clang-format off
  const struct {
    const char* key;
    int active;
  } kSteps[] = {
      {"]", 1}, {"]", 2}, {"]", 3}, {"]", 0},  // Round at the end.
      {"[", 3},                                // Round at the start.
      {"\x1b[D", 2}, {"\x1b[A", 1},            // Left, Up.
      {"\x1b[C", 2}, {"\x1b[B", 3},            // Right, Down.
      {"x", 3},                                // Any other key stays.
  };
  // clang-format on
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.key);
    session->Send(step.key);
    // The status line comes last, under the options.
    const std::string status = "Option #" + std::to_string(step.active) + " of 4";
    ASSERT_TRUE(session->WaitForText(status));
    // Each option in its active colour exactly while it is active.
    EXPECT_TRUE(
        TextAt(*session, 10, 5, "[M]essages", step.active == 0 ? 0 : 11, step.active == 0 ? 7 : 0));
    EXPECT_TRUE(
        TextAt(*session, 10, 6, "[F]iles", step.active == 1 ? 15 : 14, step.active == 1 ? 4 : 1));
    EXPECT_TRUE(TextAt(*session, 30, 12, "\u2554\u2550\u2557 Logoff", step.active == 2 ? 15 : 12,
                       step.active == 2 ? 2 : 0));
  }
  EXPECT_TRUE(session->WaitForText("Option #3 of 4, key \"H\", at X 3, Y 40   ] [ move"));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

TEST_F(SwlmenuPreview, QOrEscLeavesWithTheTerminalHandedBackAndTheFileAsItWas) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  const std::string bytes = ReadFileBytes(PathOf("MENU.SWL"));
  for (const char* key : {"Q", "q", "\x1b"}) {
    SCOPED_TRACE(key[0] == '\x1b' ? "Esc" : key);
    auto session = StartPreview({"--active", "2", "MENU.SWL"});
    ASSERT_TRUE(session->WaitForText("Option #2 of 4"));
    const size_t mark = session->Transcript().size();
    session->Send(key);
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
    // The screen cleared, then the attributes reset and the cursor shown.
    for (int row = 0; row < session->Rows(); ++row) EXPECT_EQ(session->RowText(row), "") << row;
    const std::string last = session->Transcript().substr(mark);
    // As the session's terminal's own entry makes them.
    for (const char* capability : {"sgr0", "cnorm"}) {
      const std::string sent = TermString(PtyOptions{}.term, capability);
      ASSERT_NE(sent, "") << capability;
      EXPECT_NE(last.find(sent), std::string::npos) << capability;
    }
    EXPECT_EQ(session->Stderr(), "");
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), bytes);
  }
}

// The list under the status line takes the rows the terminal has; the last
// of them tells how many more there are. A terminal of 25 rows has the
// status line on its last, over the menu's bottom row.
TEST_F(SwlmenuPreview, ListsAsManyOffTheScreenAsTheRowsHoldAndCountsTheRest) {
  WriteMenuFile(PathOf("MENU.SWL"), BottomRowAndTenAbove());
  {
    auto session = StartPreview({"MENU.SWL"});
    ASSERT_TRUE(session->WaitForText("... and 7 more: swlmenu preview --svg lists them all"));
    EXPECT_EQ(session->RowText(26), "Option #1, key \"A\", at X 1, Y -1: outside the screen");
    EXPECT_EQ(session->RowText(28), "Option #3, key \"A\", at X 3, Y -3: outside the screen");
    EXPECT_EQ(session->RowText(29), "... and 7 more: swlmenu preview --svg lists them all");
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0));
  }
  auto session = StartPreview({"MENU.SWL"}, 25);
  ASSERT_TRUE(
      session->WaitForText("Option #0 of 11, key \"B\", at X 0, Y 24   ] [ move, Q leaves"));
  EXPECT_EQ(session->FindRow("Option #0 of 11"), 24);
  EXPECT_EQ(session->FindRow("Bottom row"), -1);
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

// A resize lays the status line and the list under the menu out again at
// once, for the new rows, with no key typed; the keys go on moving the
// active option after it.
TEST_F(SwlmenuPreview, LaysTheScreenOutAgainAtAResizeWithNoKeyTyped) {
  WriteMenuFile(PathOf("MENU.SWL"), BottomRowAndTenAbove());
  auto session = StartPreview({"MENU.SWL"});
  ASSERT_TRUE(session->WaitForText("... and 7 more: swlmenu preview --svg lists them all"));
  const std::string status = "Option #0 of 11, key \"B\", at X 0, Y 24   ] [ move, Q leaves";
  // clang-format off
  const struct {
    int columns;
    int rows;
    std::vector<std::string> from_row_24;  // The rows from 24 to the end; those above blank.
  } kSizes[] = {
      // The status line over the menu's bottom row, on the last row.
      {80, 25, {status}},
      {80, 28,
       {"Bottom row", status, "Option #1, key \"A\", at X 1, Y -1: outside the screen",
        "... and 9 more: swlmenu preview --svg lists them all"}},
      {70, 27, {"Bottom row", status, "... and 10 more: swlmenu preview --svg lists them all"}},
  };
  // clang-format on
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ASSERT_TRUE(session->Resize(size.columns, size.rows));
    std::vector<std::string> expected(24, "");
    expected.insert(expected.end(), size.from_row_24.begin(), size.from_row_24.end());
    EXPECT_TRUE(session->WaitForScreen([&](const PtySession& screen) {
      std::vector<std::string> rows;
      for (int row = 0; row < screen.Rows(); ++row) rows.push_back(screen.RowText(row));
      return rows == expected;
    }));
  }
  EXPECT_EQ(session->BackgroundAt(69, kStatusRow), 7);
  session->Send("]");
  EXPECT_TRUE(session->WaitForText("Option #1 of 11, key \"A\", at X 1, Y -1   ] [ move"));
  EXPECT_EQ(session->FindRow("Option #1 of 11"), kStatusRow);
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

// The console's other ways out hand the terminal back as well.
TEST_F(SwlmenuPreview, EndsAtABreakOrASignalWithTheTerminalHandedBack) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  // clang-format off
  const struct {
    const char* name;
    std::function<void(PtySession&)> interrupt;
    ExitStatus status;
  } kCases[] = {
      {"Ctrl-\\", [](PtySession& session) { session.Send(kCtrlBackslash); }, Exited(255)},
      {"SIGTERM", [](PtySession& session) { session.Kill(SIGTERM); }, Exited(128 + SIGTERM)},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    auto session = StartPreview({"MENU.SWL"});
    test.interrupt(*session);
    EXPECT_EQ(session->WaitForExit(), test.status);
    EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
    EXPECT_EQ(session->Stderr(), "");
  }
}

TEST_F(SwlmenuPreview, CountsFromOneWhereAsked) {
  WriteMenuFile(PathOf("MENU.SWL"),
                {Record(1, 1, "Top left", 0x0E, 0x0E, "T"), Record(80, 25, "!", 0x0A, 0x0A, "B"),
                 Record(0, 2, "Off", 0x0A, 0x0A, "O")});
  auto session = StartPreview({"--origin", "1", "MENU.SWL"});
  EXPECT_TRUE(TextAt(*session, 0, 0, "Top left", 14, 0));
  EXPECT_TRUE(TextAt(*session, 79, 24, "!", 10, 0));
  // X 0 is left of the first column: the rest of the text shows.
  EXPECT_TRUE(TextAt(*session, 0, 1, "ff", 10, 0));
  EXPECT_TRUE(
      session->WaitForText("Option #2, key \"O\", at X 0, Y 2: 2 of 3 characters on the screen"));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

TEST_F(SwlmenuPreview, ShowsAMenuThatAnEditorHasOpen) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  auto editor = OpenEditor("MENU");
  const ProgramRun run = Swlmenu({"preview", "--svg", "MENU.SWL"});
  EXPECT_EQ(run.status, Exited(0)) << run.error;
  EXPECT_NE(run.out.find(">[M]essages</text>"), std::string::npos);
  editor->Send("Q");
  EXPECT_EQ(editor->WaitForExit(), Exited(0));
}

// Where standard output is not a terminal, the picture goes there: SVG
// unless HTML is asked for, with the active option asked for.
TEST_F(SwlmenuPreview, WritesAPictureWhereStandardOutputIsNoTerminal) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  const std::string bytes = ReadFileBytes(PathOf("MENU.SWL"));
  // clang-format off
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> parts;  // Each somewhere in the output.
  } kCases[] = {
      {{"preview", "MENU.SWL"},
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ",
        "<text x=\"90\" y=\"92\" fill=\"#000000\"", ">[M]essages</text>",
        "<rect x=\"90\" y=\"96\" width=\"63\" height=\"16\" fill=\"#0000AA\"/>",
        "Option #3, key &quot;H&quot;, at X 3, Y 40: outside the screen</text>"}},
      {{"preview", "--active", "1", "--svg", "MENU.SWL"},
       {"<text x=\"90\" y=\"92\" fill=\"#55FFFF\"",
        "<rect x=\"90\" y=\"96\" width=\"63\" height=\"16\" fill=\"#AA0000\"/>",
        "<title>MENU.SWL: active option #1 of 4, key &quot;F&quot;, at X 10, Y 6</title>"}},
      {{"preview", "--html", "MENU.SWL"},
       {"<!DOCTYPE html>\n", "<span style=\"color:#000000;background:#AAAAAA\">[M]essages</span>",
        "<li>Option #3, key &quot;H&quot;, at X 3, Y 40: outside the screen</li>"}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.arguments[1]);
    const ProgramRun run = Swlmenu(test.arguments);
    EXPECT_EQ(run.status, Exited(0)) << run.error;
    EXPECT_EQ(run.error, "");
    for (const std::string& part : test.parts) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
  }
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), bytes);
}

// A file of no whole record shows the blank screen and says so.
TEST_F(SwlmenuPreview, ShowsAMenuOfNoOptionAsABlankScreen) {
  WriteFileBytes(PathOf("EMPTY.SWL"), "part of a record");
  const ProgramRun run = Swlmenu({"preview", "EMPTY.SWL"});
  EXPECT_EQ(run.status, Exited(0)) << run.error;
  EXPECT_NE(run.out.find("<title>EMPTY.SWL: no option</title>"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("<text x="), std::string::npos) << run.out;
  auto session = StartPreview({"EMPTY.SWL"});
  EXPECT_TRUE(session->WaitForText("No option in this menu.   Q leaves"));
  for (int row = 0; row < kStatusRow; ++row) EXPECT_EQ(session->RowText(row), "") << row;
  session->Send("]");
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
}

TEST_F(SwlmenuPreview, RefusesAnActiveOptionTheMenuHasNot) {
  WriteMenuFile(PathOf("MENU.SWL"), Menu());
  const ProgramRun run = Swlmenu({"preview", "--active", "4", "MENU.SWL"});
  EXPECT_EQ(run,
            (ProgramRun{Exited(64), "", "swlmenu: --active 4: MENU.SWL has options 0 to 3\n"}));
  WriteFileBytes(PathOf("EMPTY.SWL"), "");
  const ProgramRun empty = Swlmenu({"preview", "--active", "5", "--svg", "EMPTY.SWL"});
  EXPECT_EQ(empty, (ProgramRun{Exited(64), "", "swlmenu: --active 5: EMPTY.SWL has no option\n"}));
  const ProgramRun missing = Swlmenu({"preview", "NONE.SWL"});
  EXPECT_EQ(missing, (ProgramRun{Exited(2), "", "swlmenu: NONE.SWL: no such file\n"}));
}

}  // namespace
