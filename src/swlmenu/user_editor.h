// The user's own text editor, run on a file for `swlmenu edit`.
//
// The editor is the user's setting, $VISUAL, else $EDITOR, else vi, taken as
// words split at blanks (so "emacs -nw" or "code --wait" serve) and started
// without a shell: the first word is looked up on PATH, and no character of
// the setting or of the file's name has any meaning to a shell.
#ifndef SWLEDIT_SWLMENU_USER_EDITOR_H_
#define SWLEDIT_SWLMENU_USER_EDITOR_H_

#include <cstddef>
#include <string>
#include <vector>

// The command that edits `path`: the words of `visual` where it has any,
// else those of `editor`, else "vi"; then "+LINE" where `line` > 0 and the
// editor (the first word's last component) is one known to open a file at
// the line so given; then `path`. Either setting may be nullptr (unset).
std::vector<std::string> EditorCommand(const char* visual, const char* editor,
                                       const std::string& path, size_t line);

// Runs `command` in the foreground, with swlmenu's own standard streams and
// terminal, and waits for it. Meanwhile the terminal's interrupt and quit
// keys are the editor's alone: swlmenu ignores them. Returns "" where it
// ended with status 0, else what happened ("could not be started: ...",
// "ended with status N", "was ended by signal N").
std::string RunEditor(const std::vector<std::string>& command);

#endif  // SWLEDIT_SWLMENU_USER_EDITOR_H_
