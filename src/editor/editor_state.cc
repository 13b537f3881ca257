/*
 * Defines the one instance of each variable the commands share.
 */
#include "editor/editor_state.h"

RecordFile MenuFile;
MenuOption CurrentOption;
MenuFileName FileName;
uint8_t LastKey = ' ';
