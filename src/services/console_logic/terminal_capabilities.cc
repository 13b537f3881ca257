#include "services/console_logic/terminal_capabilities.h"

#include <array>
#include <string_view>

#include "services/console_logic/pc_keys.h"

// term.h defines macros named after capabilities (columns, lines, bell, ...);
// it is included here only, after every other header. Capabilities are read
// by their short names, and the macros that clash with our field names go.
#include <curses.h>
#include <term.h>
#undef clear_screen
#undef cursor_address
#undef set_foreground
#undef set_background
#undef cursor_invisible
#undef cursor_normal
#undef scroll_forward
#undef delete_line
#undef cursor_home
#undef column_address
#undef row_address
#undef carriage_return
#undef cursor_down
#undef cursor_up
#undef cursor_right
#undef cursor_left
#undef parm_down
#undef parm_up
#undef parm_right
#undef parm_left
#undef erase_chars
#undef clear_to_line_end
#undef clear_to_screen_end

namespace {

constexpr std::string_view kPasteModeOn = "\033[?2004h";
constexpr std::string_view kPasteModeOff = "\033[?2004l";

// Terminfo key strings and the PC key each stands for.
struct KeyCapability {
  const char* name;
  PcKey key;
};

constexpr std::array<KeyCapability, 23> kKeyCapabilities = {{
    {"kf1", PcKey::kF1},       {"kf2", PcKey::kF2},       {"kf3", PcKey::kF3},
    {"kf4", PcKey::kF4},       {"kf5", PcKey::kF5},       {"kf6", PcKey::kF6},
    {"kf7", PcKey::kF7},       {"kf8", PcKey::kF8},       {"kf9", PcKey::kF9},
    {"kf10", PcKey::kF10},     {"kf11", PcKey::kF11},     {"kf12", PcKey::kF12},
    {"khome", PcKey::kHome},   {"kcuu1", PcKey::kUp},     {"kpp", PcKey::kPageUp},
    {"kcub1", PcKey::kLeft},   {"kcuf1", PcKey::kRight},  {"kend", PcKey::kEnd},
    {"kcud1", PcKey::kDown},   {"knp", PcKey::kPageDown}, {"kich1", PcKey::kInsert},
    {"kdch1", PcKey::kDelete}, {"kcbt", PcKey::kBackTab},
}};

// Terminfo strings may carry padding ("$<5>", "$<2*/>"), which only tputs
// understands. Our output goes out in one write() to terminals that need no
// delays, so the padding is dropped rather than sent as text.
std::string WithoutPadding(std::string_view text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "$<") == 0) {
      size_t end = i + 2;
      while (end < text.size() &&
             std::string_view("0123456789.*/").find(text[end]) != std::string_view::npos) {
        ++end;
      }
      if (end < text.size() && text[end] == '>' && end > i + 2) {
        i = end + 1;
        continue;
      }
    }
    result += text[i];
    ++i;
  }
  return result;
}

// The string capability `name` of the terminal set up last, empty when the
// terminal lacks it.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return "";
  }
  return WithoutPadding(value);
}

}  // namespace

TerminalCapabilities AnsiFallbackCapabilities(bool utf8) {
  TerminalCapabilities capabilities;
  capabilities.clear_screen = "\033[H\033[2J";
  capabilities.cursor_address = "\033[%i%p1%d;%p2%dH";
  capabilities.set_foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  capabilities.set_background =
      "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  capabilities.bold = "\033[1m";
  capabilities.reset_attributes = "\033[0m";
  capabilities.cursor_invisible = "\033[?25l";
  capabilities.cursor_normal = "\033[?25h";
  capabilities.scroll_forward = "\n";
  capabilities.delete_line = "\033[M";
  capabilities.cursor_home = "\033[H";
  capabilities.column_address = "\033[%i%p1%dG";
  capabilities.row_address = "\033[%i%p1%dd";
  capabilities.carriage_return = "\r";
  capabilities.cursor_down = "\n";
  capabilities.cursor_up = "\033[A";
  capabilities.cursor_right = "\033[C";
  capabilities.cursor_left = "\b";
  capabilities.parm_down = "\033[%p1%dB";
  capabilities.parm_up = "\033[%p1%dA";
  capabilities.parm_right = "\033[%p1%dC";
  capabilities.parm_left = "\033[%p1%dD";
  capabilities.erase_chars = "\033[%p1%dX";
  capabilities.clear_to_line_end = "\033[K";
  capabilities.clear_to_screen_end = "\033[J";
  capabilities.color_count = 16;
  capabilities.background_color_erase = true;
  capabilities.utf8 = utf8;
  capabilities.paste_mode_on = kPasteModeOn;
  capabilities.paste_mode_off = kPasteModeOff;
  return capabilities;
}

TerminalCapabilities LoadTerminalCapabilities(const char* term, bool utf8) {
  if (term == nullptr || term[0] == '\0') {
    return AnsiFallbackCapabilities(utf8);
  }
  // With an error result to fill, setupterm neither prints nor exits on an
  // unknown terminal. No file descriptor: the size comes from the console.
  int error = 0;
  if (setupterm(term, -1, &error) != OK) {
    return AnsiFallbackCapabilities(utf8);
  }
  TerminalCapabilities capabilities;
  capabilities.clear_screen = StringCapability("clear");
  capabilities.cursor_address = StringCapability("cup");
  capabilities.set_foreground = StringCapability("setaf");
  capabilities.set_background = StringCapability("setab");
  capabilities.bold = StringCapability("bold");
  capabilities.reset_attributes = StringCapability("sgr0");
  capabilities.cursor_invisible = StringCapability("civis");
  capabilities.cursor_normal = StringCapability("cnorm");
  capabilities.scroll_forward = StringCapability("ind");
  capabilities.delete_line = StringCapability("dl1");
  capabilities.cursor_home = StringCapability("home");
  capabilities.column_address = StringCapability("hpa");
  capabilities.row_address = StringCapability("vpa");
  capabilities.carriage_return = StringCapability("cr");
  capabilities.cursor_down = StringCapability("cud1");
  capabilities.cursor_up = StringCapability("cuu1");
  capabilities.cursor_right = StringCapability("cuf1");
  capabilities.cursor_left = StringCapability("cub1");
  capabilities.parm_down = StringCapability("cud");
  capabilities.parm_up = StringCapability("cuu");
  capabilities.parm_right = StringCapability("cuf");
  capabilities.parm_left = StringCapability("cub");
  capabilities.erase_chars = StringCapability("ech");
  capabilities.clear_to_line_end = StringCapability("el");
  capabilities.clear_to_screen_end = StringCapability("ed");
  const int color_count = tigetnum("colors");
  capabilities.color_count = color_count > 0 ? color_count : 0;
  capabilities.background_color_erase = tigetflag("bce") > 0;
  capabilities.utf8 = utf8;
  capabilities.paste_mode_on = StringCapability("BE");
  capabilities.paste_mode_off = StringCapability("BD");
  if (capabilities.paste_mode_on.empty() && capabilities.cursor_address.starts_with("\033[")) {
    capabilities.paste_mode_on = kPasteModeOn;
    capabilities.paste_mode_off = kPasteModeOff;
  }
  for (const KeyCapability& key : kKeyCapabilities) {
    std::string sequence = StringCapability(key.name);
    if (!sequence.empty()) {
      capabilities.key_strings.emplace_back(std::move(sequence),
                                            Key{0, ScanCodesOf(key.key).plain});
    }
  }
  del_curterm(cur_term);
  // A terminal that cannot clear or place the cursor (dumb, say) cannot show
  // a text screen at all; ANSI sequences are the better guess.
  if (capabilities.clear_screen.empty() || capabilities.cursor_address.empty()) {
    return AnsiFallbackCapabilities(utf8);
  }
  return capabilities;
}

std::string ExpandCapability(const std::string& capability, int first, int second) {
  std::string expanded;
  AppendCapability(capability, first, second, expanded);
  return expanded;
}

void AppendCapability(const std::string& capability, int first, int second, std::string& out) {
  if (capability.empty()) {
    return;
  }
  // A string tiparm cannot expand gives nothing.
  if (const char* expanded = tiparm(capability.c_str(), first, second)) out += expanded;
}

std::string StartBytes(const TerminalCapabilities& capabilities) {
  return capabilities.paste_mode_on;
}

std::string ResetBytes(const TerminalCapabilities& capabilities) {
  // The erase after the reset: with back-colour erase it takes the
  // background in force, which is the terminal's own only then.
  return capabilities.reset_attributes + capabilities.clear_to_screen_end +
         capabilities.cursor_normal + capabilities.paste_mode_off;
}
