#include "services/console_logic/key_forms.h"

#include <algorithm>
#include <iterator>

#include "services/console_logic/pc_keys.h"

namespace {

// The keys that arrive as sequences and their standard forms, unmodified:
// CSI number ~ (ESC [ 5 ~ Page Up, ESC [ 5 ; 5 ~ with Ctrl), CSI letter
// (ESC [ A Up, ESC [ 1 ; 5 A with Ctrl), SS3 letter (ESC O P F1) and the
// Linux console's ESC [ [ letter; 0 where the key has no such form.
struct KeyForms {
  PcKey key;
  uint8_t tilde_number;
  char control_letter;
  char single_shift_letter;
  char linux_letter;
};
// clang-format off
constexpr KeyForms kKeyForms[] = {
    {PcKey::kF1, 11, 'P', 'P', 'A'},   {PcKey::kF2, 12, 'Q', 'Q', 'B'},
    {PcKey::kF3, 13, 'R', 'R', 'C'},   {PcKey::kF4, 14, 'S', 'S', 'D'},
    {PcKey::kF5, 15, 0, 0, 'E'},       {PcKey::kF6, 17, 0, 0, 0},
    {PcKey::kF7, 18, 0, 0, 0},         {PcKey::kF8, 19, 0, 0, 0},
    {PcKey::kF9, 20, 0, 0, 0},         {PcKey::kF10, 21, 0, 0, 0},
    {PcKey::kF11, 23, 0, 0, 0},        {PcKey::kF12, 24, 0, 0, 0},
    {PcKey::kHome, 1, 'H', 'H', 0},    {PcKey::kHome, 7, 0, 0, 0},
    {PcKey::kEnd, 4, 'F', 'F', 0},     {PcKey::kEnd, 8, 0, 0, 0},
    {PcKey::kUp, 0, 'A', 'A', 0},      {PcKey::kDown, 0, 'B', 'B', 0},
    {PcKey::kRight, 0, 'C', 'C', 0},   {PcKey::kLeft, 0, 'D', 'D', 0},
    {PcKey::kCentre, 0, 'E', 'E', 0},  {PcKey::kCentre, 0, 'G', 0, 0},
    {PcKey::kPageUp, 5, 0, 0, 0},      {PcKey::kPageDown, 6, 0, 0, 0},
    {PcKey::kInsert, 2, 0, 0, 0},      {PcKey::kDelete, 3, 0, 0, 0},
    {PcKey::kBackTab, 0, 'Z', 0, 0},
};
// clang-format on

// A keypad left in application mode sends SS3 and a letter for the
// character on each key, whatever the modifiers.
constexpr std::string_view kKeypadLetters = "MXjklmnopqrstuvwxy";
constexpr std::string_view kKeypadCharacters = "\r=*+,-./0123456789";
static_assert(kKeypadLetters.size() == kKeypadCharacters.size());

// Alt with a character (ESC character): PC scan codes run along the rows of
// the keyboard, so each row is its characters and the code of the first.
// Shift gives a key the same code, so the shifted signs of a row are a row
// of their own. The keys that send control bytes are rows of one: Backspace
// and Enter either byte, and Tab.
struct AltRow {
  std::string_view characters;
  uint8_t first_scan_code;
};
// clang-format off
constexpr AltRow kAltRows[] = {
    {"1234567890-=", 0x78}, {"!@#$%^&*()_+", 0x78},
    {"qwertyuiop[]", 0x10}, {"{}", 0x1A},
    {"asdfghjkl;'`", 0x1E}, {":\"~", 0x27},
    {"\\zxcvbnm,./", 0x2B}, {"|", 0x2B}, {"<>?", 0x33},
    {"\x7f", 0x0E}, {"\b", 0x0E}, {"\r", 0x1C}, {"\n", 0x1C}, {"\t", 0xA5},
};
// clang-format on

// A named key with the xterm modifier parameter (1 + Shift 1 + Alt 2 +
// Ctrl 4); Alt takes precedence over Ctrl, Ctrl over Shift. A code of 0 is
// no key.
Key NamedKeyWith(PcKey key, int modifier_parameter, bool alt) {
  const int modifiers = std::max(modifier_parameter - 1, 0);
  const PcScanCodes& codes = ScanCodesOf(key);
  if (alt || (modifiers & 2) != 0) return {0, codes.alt};
  if ((modifiers & 4) != 0) return {0, codes.ctrl};
  if ((modifiers & 1) != 0) return {0, codes.shift};
  return {0, codes.plain};
}

// The numbers of a parameter string such as "1;5": at most two, each empty
// one 1. Nothing when the string holds anything else (private markers,
// intermediate bytes, sub-parameters), which no key of ours sends.
struct Parameters {
  int values[2] = {1, 1};
  int count = 0;
};
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters parameters{.count = text.empty() ? 0 : 1};
  bool has_digit = false;  // The number being read has a digit already.
  for (const char byte : text) {
    if (byte == ';' && parameters.count == 1) {
      parameters.count = 2;
      has_digit = false;
    } else if (byte >= '0' && byte <= '9') {
      int& value = parameters.values[parameters.count - 1];
      // Capped: no key has a number this large, and it cannot overflow.
      value = std::min((has_digit ? value * 10 : 0) + (byte - '0'), 10000);
      has_digit = true;
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

}  // namespace

Key PlainKey(uint8_t byte) {
  if (byte == 0x7F || byte == 0x08) return {8, 0};  // Backspace: terminals send either.
  if (byte == 0x0D) return {13, 0};    // Enter. A line feed (Ctrl-J) stays character 10.
  if (byte == 0x00) return {0, 0x03};  // Ctrl-@: on the PC keyboard a key without a character.
  return {byte, 0};
}

std::optional<Key> StandardKey(std::string_view sequence, std::string_view introducer, bool alt) {
  const char final_byte = sequence.back();
  sequence.remove_prefix(introducer.size() + (alt ? 1 : 0));
  sequence.remove_suffix(1);
  const std::optional<Parameters> parameters = ParseParameters(sequence);
  if (!parameters) return std::nullopt;
  const int first = parameters->values[0];
  int modifier = parameters->values[1];
  if (introducer == kSingleShift) {
    const size_t keypad = kKeypadLetters.find(final_byte);
    if (keypad != std::string_view::npos) {
      return Key{static_cast<uint8_t>(kKeypadCharacters[keypad]), 0};
    }
    // Some terminals put the modifier straight after ESC O (ESC O 5 A),
    // others after "1;": the last number is the modifier.
    modifier = parameters->values[parameters->count == 2 ? 1 : 0];
  }
  const auto is_form = [&](const KeyForms& forms) {
    if (introducer == kSingleShift) return forms.single_shift_letter == final_byte;
    if (introducer == kLinuxFunction) return forms.linux_letter == final_byte;
    if (final_byte == '~') return forms.tilde_number != 0 && forms.tilde_number == first;
    // A lettered key's first number is 1: ESC [ 24 ; 80 R is where the
    // cursor is, not F3.
    return forms.control_letter == final_byte && first == 1;
  };
  const KeyForms* const forms = std::find_if(std::begin(kKeyForms), std::end(kKeyForms), is_form);
  if (forms == std::end(kKeyForms)) return std::nullopt;
  return NamedKeyWith(forms->key, modifier, alt);
}

uint8_t AltScanCode(uint8_t character) {
  const char lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
  for (const AltRow& row : kAltRows) {
    const size_t index = row.characters.find(lower);
    if (index != std::string_view::npos) return static_cast<uint8_t>(row.first_scan_code + index);
  }
  return 0;
}
