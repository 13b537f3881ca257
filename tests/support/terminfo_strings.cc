#include "support/terminfo_strings.h"

#include <cstring>

// term.h defines macros named after capabilities: included last.
#include <curses.h>
#include <term.h>

std::string TermString(const std::string& term, const char* name) {
  int error = 0;
  if (term.empty() || setupterm(term.c_str(), -1, &error) != OK) return "";
  const char* value = tigetstr(name);
  std::string bytes;
  // tigetstr's answer for a capability it does not know is (char*)-1.
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) {
    for (const char* at = value; *at != '\0'; ++at) {
      const char* close = at[0] == '$' && at[1] == '<' ? std::strchr(at, '>') : nullptr;
      if (close != nullptr) {
        at = close;
      } else {
        bytes += *at;
      }
    }
  }
  del_curterm(cur_term);
  return bytes;
}
