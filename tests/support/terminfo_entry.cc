#include "support/terminfo_entry.h"

#include <cstring>
#include <functional>

// term.h defines macros named after capabilities: included last.
#include <curses.h>
#include <term.h>

namespace {

// Runs `read` on `term`'s entry, loaded for it alone and let go after; not
// at all where there is no entry.
void ReadEntry(const std::string& term, const std::function<void()>& read) {
  int error = 0;
  if (term.empty() || setupterm(term.c_str(), -1, &error) != OK) return;
  read();
  del_curterm(cur_term);
}

}  // namespace

bool TermHasBackColorErase(const std::string& term) {
  bool has_bce = true;
  ReadEntry(term, [&] { has_bce = tigetflag("bce") > 0; });
  return has_bce;
}

std::string TermString(const std::string& term, const char* name) {
  std::string bytes;
  ReadEntry(term, [&] {
    const char* value = tigetstr(name);
    // tigetstr's answer for a capability it does not know is (char*)-1.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* at = value; *at != '\0'; ++at) {
      const char* close = at[0] == '$' && at[1] == '<' ? std::strchr(at, '>') : nullptr;
      if (close != nullptr) {
        at = close;
      } else {
        bytes += *at;
      }
    }
  });
  return bytes;
}
