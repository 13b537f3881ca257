// A console without a terminal, for tests and benchmarks: the keyboard is a
// scripted byte stream and the terminal's output is collected in memory.
#ifndef SWLEDIT_TESTS_SUPPORT_CONSOLE_TESTING_H_
#define SWLEDIT_TESTS_SUPPORT_CONSOLE_TESTING_H_

#include <functional>
#include <string>
#include <string_view>

#include "services/console_logic/screen_model.h"

// Opens the console over an in-memory terminal of `columns` x `rows` that
// understands xterm-256color sequences (UTF-8 codeset). `keyboard` is what
// the terminal's keyboard sends, decoded like real input, typed before the
// console opened: the key waits read it as they need it. A key wait that
// finds the script used up ends the run there: inside RunUntilTheKeysRunOut
// that is where the run stops; anywhere else the test ran out of keys, which
// is wrong, and it fails saying so. Pauses return at once.
void OpenTestConsole(int columns, int rows, std::string_view keyboard);

// Runs `run` in this process until a key wait finds the keyboard script used
// up; true when the run stopped there, false when it returned first. The
// console stays open with the screen as the run left it.
bool RunUntilTheKeysRunOut(const std::function<void()>& run);

// Appends bytes to the scripted keyboard, typed now: the next screen write
// takes them in, as it does keys typed while the program is busy, and a
// Ctrl-\ among them ends the program there.
void FeedTestKeyboard(std::string_view bytes);

// The terminal takes a new size, as if the operator resized its window; the
// console sees it at its next present.
void ResizeTestTerminal(int columns, int rows);

// From now on the terminal takes no output: every present fails.
void FailTestTerminalWrites();

// The bytes the console has sent to the terminal since the last call.
std::string TakeTestTerminalOutput();

// The screen model behind the console last opened by OpenTestConsole, as
// the program has written it so far (not only as far as it was presented).
const ScreenModel& ConsoleScreen();

// Writes each byte of `text` into `screen` at its cursor, with no console
// in between.
void WriteString(ScreenModel& screen, std::string_view text);

#endif  // SWLEDIT_TESTS_SUPPORT_CONSOLE_TESTING_H_
