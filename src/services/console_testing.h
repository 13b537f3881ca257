// A console without a terminal, for tests and benchmarks: the keyboard is a
// scripted byte stream and the terminal's output is collected in memory.
#ifndef SWLEDIT_SERVICES_CONSOLE_TESTING_H_
#define SWLEDIT_SERVICES_CONSOLE_TESTING_H_

#include <string>
#include <string_view>

// Opens the console over an in-memory terminal of `columns` x `rows` that
// understands xterm-256color sequences (UTF-8 codeset). `keyboard` is what
// the terminal's keyboard sends, decoded like real input. When a key wait
// finds the script used up, the process aborts with a message: a test that
// runs out of keys is wrong. Pauses return at once.
void OpenTestConsole(int columns, int rows, std::string_view keyboard);

// Appends bytes to the scripted keyboard.
void FeedTestKeyboard(std::string_view bytes);

// The terminal takes a new size, as if the operator resized its window; the
// console sees it at its next present.
void ResizeTestTerminal(int columns, int rows);

// The bytes the console has sent to the terminal since the last call.
std::string TakeTestTerminalOutput();

#endif  // SWLEDIT_SERVICES_CONSOLE_TESTING_H_
