#include "services/console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "services/failure/io_error.h"
#include "support/console_testing.h"

namespace {

std::string Typed(std::span<const uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Reads one line into a buffer of `capacity` and returns what was stored.
std::string ReadLine(int capacity) {
  std::vector<uint8_t> buffer(capacity);
  const int stored = ReadLineText(buffer);
  return Typed(std::span<const uint8_t>(buffer.data(), stored));
}

TEST(ConsoleWrites, GoToTheModelWithWrapAndLineEnds) {
  OpenTestConsole(10, 4, "");
  WriteText("abcdefghijkl");
  EndLine();
  WriteNumber(-42);
  WriteChar('!');
  EXPECT_EQ(ConsoleScreen().ToString(), "abcdefghij\nkl\n-42!");
  EXPECT_EQ(ConsoleScreen().CursorColumn(), 4);
  EXPECT_EQ(ConsoleScreen().CursorRow(), 2);
}

TEST(ConsoleWrites, KeepControlBytesAsCells) {
  OpenTestConsole(20, 3, "");
  const std::array<uint8_t, 4> bytes = {0x1B, '[', '2', 'J'};
  WriteText(bytes);
  WriteChar(0x0D);
  EXPECT_EQ(ConsoleScreen().At(0, 0).character, 0x1B);
  EXPECT_EQ(ConsoleScreen().At(3, 0).character, 'J');
  EXPECT_EQ(ConsoleScreen().At(4, 0).character, 0x0D);
  EXPECT_EQ(ConsoleScreen().CursorColumn(), 5);
}

TEST(ConsoleWrites, UseTheCurrentColor) {
  OpenTestConsole(20, 3, "");
  SetTextColor(4);
  WriteText("red");
  SetTextColor(11);
  WriteChar('c');
  EXPECT_EQ(ConsoleScreen().At(0, 0).Foreground(), 4);
  EXPECT_EQ(ConsoleScreen().At(2, 0).Foreground(), 4);
  EXPECT_EQ(ConsoleScreen().At(3, 0).Foreground(), 11);
}

TEST(WriteNumber, WritesDecimalWithoutPadding) {
  const struct {
    int32_t value;
    const char* text;
  } kCases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.text);
    OpenTestConsole(80, 25, "");
    WriteNumber(test.value);
    EXPECT_EQ(ConsoleScreen().ToString(), test.text);
  }
}

TEST(ClearScreen, BlanksInTheCurrentColorAndHomesTheCursor) {
  OpenTestConsole(10, 3, "");
  WriteText("something");
  SetTextColor(14);
  ClearScreen();
  EXPECT_EQ(ConsoleScreen().ToString(), "");
  EXPECT_EQ(ConsoleScreen().At(9, 2).Foreground(), 14);
  EXPECT_EQ(ConsoleScreen().CursorColumn(), 0);
  EXPECT_EQ(ConsoleScreen().CursorRow(), 0);
}

TEST(ReadLineText, StoresTheFirstCharactersAndDropsTheRest) {
  OpenTestConsole(80, 25, "abcdefghijklmnop\rxyz\r");
  EXPECT_EQ(ReadLine(12), "abcdefghijkl");
  EXPECT_EQ(ReadLine(12), "xyz");
  // The whole line was echoed; the next one starts on its own line.
  EXPECT_EQ(ConsoleScreen().ToString(), "abcdefghijklmnop\nxyz");
  EXPECT_EQ(ConsoleScreen().CursorRow(), 2);
}

TEST(ReadLineText, AnEmptyLineGivesNothing) {
  OpenTestConsole(80, 25, "\r");
  EXPECT_EQ(ReadLine(12), "");
}

TEST(ReadLineText, RecallsFromTheWholePreviousLine) {
  // clang-format off
  const struct {
    const char* second_line;
    const char* stored;
  } kCases[] = {
      {"\x04\x04\r", "he"},            // Ctrl-D: one character each.
      {"\x06\r", "helloworld"},        // Ctrl-F: all, beyond what the first call kept.
      {"\x04\x06\r", "helloworld"},
      {"abc\r", "abc"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.second_line);
    OpenTestConsole(80, 25, std::string("helloworld\r") + test.second_line);
    EXPECT_EQ(ReadLine(5), "hello");
    EXPECT_EQ(ReadLine(20), test.stored);
  }
}

TEST(ReadLineText, OpeningAConsoleForgetsThePreviousLine) {
  OpenTestConsole(80, 25, "hello\r");
  EXPECT_EQ(ReadLine(20), "hello");
  OpenTestConsole(80, 25, "\x06\r");
  EXPECT_EQ(ReadLine(20), "");
}

// A pasted text is typed into the line as its characters: its control
// bytes (its line ends too) are dropped, and the line keeps its first 126
// characters, the field its capacity, as if typed.
TEST(ReadLineText, TakesAPasteAsTypedCharacters) {
  const std::string long_paste = "\x1b[200~" + std::string(130, 'p') + "\x1b[201~\r";
  // clang-format off
  const struct {
    const char* name;
    std::string typed;
    int capacity;
    std::string stored;
    std::string echoed;
  } kCases[] = {
      {"within the field", "\x1b[200~ab\x1b[201~c\r", 12, "abc", "abc"},
      {"its line ends dropped", "\x1b[200~QID\r\nQ\x1b[201~\r", 12, "QIDQ", "QIDQ"},
      {"cut to the field", "\x1b[200~ABC\tDEF\x1b[201~\r", 2, "AB", "ABCDEF"},
      {"cut to the line", long_paste, 255, std::string(126, 'p'),
       std::string(80, 'p') + "\n" + std::string(46, 'p')},
      {"a typed key after it edits it", "\x1b[200~abc\x1b[201~\x7f\r", 12, "ab", "ab"},
      {"utf-8 pasted", "\x1b[200~t\xc3\xa9\x1b[201~\r", 12, "t\x82", "t\x82"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenTestConsole(80, 25, test.typed);
    EXPECT_EQ(ReadLine(test.capacity), test.stored);
    EXPECT_EQ(ConsoleScreen().ToString(), test.echoed);
  }
}

TEST(ReadLineNumber, SkipsEmptyAndBlankLinesAndDropsTheRest) {
  TakeIoError();
  OpenTestConsole(80, 25, "\r   \r12 abc\rnext\r");
  EXPECT_EQ(ReadLineNumber(), 12);
  EXPECT_EQ(PendingIoError(), 0);
  // The rest of the number's line is gone: the next read starts afresh on
  // the line below.
  EXPECT_EQ(ReadLine(20), "next");
  EXPECT_EQ(ConsoleScreen().ToString(), "\n\n12 abc\nnext");
}

TEST(ReadLineNumber, AWordThatIsNotANumberStoresCode106) {
  // clang-format off
  const struct {
    const char* line;
    int32_t value;
    uint16_t code;
  } kCases[] = {
      {"12abc\r", 0, kIoInvalidNumber},
      {"1.5\r", 0, kIoInvalidNumber},
      {"  -7\r", -7, 0},
      {"$1F\r", 31, 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.line);
    TakeIoError();
    OpenTestConsole(80, 25, test.line);
    EXPECT_EQ(ReadLineNumber(), test.value);
    EXPECT_EQ(TakeIoError(), test.code);
  }
}

TEST(ReadKeystroke, GivesCharactersOrZeroThenTheScanCode) {
  // clang-format off
  const struct {
    const char* name;
    std::string typed;
    std::vector<uint8_t> returned;
  } kCases[] = {
      {"letter", "a", {'a'}},
      {"Page Down", "\x1b[6~", {0, 0x51}},
      {"F10", "\x1b[21~", {0, 0x44}},
      {"F1 as SS3", "\x1bOP", {0, 0x3B}},
      {"lone Esc", "\x1b", {27}},
      {"Backspace", "\x7f", {8}},
      {"Enter", "\r", {13}},
      {"Ctrl-C is a character", "\x03", {3}},
      {"UTF-8 in code page 437", "\xc3\xa4", {0x84}},
      {"scan code, then the next key", "\x1b[5~x", {0, 0x49, 'x'}},
      // A paste is no keystroke, whatever it holds: the key after it is.
      {"a pasted text", "\x1b[200~QID\x1b[201~x", {'x'}},
      {"pasted keys of every kind", "\x1b[200~\x1b[21~\x1b[6~\r\x1b\x1b[201~q", {'q'}},
      {"a paste whose end is lost", "\x1b[200~Q", {}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    OpenTestConsole(80, 25, test.typed);
    // Each call past the script's end would abort: the scan code must come
    // without another key.
    for (const uint8_t expected : test.returned) EXPECT_EQ(ReadKeystroke(), expected);
  }
}

TEST(ReadKeystroke, DoesNotEcho) {
  OpenTestConsole(80, 25, "q");
  EXPECT_EQ(ReadKeystroke(), 'q');
  EXPECT_EQ(ConsoleScreen().ToString(), "");
}

TEST(ToUpper, ChangesOnlyAsciiLetters) {
  // clang-format off
  const struct {
    uint8_t in;
    uint8_t out;
  } kCases[] = {
      {'a', 'A'}, {'q', 'Q'}, {'z', 'Z'}, {'Q', 'Q'}, {'[', '['}, {'`', '`'},
      {'{', '{'}, {'1', '1'}, {0x84, 0x84}, {0, 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(static_cast<int>(test.in));
    EXPECT_EQ(ToUpper(test.in), test.out);
  }
}

TEST(TestTerminalOutput, ShowsThePromptBeforeTheKeyWait) {
  OpenTestConsole(80, 25, "ab\r");
  TakeTestTerminalOutput();
  WriteText("Filename : ");
  // Writes only change the model; the terminal follows at the next wait.
  EXPECT_EQ(TakeTestTerminalOutput(), "");
  ReadLine(12);
  EXPECT_NE(TakeTestTerminalOutput().find("Filename : "), std::string::npos);
  // Keys typed ahead are taken without waiting; the echo goes out when the
  // console next has to wait.
  FeedTestKeyboard("x");
  ReadKeystroke();
  EXPECT_NE(TakeTestTerminalOutput().find("ab"), std::string::npos);
}

TEST(TestTerminalOutput, PauseAndCloseBringTheTerminalUpToDate) {
  OpenTestConsole(80, 25, "");
  WriteText("File Found! Opening...");
  Pause(500);
  EXPECT_NE(TakeTestTerminalOutput().find("File Found! Opening..."), std::string::npos);
  WriteText("Saved");
  CloseConsole();
  EXPECT_NE(TakeTestTerminalOutput().find("Saved"), std::string::npos);
  CloseConsole();
  EXPECT_EQ(TakeTestTerminalOutput(), "");
}

TEST(TestTerminalOutput, ShowsControlBytesAsGlyphs) {
  OpenTestConsole(80, 25, "");
  TakeTestTerminalOutput();
  const std::array<uint8_t, 3> bytes = {0x01, 0x1B, 0x7F};
  WriteText(bytes);
  Pause(0);
  const std::string output = TakeTestTerminalOutput();
  EXPECT_NE(output.find("\u263A\u2190\u2302"), std::string::npos) << output;
}

TEST(ConsoleResize, KeepsWhatFitsAndRepaints) {
  OpenTestConsole(20, 5, "x");
  WriteText("hello world");
  Pause(0);
  TakeTestTerminalOutput();
  ResizeTestTerminal(8, 3);
  ReadKeystroke();
  EXPECT_EQ(ConsoleScreen().Columns(), 8);
  EXPECT_EQ(ConsoleScreen().Rows(), 3);
  EXPECT_EQ(ConsoleScreen().RowText(0), "hello wo");
  // The terminal's content is unknown after a resize: all of it is sent again.
  EXPECT_NE(TakeTestTerminalOutput().find("hello wo"), std::string::npos);
}

// A resize ends the wait before the screen laid out for the old size goes
// out; the keys come after it as ReadKeystroke gives them.
TEST(ConsoleResize, EndsAWaitForAKeystrokeWhereAsked) {
  OpenTestConsole(80, 30, "x\x1b[6~");
  WriteText("laid out for 30 rows");
  ResizeTestTerminal(60, 25);
  EXPECT_EQ(ReadKeystrokeOrResize(), kConsoleResized);
  EXPECT_EQ(ConsoleRows(), 25);
  EXPECT_EQ(ConsoleScreen().Columns(), 60);
  EXPECT_EQ(TakeTestTerminalOutput(), "");
  EXPECT_EQ(ReadKeystrokeOrResize(), 'x');
  EXPECT_NE(TakeTestTerminalOutput().find("laid out for 30 rows"), std::string::npos);
  EXPECT_EQ(ReadKeystrokeOrResize(), 0);
  ResizeTestTerminal(40, 20);
  // The scan code of the key read comes at once, before the new size.
  EXPECT_EQ(ReadKeystrokeOrResize(), 0x51);
  // A wait that ReadKeystroke makes goes on past a resize.
  FeedTestKeyboard("y");
  EXPECT_EQ(ReadKeystroke(), 'y');
  EXPECT_EQ(ConsoleRows(), 20);
}

// A terminal that claims a huge size, at the start or later, gets a screen
// within the model's bound.
TEST(ConsoleResize, AHugeTerminalGetsAScreenWithinTheBound) {
  OpenTestConsole(65535, 65535, "");
  EXPECT_EQ(ConsoleScreen().Columns(), kMaxColumns);
  EXPECT_EQ(ConsoleScreen().Rows(), kMaxRows);
  ResizeTestTerminal(100, 40);
  Pause(0);
  EXPECT_EQ(ConsoleScreen().Columns(), 100);
  EXPECT_EQ(ConsoleScreen().Rows(), 40);
  ResizeTestTerminal(65535, 500);
  WriteText("written");
  Pause(0);
  EXPECT_EQ(ConsoleScreen().Columns(), kMaxColumns);
  EXPECT_EQ(ConsoleScreen().Rows(), kMaxRows);
  EXPECT_EQ(ConsoleScreen().RowText(0), "written");
}

TEST(ConsoleBreak, EndsTheProgramWithStatus255AtTheNextKeyWait) {
  EXPECT_EXIT(
      {
        // clang-format off
        OpenTestConsole(80, 25, "a\x1c" "b\r");
        // clang-format on
        ReadKeystroke();
        ReadKeystroke();
      },
      testing::ExitedWithCode(255), "");
}

TEST(ConsoleBreak, EndsALineBeingTyped) {
  EXPECT_EXIT(
      {
        OpenTestConsole(80, 25, "12\x1c");
        ReadLineNumber();
      },
      testing::ExitedWithCode(255), "");
}

// Ctrl-\\ typed while the program is busy (fed after the console opened)
// ends it at the next screen write or key wait, even one that has a key
// ready and so does not wait.
TEST(ConsoleBreak, TypedWhileBusyEndsTheProgramAtTheNextWriteOrKeyWait) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void()> operation;
  } kCases[] = {
      {"ClearScreen", [] { ClearScreen(); }},
      {"WriteText", [] { WriteText("text"); }},
      {"WriteChar", [] { WriteChar('c'); }},
      {"WriteNumber", [] { WriteNumber(7); }},
      {"EndLine", [] { EndLine(); }},
      {"ReadKeystroke with keys typed ahead", [] { ReadKeystroke(); }},
      {"ReadKeystroke with a scan code due",
       [] {
         ReadKeystroke();
         FeedTestKeyboard("\x1c");
         ReadKeystroke();
       }},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EXIT(
        {
          OpenTestConsole(80, 25, "\x1b[6~");
          FeedTestKeyboard("ab");
          WriteText("x");  // Takes in "ab", which a key wait needs no wait for.
          FeedTestKeyboard("\x1c");
          test.operation();
          std::exit(0);
        },
        testing::ExitedWithCode(255), "");
  }
}

// The looks for a break at screen writes take what was typed into the key
// queue; the key waits get it whole and in order.
TEST(ConsoleInput, KeysTypedWhileBusyStayQueuedInOrder) {
  OpenTestConsole(80, 25, "");
  FeedTestKeyboard("a\x1b[");
  WriteText("first");
  FeedTestKeyboard("6~b");
  EndLine();
  FeedTestKeyboard("\x03");
  ClearScreen();
  const std::vector<uint8_t> expected = {'a', 0, 0x51, 'b', 3};
  for (const uint8_t key : expected) EXPECT_EQ(ReadKeystroke(), key);
}

// The run-time error line of a stop with code 162 at the console's own
// check (CheckSite::kConsoleShowScreen), as the whole of the output.
constexpr char kConsoleCheckStopPattern[] = "^Runtime error 162 at 0007:0001\\.\r\n$";

// A terminal that takes no output ends the program in the very operation
// that found it so, at the console's own check, with code 162: not later, at
// whatever the program checks next, and whatever code was pending before.
TEST(ConsoleWriteFailureDeathTest, StopsAtTheConsolesOwnCheckWithCode162) {
  // clang-format off
  const struct {
    const char* name;
    std::function<void()> operation;
  } kCases[] = {
      {"Pause", [] { Pause(0); }},
      {"ReadKeystroke", [] { ReadKeystroke(); }},
      {"ReadLineText", [] { ReadLine(12); }},
      {"Pause with another code pending",
       [] {
         SetIoError(kIoShortRead);
         Pause(10);
       }},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EXIT(
        {
          // The stop's line goes to standard output, which the death test
          // reads as its standard error.
          dup2(STDERR_FILENO, STDOUT_FILENO);
          OpenTestConsole(80, 25, "ab\r");
          WriteText("Filename : ");
          FailTestTerminalWrites();
          test.operation();
          std::_Exit(0);
        },
        testing::ExitedWithCode(kIoGeneralFailure), kConsoleCheckStopPattern);
  }
}

// The run stops at the key wait that finds no key, not before and not after,
// and the console is left as the run had it.
TEST(TestConsole, EndsTheRunAtTheKeyWaitWhereTheScriptRunsOut) {
  OpenTestConsole(80, 25, "ab");
  std::string read;
  EXPECT_TRUE(RunUntilTheKeysRunOut([&] {
    for (;;) {
      read += static_cast<char>(ReadKeystroke());
      WriteText(read);
    }
  }));
  EXPECT_EQ(read, "ab");
  EXPECT_EQ(ConsoleScreen().ToString(), "aab");
  FeedTestKeyboard("c");
  EXPECT_EQ(ReadKeystroke(), 'c');
  EXPECT_FALSE(RunUntilTheKeysRunOut([] { WriteText("d"); }));
}

}  // namespace
