// swledit: the interactive editor of a menu definition file (NAME.SWL).
#include "editor/editor_main.h"

int main() { EditorMain(); }
