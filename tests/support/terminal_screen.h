// A terminal emulator (libvterm's parser and state) fed bytes as the program
// sent them, read back row by row and cell by cell: what an operator would
// see. It keeps the cells itself, so that it can erase as either kind of
// terminal does: with back-colour erase a clear, an erase or a scroll fills
// with the background in force; without it, with the terminal's own.
#ifndef SWLEDIT_TESTS_SUPPORT_TERMINAL_SCREEN_H_
#define SWLEDIT_TESTS_SUPPORT_TERMINAL_SCREEN_H_

#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A cell's colour in the terminal's own default colour.
inline constexpr int kDefaultColor = -1;
// A cell's colour outside the 16 of the PC palette.
inline constexpr int kOtherColor = -2;

// A colour as the terminal shows it, each component 0-255.
struct Rgb {
  int red;
  int green;
  int blue;
  int Sum() const { return red + green + blue; }
};

class TerminalScreen {
 public:
  // What the terminal answers to queries (cursor position, device
  // attributes), bytes its keyboard side would send.
  using ReplyHandler = std::function<void(std::string_view)>;

  struct Kind {
    // The 8-colour path: bold with a base colour shows as its bright twin.
    bool bold_is_bright = false;
    // Erasing fills with the background in force (terminfo's bce).
    bool back_color_erase = true;
  };

  TerminalScreen(int columns, int rows, Kind kind, ReplyHandler reply = {});
  // `bold_is_bright` as in Kind, with back-colour erase.
  TerminalScreen(int columns, int rows, bool bold_is_bright, ReplyHandler reply = {});
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Feed(std::string_view bytes);
  // A new size; what was shown stays where it fits.
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The cell's first character, a space for an empty cell.
  char32_t Character(int column, int row) const;
  // A row's text as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const;
  // Every row, numbered, one line each, for failure messages.
  std::string ScreenText() const;
  // The first row that holds `text`, or -1.
  int FindRow(std::string_view text) const;
  // The cell's terminal colour number (0-255), or kDefaultColor.
  int TerminalForeground(int column, int row) const;
  int TerminalBackground(int column, int row) const;
  // The PC palette number (0-15) of the cell's colour, kDefaultColor or
  // kOtherColor.
  int PcForeground(int column, int row) const;
  int PcBackground(int column, int row) const;
  // The cell's foreground as the terminal shows it; nullopt for the default.
  std::optional<Rgb> ForegroundRgb(int column, int row) const;
  bool Bold(int column, int row) const;
  int CursorColumn() const;
  int CursorRow() const;
  bool CursorVisible() const { return cursor_visible_; }

 private:
  // The state layer's calls: glyphs, erases, moves of whole areas, size and
  // cursor visibility.
  static int PutGlyph(VTermGlyphInfo* info, VTermPos position, void* user);
  static int Erase(VTermRect rect, int selective, void* user);
  static int ScrollRect(VTermRect rect, int downward, int rightward, void* user);
  static int MoveRect(VTermRect destination, VTermRect source, void* user);
  static int ResizeCells(int rows, int columns, VTermPos* delta, void* user);
  static int SetTerminalProperty(VTermProp property, VTermValue* value, void* user);
  static void Reply(const char* bytes, size_t length, void* user);
  VTermScreenCell CellAt(int column, int row) const;
  VTermScreenCell& Stored(int column, int row);
  VTermColor Pen(VTermAttr attribute) const;
  VTermPos Cursor() const;

  int columns_;
  int rows_;
  bool back_color_erase_;
  ReplyHandler reply_;
  VTerm* terminal_;
  VTermState* state_;
  VTermStateCallbacks callbacks_{};
  // The terminal's own background, as a reset pen has it.
  VTermColor own_background_{};
  std::vector<VTermScreenCell> cells_;  // Row-major, columns_ a row.
  bool cursor_visible_ = true;
};

#endif  // SWLEDIT_TESTS_SUPPORT_TERMINAL_SCREEN_H_
