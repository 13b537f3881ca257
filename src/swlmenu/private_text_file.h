// The private copy of a menu's text that the user edits: one file (mode
// 0600) alone in a directory of its own (mode 0700) under $TMPDIR, else
// /tmp, made under a name that no one else can have taken first.
//
// Nothing of it outlives swlmenu. A guard process, outside swlmenu's session
// (so the terminal's keys and hang-up do not reach it) and holding none of
// its files, waits for swlmenu to end, however it ends, a kill included, and
// then removes the directory with all that is in it (an editor's swap and
// backup files too). An orderly end removes it first.
#ifndef SWLEDIT_SWLMENU_PRIVATE_TEXT_FILE_H_
#define SWLEDIT_SWLMENU_PRIVATE_TEXT_FILE_H_

#include <string>
#include <string_view>

#include "swlmenu/input_text.h"

struct PrivateTextFile {
  std::string path;       // The file's whole path, for the editor.
  std::string name;       // The file's name in the private directory.
  std::string directory;  // The private directory's name in `parent`.
  int parent = -1;        // The directory that holds the private one.
  int guard = -1;         // What the guard waits on: closed, it removes all.
};

// Makes `file`, named `name` (a plain name, no slash), holding `text`. A
// failure is left pending, with a reason, and nothing is left behind.
void MakePrivateTextFile(PrivateTextFile& file, std::string_view name, std::string_view text);

// The file's text as it is now (an editor may have put a new file under its
// name), read as import reads a text (swlmenu/input_text.h), with the same
// faults; a failure is left pending.
InputText ReadPrivateTextFile(const PrivateTextFile& file);

// Removes the private directory and all in it, and lets the guard go.
void RemovePrivateTextFile(PrivateTextFile& file);

#endif  // SWLEDIT_SWLMENU_PRIVATE_TEXT_FILE_H_
