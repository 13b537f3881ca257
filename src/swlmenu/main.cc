// swlmenu: menu files (NAME.SWL) as text for scripts, reviews and version
// control, and back.
#include "swlmenu/swlmenu_main.h"

int main(int argc, char** argv) {
  return SwlmenuMain({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)});
}
