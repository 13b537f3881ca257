// A terminal that knows only what the test console's renderer may send: the
// cursor address, home, the row and column addresses, carriage return, line
// feed, backspace, the moves up, down, right and left by a count, clear,
// erase characters, erase to the line's end, delete line, cursor hide and
// show, the colour and reset attributes (several in one sequence), the black
// background, and UTF-8 glyphs. A clear, an erase, a deleted line or a line
// feed that scrolls fills with the background in force (back-colour erase).
// Any other byte or sequence, a place off the screen, a move from a place
// that is unknown (a row or column move needs its row or column known), a
// glyph or an erase where the cursor's place is unknown, or a C1 code point
// breaks an invariant (FuzzCheck). It keeps what it shows, so the result can
// be held against the screen model.
#ifndef SWLEDIT_TESTS_FUZZ_RENDERED_TERMINAL_H_
#define SWLEDIT_TESTS_FUZZ_RENDERED_TERMINAL_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "services/console_logic/screen_model.h"

class RenderedTerminal {
 public:
  // What it shows before anything is sent is unknown.
  RenderedTerminal(int columns, int rows);

  // The window takes a new size: content and cursor are unknown again.
  void Resize(int columns, int rows);

  // Interprets the bytes a present sent.
  void Take(std::string_view bytes);

  // Every cell shows the model's glyph (blanks as blanks) in the model's
  // colour, on black, and the cursor is visible at the model's cursor.
  void CheckShows(const ScreenModel& screen) const;

 private:
  // A cell not painted since the terminal's content became unknown.
  static constexpr char32_t kUnknown = 0xFFFFFFFF;
  struct Shown {
    char32_t code_point = kUnknown;
    int color = -1;      // Terminal colour number; -1 the default.
    bool black = false;  // On a black background, not the terminal's own.
  };

  // One ESC [ parameters final sequence, `bytes` just after ESC [.
  size_t TakeControlSequence(std::string_view bytes);
  // A C0 control: carriage return, line feed or backspace; a tab, whose
  // stops are the user's, breaks an invariant.
  void TakeControl(char control);
  void TakeAttributes(std::string_view parameters);
  // Moves the known row or column by `distance`, which must stay on screen.
  void MoveRow(int distance);
  void MoveColumn(int distance);
  // Blanks `count` cells of the cursor's row from the cursor on.
  void Erase(int count);
  // One UTF-8 character at the start of `bytes`; its length.
  size_t TakeGlyph(std::string_view bytes);
  Shown& At(int column, int row);
  const Shown& At(int column, int row) const;

  int columns_;
  int rows_;
  std::vector<Shown> cells_;
  // -1: unknown, as after the last column; a row or column address makes
  // one of them known again.
  int cursor_column_ = -1;
  int cursor_row_ = -1;
  int pen_ = -1;
  bool black_ = false;  // The background in force is black.
  bool cursor_visible_ = false;
};

#endif  // SWLEDIT_TESTS_FUZZ_RENDERED_TERMINAL_H_
