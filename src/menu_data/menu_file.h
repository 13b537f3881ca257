// The menu file: a plain sequence of 326-byte option records, record n at
// byte 326 x n, with no header, trailer or count.
#ifndef SWLEDIT_MENU_DATA_MENU_FILE_H_
#define SWLEDIT_MENU_DATA_MENU_FILE_H_

#include "menu_data/menu_option.h"
#include "services/record_file.h"

// Reads the record at the file's position into `option` (ReadRecord: the
// position moves on one record; a short read leaves code 100 pending).
void ReadMenuOption(RecordFile& file, MenuOption& option);

// Writes `option` at the file's position (WriteRecord: the position moves on
// one record; a short write leaves code 101 pending).
void WriteMenuOption(RecordFile& file, const MenuOption& option);

#endif  // SWLEDIT_MENU_DATA_MENU_FILE_H_
