// swledit: the interactive editor of a menu definition file (NAME.SWL).
#include "editor/editor_main.h"
#include "editor/program_arguments.h"

int main(int argc, char** argv) {
  // Returns only where there are no arguments: --help, --version and
  // anything refused end here, without a terminal.
  ActOnArguments(argc, argv);
  EditorMain();
}
