// What the terminfo entry of a TERM holds, read apart from the code under
// test: how its terminal erases, so that the test terminal can erase as it
// does, and its strings, so that a test expects the bytes of the host's own
// entry rather than those of one version of it.
#ifndef SWLEDIT_TESTS_SUPPORT_TERMINFO_ENTRY_H_
#define SWLEDIT_TESTS_SUPPORT_TERMINFO_ENTRY_H_

#include <string>

// Whether `term`'s entry has bce. An empty or unknown TERM gets the editor's
// ANSI sequences, whose terminal has it.
bool TermHasBackColorErase(const std::string& term);

// The string capability `name` (by its short name: "sgr0", "cnorm") of
// `term`'s entry, its padding ("$<5>") dropped, as a program sends it in one
// write; empty where the entry has none or there is no entry.
std::string TermString(const std::string& term, const char* name);

#endif  // SWLEDIT_TESTS_SUPPORT_TERMINFO_ENTRY_H_
