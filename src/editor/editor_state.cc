/*
 * Gives the state shared by the editor's commands its single definition.
 */
#include "editor/editor_state.h"

RecordFile MenuFile;
MenuOption CurrentOption;
BoundedString<12> FileName;
uint8_t LastKey = ' ';
