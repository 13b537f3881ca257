// The PC palette as a terminal shows it: the colour number (0-15) a cell in
// PC colour N has, as libvterm and the terminal's SGR sequences count. The PC
// orders its three colour bits blue-green-red, the terminal red-green-blue;
// the bright bit (8) is the same on both.
#ifndef SWLEDIT_TESTS_SUPPORT_TERMINAL_COLORS_H_
#define SWLEDIT_TESTS_SUPPORT_TERMINAL_COLORS_H_

#include <array>

// PC palette numbers.
inline constexpr int kBlue = 1;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

inline constexpr std::array<int, 16> kTerminalColorOfPc = {0, 4,  2,  6,  1, 5,  3,  7,
                                                           8, 12, 10, 14, 9, 13, 11, 15};

// The PC colour that a terminal colour 0-15 shows.
constexpr int PcColorOfTerminal(int terminal_color) {
  for (int pc_color = 0; pc_color < 16; ++pc_color) {
    if (kTerminalColorOfPc[pc_color] == terminal_color) return pc_color;
  }
  return -1;
}

#endif  // SWLEDIT_TESTS_SUPPORT_TERMINAL_COLORS_H_
