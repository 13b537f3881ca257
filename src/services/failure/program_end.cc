#include "services/failure/program_end.h"

#include <cstdlib>

namespace {

void (*terminal_hand_back)() = nullptr;

}  // namespace

void SetTerminalHandBack(void (*hand_back)()) { terminal_hand_back = hand_back; }

void HandBackTerminal() {
  // Once only: a second call finds nothing held.
  void (*const hand_back)() = terminal_hand_back;
  terminal_hand_back = nullptr;
  if (hand_back != nullptr) hand_back();
}

void EndProgram(int status) {
  HandBackTerminal();
  std::exit(status);
}
