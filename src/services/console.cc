// Console services over the screen model. First cut: the screen model only;
// the terminal device follows.
#include "services/console.h"

#include <string>

namespace {

// Built on first use, so it is ready however early a caller writes.
ScreenModel& Screen() {
  static ScreenModel screen;
  return screen;
}

}  // namespace

void OpenConsole() {}

void CloseConsole() {}

void ClearScreen() { Screen().Clear(); }

void SetTextColor(int colour) { Screen().SetForeground(colour); }

void WriteText(std::string_view text) {
  // The cast keeps character codes above 127 in the range 128 to 255 where char is signed.
  for (char c : text) Screen().Write(static_cast<uint8_t>(c));
}

void WriteText(std::span<const uint8_t> text) {
  for (uint8_t c : text) Screen().Write(c);
}

void WriteChar(uint8_t character) { Screen().Write(character); }

void WriteNumber(int32_t value) {
  WriteText(std::to_string(value));
}

void EndLine() { Screen().EndLine(); }

int ReadLineText(std::span<uint8_t>) { return 0; }

int32_t ReadLineNumber() { return 0; }

uint8_t ReadKeystroke() { return 0; }

// Only a to z change, so 'q' gives 'Q'; digits, brackets and codes above 127 come back as they
// are.
uint8_t ToUpper(uint8_t character) {
  return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

void Pause(uint16_t) {}

// Refers to the live model, so later writes show through it.
const ScreenModel& ConsoleScreen() { return Screen(); }
