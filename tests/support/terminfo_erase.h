// How the terminal that a TERM names erases, read from its terminfo entry
// apart from the code under test, so that the test terminal can erase as it
// does.
#ifndef SWLEDIT_TESTS_SUPPORT_TERMINFO_ERASE_H_
#define SWLEDIT_TESTS_SUPPORT_TERMINFO_ERASE_H_

#include <string>

// Whether `term`'s entry has bce. An empty or unknown TERM gets the editor's
// ANSI sequences, whose terminal has it.
bool TermHasBackColorErase(const std::string& term);

#endif  // SWLEDIT_TESTS_SUPPORT_TERMINFO_ERASE_H_
