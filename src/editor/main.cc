// swledit: the interactive editor of a menu definition file (NAME.SWL).
#include "editor/editor_main.h"
#include "editor/program_arguments.h"

int main(int argc, char** argv) {
  // Returns only where there are no arguments: --help, --version and
  // anything refused end the process here, before any terminal is opened.
  ActOnArguments(argc, argv);
  EditorMain();
}
