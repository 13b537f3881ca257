// Console services: the editor's only channel to the operator, the whole text
// screen and the keyboard of the controlling terminal, opened as /dev/tty
// whatever the standard streams are.
//
// Writes go to the screen model, of the terminal's size up to kMaxColumns x
// kMaxRows (the rest of a larger terminal stays blank); the terminal is
// brought up to date before every wait for a key, every pause and every stop.
// A terminal that fails to take the screen before a key wait or a pause ends
// the program there, through the run-time error stop with code 162 at a
// check site of the console's own.
// Ctrl-Break (Ctrl-\ typed, or SIGINT/SIGQUIT) is acted on at the next key
// wait or screen write (a typed one at a screen write once the keyboard has
// not been read for a moment, as the device decides): the key queue is
// emptied, "^C" and a line end are written and the program ends with status
// 255. SIGTERM and SIGHUP end it at
// the same points with status 128 + the signal's number. Once one of these
// has come, the last writes to a terminal that reads nothing give up after a
// short grace.
#ifndef SWLEDIT_SERVICES_CONSOLE_CONSOLE_H_
#define SWLEDIT_SERVICES_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "services/console_logic/screen_model.h"
#include "services/text/locale_codeset.h"

// Opens the controlling terminal, enters raw mode and installs the signal
// handlers. Without a terminal it writes one line on standard error and ends
// the process with status 1.
void OpenConsole();

// Brings the terminal up to date, resets its attributes and restores its
// settings; on a closed console it returns at once. While the console is open,
// this is the terminal's hand-back that every way out of the program runs first
// (services/failure/program_end.h).
void CloseConsole();

// Blanks the whole screen in the current colours; cursor top-left.
void ClearScreen();
// Foreground 0-15 of the PC palette for later output; background kept.
void SetTextColor(int color);
// The PC attribute for later output: foreground in bits 0-3, background in
// bits 4-6; blink (bit 7) is not shown.
void SetTextAttribute(uint8_t attribute);
// At the cursor, current colours, exactly the bytes given. Every byte, a
// control byte included, is shown as its code page 437 glyph.
void WriteText(std::string_view text);
void WriteText(std::span<const uint8_t> text);
void WriteChar(uint8_t character);
// Decimal, "-" before a negative value, as few digits as the value needs.
void WriteNumber(int32_t value);
// Carriage return and line feed.
void EndLine();
// Sets the cells from (column, row) rightwards, 0-based, to the glyphs of
// `text` in the current colours, as a host writes into text memory: no wrap,
// no scroll, cursor unmoved; cells outside the terminal are left out.
void PutText(int column, int row, std::span<const uint8_t> text);
// Cursor to (column, row), 0-based, inside the terminal.
void MoveCursor(int column, int row);
// The terminal's height in cells, as the screen has it now.
int ConsoleRows();

// Reads a typed line (line editing as in services/console_logic/line_editor.h) and stores
// its first out.size() characters in `out`; returns how many were stored. A
// pasted text is typed into it as its characters.
int ReadLineText(std::span<uint8_t> out);
// Reads lines until one holds a word, and returns that word as a number (see
// services/console_logic/number_reader.h). A word that is not a number stores code 106 and
// yields 0.
int32_t ReadLineNumber();
// Waits for one key and returns at its press, unechoed. A key without a
// character gives 0, and the next call returns its PC scan code at once. A
// pasted text gives no keystroke: the wait goes on past it.
uint8_t ReadKeystroke();
// What ReadKeystrokeOrResize gives where the terminal's size changed first.
inline constexpr int kConsoleResized = -1;
// As ReadKeystroke, but a change of the terminal's size while it waits ends
// the wait at once with kConsoleResized, the screen model at the new size
// (ConsoleRows) and the terminal not yet brought up to date: for a screen
// laid out by the terminal's size, which is then drawn again.
int ReadKeystrokeOrResize();
// "a" to "z" become "A" to "Z"; other codes stay.
uint8_t ToUpper(uint8_t character);
// Waits; 0 returns at once. Keys typed meanwhile stay queued.
void Pause(uint16_t milliseconds);

// The codeset the open console works in, the operator's locale's: the
// screen shows code page 437 glyphs in it, and typed text is read in it.
LocaleCodeset ConsoleCodeset();

#endif  // SWLEDIT_SERVICES_CONSOLE_CONSOLE_H_
