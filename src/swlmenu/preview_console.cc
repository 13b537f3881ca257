#include "swlmenu/preview_console.h"

#include <algorithm>
#include <string>

#include "services/console/console.h"
#include "services/console_logic/pc_keys.h"

namespace {

constexpr uint8_t kEscape = 0x1B;
// The status line stands apart from any menu: black on light grey.
constexpr uint8_t kStatusAttribute = 0x70;

// The arrow keys, by their scan codes: the next option or the one before.
struct ArrowStep {
  PcKey key;
  int step;
};
constexpr ArrowStep kArrowSteps[] = {
    {PcKey::kRight, 1}, {PcKey::kDown, 1}, {PcKey::kLeft, -1}, {PcKey::kUp, -1}};

int StepOfScanCode(uint8_t scan_code) {
  for (const ArrowStep& arrow : kArrowSteps) {
    if (ScanCodesOf(arrow.key).plain == scan_code) return arrow.step;
  }
  return 0;
}

void Put(int column, int row, std::string_view bytes) {
  PutText(column, row, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

std::string StatusLine(std::span<const MenuOption> options, int32_t active) {
  if (options.empty()) return "No option in this menu.   Q leaves";
  return "Option " + DescribeActive(active, static_cast<int32_t>(options.size()), options[active]) +
         "   ] [ move, Q leaves";
}

void Paint(const MenuLayout& layout, std::span<const MenuOption> options, int32_t active) {
  SetTextAttribute(kDefaultAttribute);
  ClearScreen();
  const MenuScreen screen = options.empty() ? layout.screen : WithActive(layout, options[active]);
  for (int row = 0; row < kHostRows; ++row) {
    for (int column = 0; column < kHostColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      SetTextAttribute(cell.attribute);
      PutText(column, row, {&cell.character, 1});
    }
  }
  const int rows = ConsoleRows();
  const int status_row = std::min(kHostRows, rows - 1);
  const std::string status = StatusLine(options, active);
  SetTextAttribute(kStatusAttribute);
  Put(0, status_row, std::string(std::max<size_t>(kHostColumns, status.size()), ' '));
  Put(0, status_row, status);
  SetTextAttribute(kDefaultAttribute);
  // The options not wholly on the screen, as many as the rows below hold;
  // where they do not all fit, the last row says how many are left.
  const int first_row = status_row + 1;
  const size_t fitting = static_cast<size_t>(std::max(rows - first_row, 0));
  const std::vector<OffScreenOption>& off_screen = layout.off_screen;
  for (size_t index = 0; index < off_screen.size() && index < fitting; ++index) {
    const int row = first_row + static_cast<int>(index);
    if (index + 1 == fitting && off_screen.size() > fitting) {
      Put(0, row,
          "... and " + std::to_string(off_screen.size() - index) +
              " more: swlmenu preview --svg lists them all");
    } else {
      Put(0, row, DescribeOffScreen(off_screen[index]));
    }
  }
  MoveCursor(static_cast<int>(std::min<size_t>(status.size(), kHostColumns - 1)), status_row);
}

}  // namespace

void PreviewOnConsole(const MenuLayout& layout, std::span<const MenuOption> options,
                      int32_t active) {
  const auto count = static_cast<int32_t>(options.size());
  OpenConsole();
  for (;;) {
    Paint(layout, options, active);
    const int keystroke = ReadKeystrokeOrResize();
    // The status line and the list under the menu follow the terminal's rows.
    if (keystroke == kConsoleResized) continue;
    const uint8_t key = ToUpper(static_cast<uint8_t>(keystroke));
    int step = 0;
    if (key == 0) {
      step = StepOfScanCode(ReadKeystroke());
    } else if (key == 'Q' || key == kEscape) {
      break;
    } else if (key == ']') {
      step = 1;
    } else if (key == '[') {
      step = -1;
    }
    if (count > 0) active = (active + step + count) % count;
  }
  SetTextAttribute(kDefaultAttribute);
  ClearScreen();
  CloseConsole();
}
