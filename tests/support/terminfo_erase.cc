#include "support/terminfo_erase.h"

// term.h defines macros named after capabilities: included last.
#include <curses.h>
#include <term.h>

bool TermHasBackColorErase(const std::string& term) {
  int error = 0;
  if (term.empty() || setupterm(term.c_str(), -1, &error) != OK) return true;
  const bool has_bce = tigetflag("bce") > 0;
  del_curterm(cur_term);
  return has_bce;
}
