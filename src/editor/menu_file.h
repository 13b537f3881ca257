// The editor's options in the menu file, read and written whole: each one
// its 326 bytes (menu_data/menu_option.h) moved by the record-file services
// at the file's position.
#ifndef SWLEDIT_EDITOR_MENU_FILE_H_
#define SWLEDIT_EDITOR_MENU_FILE_H_

#include "menu_data/menu_option.h"
#include "services/record_files/record_file.h"

// Reads the record at the file's position into `option` (ReadRecord: the
// position moves on one record; a short read leaves code 100 pending).
void ReadMenuOption(RecordFile& file, MenuOption& option);

// Writes `option` at the file's position (WriteRecord: the position moves on
// one record; a short write leaves code 101 pending).
void WriteMenuOption(RecordFile& file, const MenuOption& option);

#endif  // SWLEDIT_EDITOR_MENU_FILE_H_
