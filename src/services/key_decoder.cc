#include "services/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "services/cp437.h"
#include "services/pc_keys.h"
#include "services/utf8.h"

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kStringTerminator = 0x9C;  // ST as a C1 control.

// An X10 mouse report carries the button, the column and the row.
constexpr int kMouseReportValues = 3;

// A sequence longer than this is no key: it is dropped up to its end.
constexpr size_t kMaxSequenceLength = 32;

constexpr std::string_view kControlSequence = "\x1b[";
constexpr std::string_view kSingleShift = "\x1bO";
constexpr std::string_view kLinuxFunction = "\x1b[[";
constexpr std::string_view kOperatingSystemCommand = "\x1b]";
// The introducers of string sequences (DCS, OSC, SOS, PM, APC), each body
// dropped up to its terminator.
constexpr std::string_view kStringIntroducers[] = {"\x1bP", kOperatingSystemCommand, "\x1bX",
                                                   "\x1b^", "\x1b_"};

constexpr std::string_view kPasteBegins = "\x1b[200~";
constexpr std::string_view kPasteEnds = "\x1b[201~";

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
constexpr AltRow kAltRows[] = {
    {"1234567890-=", 0x78}, {"!@#$%^&*()_+", 0x78},
    {"qwertyuiop[]", 0x10}, {"{}", 0x1A},
    {"asdfghjkl;'`", 0x1E}, {":\"~", 0x27},
    {"\\zxcvbnm,./", 0x2B}, {"|", 0x2B}, {"<>?", 0x33},
    {"\x7f", 0x0E}, {"\b", 0x0E}, {"\r", 0x1C}, {"\n", 0x1C}, {"\t", 0xA5},
};
bool IsParameterByte(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsControlC1(char32_t code) { return code >= 0x80 && code <= 0x9F; }

// The string introducer that ESC and `byte` make, or nothing.
std::optional<std::string_view> StringIntroducer(uint8_t byte) {
  for (const std::string_view introducer : kStringIntroducers) {
    if (static_cast<uint8_t>(introducer[1]) == byte) return introducer;
  }
  return std::nullopt;
}

// A key string as the decoder holds its sequences: one that begins with a
// C1 control begins with its 7-bit form instead.
std::string SevenBitForm(std::string bytes) {
  if (!bytes.empty() && IsControlC1(static_cast<uint8_t>(bytes[0]))) {
    bytes[0] = static_cast<char>(static_cast<uint8_t>(bytes[0]) - 0x40);
    bytes.insert(bytes.begin(), static_cast<char>(kEscape));
  }
  return bytes;
}

// The key a byte outside any sequence stands for.
Key PlainKey(uint8_t byte) {
  if (byte == 0x7F || byte == 0x08) return {8, 0};  // Backspace: terminals send either.
  if (byte == 0x0D) return {13, 0};  // Enter. A line feed (Ctrl-J) stays character 10.
  if (byte == 0x00) return {0, 0x03};  // Ctrl-@: on the PC keyboard a key without a character.
  return {byte, 0};
}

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

// The key of a whole sequence (Alt's ESC included) in the standard forms,
// modifiers applied.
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

// The scan code of Alt with `character`, 0 where the PC keyboard has none.
// Shift makes no difference.
uint8_t AltScanCode(uint8_t character) {
  const char lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
  for (const AltRow& row : kAltRows) {
    const size_t index = row.characters.find(lower);
    if (index != std::string_view::npos) return static_cast<uint8_t>(row.first_scan_code + index);
  }
  return 0;
}

}  // namespace

// Of two strings alike the first counts.
KeyDecoder::KeyDecoder(Options options)
    : utf8_(options.utf8), byte_codeset_(options.byte_codeset) {
  for (auto& [bytes, key] : options.extra_sequences) {
    terminal_keys_.try_emplace(SevenBitForm(std::move(bytes)), key);
  }
}

void KeyDecoder::Feed(uint8_t byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEscape) {
        sequence_.assign(1, static_cast<char>(byte));
        state_ = State::kEscape;
      } else if (byte < 0x80) {
        const char character = static_cast<char>(byte);
        if (!EmitTerminalKey(std::string_view(&character, 1))) Emit(PlainKey(byte));
      } else if (IsControlC1(byte)) {
        // Typed text has no such byte: in UTF-8 it begins no character, and
        // an 8-bit codeset has no character there.
        BeginControlC1(byte);
      } else if (!utf8_) {
        EmitCharacter(byte_codeset_.Cp437Of(byte));
      } else if (Utf8Length(byte) != 0) {
        sequence_.assign(1, static_cast<char>(byte));
        state_ = State::kUtf8;
      }
      return;
    case State::kEscape: return FeedEscape(byte);
    case State::kIntroducer: return FeedIntroducer(byte);
    case State::kSequence: return FeedSequence(byte);
    case State::kReport: return FeedReport(byte);
    case State::kString: return FeedString(byte);
    case State::kUtf8: return FeedUtf8(byte);
    case State::kDiscard:
      if (!IsParameterByte(byte)) {
        Reset();
        if (!IsFinalByte(byte)) Feed(byte);
      }
      return;
  }
}

int KeyDecoder::WaitMilliseconds() const {
  if (pasting_) return kPasteTimeoutMilliseconds;
  return state_ == State::kGround ? -1 : kEscapeTimeoutMilliseconds;
}

void KeyDecoder::Timeout() {
  if (state_ == State::kEscape) {
    Emit({kEscape, 0});
    if (alt_) Emit({kEscape, 0});
  } else if (state_ == State::kIntroducer && !control_c1_) {
    EmitAlt(static_cast<uint8_t>(introducer_.back()));
  }
  Reset();
  pasting_ = false;
}

Key KeyDecoder::PopKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  Reset();
  pasting_ = false;
}

// ESC ESC followed by a sequence is that key with Alt, the form some
// terminals send for Alt with cursor and function keys. Otherwise the first
// ESC was the Esc key, pressed twice in quick succession: it must still
// erase a typed line, so it is not taken as Alt+Esc. The second ESC then
// begins afresh.
void KeyDecoder::FeedEscape(uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    introducer_ = byte == '[' ? kControlSequence : kSingleShift;
  } else if (alt_) {
    Emit({kEscape, 0});
    Restart(kEscape);
    return Feed(byte);
  } else if (byte == kEscape) {
    alt_ = true;
  } else if (const std::optional<std::string_view> introducer = StringIntroducer(byte)) {
    introducer_ = *introducer;
  } else if (byte >= 0x80) {
    // Alt with a non-ASCII character has no PC code: the whole character,
    // followers included, is swallowed. A C1 control begins afresh.
    if (!utf8_ && !IsControlC1(byte)) return Reset();
    Restart(byte);
    alt_ = state_ == State::kUtf8;
    return;
  } else {
    // The terminal's own string for a key (linux's Shift-Tab is ESC Tab),
    // else Alt with the character.
    sequence_.push_back(static_cast<char>(byte));
    if (!EmitTerminalKey(sequence_)) EmitAlt(byte);
    Reset();
    return;
  }
  sequence_.push_back(static_cast<char>(byte));
  state_ = introducer_.empty() ? State::kEscape : State::kIntroducer;
}

// A string introducer with a byte after it in the same burst begins a string
// sequence, whatever that byte: the terminal sends the whole string at once,
// while Alt with the letter typed by hand comes alone, so that the wait
// passes first (Timeout).
void KeyDecoder::FeedIntroducer(uint8_t byte) {
  if (StringIntroducer(static_cast<uint8_t>(introducer_[1]))) {
    state_ = State::kString;
    return FeedString(byte);
  }
  state_ = State::kSequence;
  if (introducer_ == kControlSequence && byte == '[') {
    introducer_ = kLinuxFunction;
    sequence_.push_back(static_cast<char>(byte));
    return;
  }
  FeedSequence(byte);
}

void KeyDecoder::FeedSequence(uint8_t byte) {
  if (introducer_ != kLinuxFunction && IsParameterByte(byte)) {
    if (sequence_.size() >= kMaxSequenceLength) {
      Reset();
      state_ = State::kDiscard;
      return;
    }
    sequence_.push_back(static_cast<char>(byte));
    // Some terminals end a key string without a final byte (ESC [ 2 $ for
    // Shift-Insert): a standard sequence would go on, their own string ends.
    if (EmitTerminalKey(sequence_)) Reset();
    return;
  }
  if (!IsFinalByte(byte)) {
    // The byte cannot go on with the sequence: the sequence is dropped and
    // the byte decoded afresh (an ESC starts the next sequence).
    return Restart(byte);
  }
  sequence_.push_back(static_cast<char>(byte));
  FinishSequence();
}

void KeyDecoder::FinishSequence() {
  if (EmitTerminalKey(sequence_)) {
    // The terminal's own key, where a standard form would read it otherwise.
  } else if (const std::string_view marker = std::string_view(sequence_).substr(alt_ ? 1 : 0);
             marker == kPasteBegins || marker == kPasteEnds) {
    // An Esc in front of a marker (a pasted Esc, say) changes nothing.
    pasting_ = marker == kPasteBegins;
  } else if (const std::optional<Key> key = StandardKey(sequence_, introducer_, alt_)) {
    if (*key != Key{}) Emit(*key);
  } else if (sequence_.ends_with("\x1b[M")) {
    // ESC [ M with nothing between: the values of a mouse report follow.
    state_ = State::kReport;
    mouse_values_left_ = kMouseReportValues;
    return;
  }
  Reset();
}

// The values of an X10 mouse report, each a number plus 32, come as raw
// bytes of any value. In UTF-8 mouse mode one past 95 comes as a two-byte
// character: a lead byte with a follower after it is one value, a lead byte
// without one was a raw value by itself.
void KeyDecoder::FeedReport(uint8_t byte) {
  const bool after_lead = mouse_lead_;
  mouse_lead_ = !after_lead && utf8_ && Utf8Length(byte) == 2;
  if (mouse_lead_) return;
  if (--mouse_values_left_ == 0) Reset();
  // A lead byte alone: this byte is the next value, or the start of a key.
  if (after_lead && !IsUtf8Follower(byte)) Feed(byte);
}

// The body is not kept: a string of any length is dropped up to its end, ST
// (ESC \, or the C1 control ST) or, after OSC, also BEL. In UTF-8 the C1 ST
// is C2 9C, or 9C after an ASCII byte, where it cannot go on with a
// character of the body.
void KeyDecoder::FeedString(uint8_t byte) {
  const uint8_t last = string_last_;
  string_last_ = byte;
  if (string_escape_) {
    Reset();
    if (byte != '\\') {
      // The string broke off: the ESC begins the next sequence.
      Feed(kEscape);
      Feed(byte);
    }
  } else if (byte == kEscape) {
    string_escape_ = true;
  } else if (byte == kBell && introducer_ == kOperatingSystemCommand) {
    Reset();
  } else if (byte == kStringTerminator && (!utf8_ || last < 0x80 || last == 0xC2)) {
    Reset();
  }
}

void KeyDecoder::FeedUtf8(uint8_t byte) {
  if (!IsUtf8Follower(byte)) {
    // The character broke off: it is dropped and the byte starts anew.
    return Restart(byte);
  }
  sequence_.push_back(static_cast<char>(byte));
  if (sequence_.size() < Utf8Length(static_cast<uint8_t>(sequence_[0]))) return;
  const std::optional<char32_t> code_point = DecodeUtf8(sequence_);
  if (code_point && IsControlC1(*code_point)) {
    return BeginControlC1(static_cast<uint8_t>(*code_point));
  }
  if (!alt_) EmitCharacter(code_point ? Cp437FromCodePoint(*code_point) : -1);
  Reset();
}

void KeyDecoder::EmitCharacter(int cp437) {
  // A glyph of the control range is dropped too: as a key it would act as
  // that control (a typed note as Enter), and a line cannot store it.
  if (cp437 >= 0x20) Emit({static_cast<uint8_t>(cp437), 0});
}

void KeyDecoder::BeginControlC1(uint8_t code) {
  Reset();
  const auto seven_bit = static_cast<uint8_t>(code - 0x40);
  if (seven_bit == '[' || seven_bit == 'O') {
    introducer_ = seven_bit == '[' ? kControlSequence : kSingleShift;
  } else if (const std::optional<std::string_view> introducer = StringIntroducer(seven_bit)) {
    introducer_ = *introducer;
  } else {
    return;
  }
  sequence_ = introducer_;
  state_ = State::kIntroducer;
  control_c1_ = true;
}

void KeyDecoder::Emit(Key key) {
  if (!pasting_) {
    keys_.push_back(key);
  } else if (key.character >= 0x20) {
    // A paste is text: its control bytes and the keys without a character
    // that its escape sequences would be are dropped.
    keys_.push_back({key.character, 0, true});
  }
}

bool KeyDecoder::EmitTerminalKey(std::string_view bytes) {
  const auto found = terminal_keys_.find(bytes);
  if (found != terminal_keys_.end()) Emit(found->second);
  return found != terminal_keys_.end();
}

void KeyDecoder::EmitAlt(uint8_t character) {
  if (const uint8_t scan_code = AltScanCode(character)) Emit({0, scan_code});
}

void KeyDecoder::Restart(uint8_t byte) {
  Reset();
  Feed(byte);
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  alt_ = false;
  introducer_ = {};
  control_c1_ = false;
  sequence_.clear();
  mouse_lead_ = false;
  string_escape_ = false;
  string_last_ = 0;
}
