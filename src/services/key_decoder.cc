#include "services/key_decoder.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "services/cp437.h"
#include "services/utf8.h"

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;

// An X10 mouse report carries the button, the column and the row.
constexpr int kMouseReportValues = 3;

// A sequence longer than this is no key: it is dropped up to its end.
constexpr size_t kMaxSequenceLength = 32;

// The keys that arrive as sequences, in the order of `kScanCodes`.
enum NamedKey : uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPageUp, kLeft, kCentre, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kBackTab,
};

// The PC scan code of each named key, alone or with a modifier; 0 where the
// PC keyboard has no code for that combination (the key is then swallowed).
struct ScanCodes {
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};
constexpr ScanCodes kScanCodes[] = {
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x49, 0x49, 0x84, 0x99},  // Page Up
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4C, 0x4C, 0x8F, 0x00},  // Keypad centre
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x51, 0x51, 0x76, 0xA1},  // Page Down
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab (Tab's codes with Ctrl and Alt)
};
static_assert(std::size(kScanCodes) == kBackTab + 1);

// CSI number ~ (ESC [ 5 ~ Page Up; ESC [ 5 ; 5 ~ Ctrl-Page Up).
struct NumberedKey {
  int number;
  NamedKey key;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, kHome},   {2, kInsert}, {3, kDelete}, {4, kEnd},   {5, kPageUp}, {6, kPageDown},
    {7, kHome},   {8, kEnd},    {11, kF1},    {12, kF2},   {13, kF3},    {14, kF4},
    {15, kF5},    {17, kF6},    {18, kF7},    {19, kF8},   {20, kF9},    {21, kF10},
    {23, kF11},   {24, kF12},
};

// Sequences named by their final byte.
struct LetteredKey {
  uint8_t final_byte;
  NamedKey key;
};
// CSI letter (ESC [ A Up; ESC [ 1 ; 5 A Ctrl-Up; ESC [ E and ESC [ G the
// keypad centre).
constexpr LetteredKey kControlSequenceKeys[] = {
    {'A', kUp},   {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'E', kCentre},
    {'F', kEnd},  {'G', kCentre}, {'H', kHome}, {'P', kF1},  {'Q', kF2},
    {'R', kF3},   {'S', kF4},   {'Z', kBackTab},
};
// SS3 letter (ESC O P F1, ESC O A Up).
constexpr LetteredKey kSingleShiftKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'E', kCentre}, {'F', kEnd},
    {'H', kHome}, {'P', kF1},  {'Q', kF2},    {'R', kF3},   {'S', kF4},
};
// The Linux console's ESC [ [ letter.
constexpr LetteredKey kLinuxFunctionKeys[] = {
    {'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5},
};

// SS3 from a keypad left in application mode: the characters on its keys.
struct LetteredCharacter {
  uint8_t final_byte;
  uint8_t character;
};
constexpr LetteredCharacter kKeypadCharacters[] = {
    {'M', 13},  {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'}, {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// Alt with a character (ESC character): PC scan codes run along the rows of
// the keyboard, so each row is its characters and the code of the first.
struct AltRow {
  std::string_view characters;
  uint8_t first_scan_code;
};
constexpr AltRow kAltRows[] = {
    {"1234567890-=", 0x78},
    {"qwertyuiop[]", 0x10},
    {"asdfghjkl;'`", 0x1E},
    {"\\zxcvbnm,./", 0x2B},
};
// Alt with the keys that send control bytes.
struct AltControlKey {
  uint8_t character;
  uint8_t scan_code;
};
constexpr AltControlKey kAltControlKeys[] = {
    {0x1B, 0x01},  // Esc
    {0x7F, 0x0E},  // Backspace, either byte
    {0x08, 0x0E},
    {0x09, 0xA5},  // Tab
    {0x0D, 0x1C},  // Enter, either byte
    {0x0A, 0x1C},
};

// A recognised sequence that gives no key: the paste markers, or a modifier
// the PC has no code for.
constexpr Key kNoKey{};

bool IsParameterByte(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
// The terminal's string replies go on from ESC P or ESC ] with a digit or
// a marker such as '>' (ESC P 1 $ r, ESC P > |, ESC ] 11 ;); Alt with the
// letter is followed by anything else.
bool BeginsStringReply(uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }

// The key a byte outside any sequence stands for.
Key PlainKey(uint8_t byte) {
  switch (byte) {
    case 0x7F:
    case 0x08:
      return {8, 0};  // Backspace: terminals send either.
    case 0x0D:
      return {13, 0};  // Enter. A line feed (Ctrl-J) stays character 10.
    case 0x00:
      return {0, 0x03};  // Ctrl-@: on the PC keyboard a key without a character.
    default:
      return {byte, 0};
  }
}

// The scan code of Alt with `character`, or 0 when the PC has none.
uint8_t AltScanCode(uint8_t character) {
  if (character >= 'A' && character <= 'Z') {
    character = static_cast<uint8_t>(character - 'A' + 'a');
  }
  for (const AltRow& row : kAltRows) {
    const size_t index = row.characters.find(static_cast<char>(character));
    if (index != std::string_view::npos) {
      return static_cast<uint8_t>(row.first_scan_code + index);
    }
  }
  for (const AltControlKey& key : kAltControlKeys) {
    if (key.character == character) {
      return key.scan_code;
    }
  }
  return 0;
}

// A named key with the xterm modifier parameter (1 + Shift 1 + Alt 2 +
// Ctrl 4); Alt takes precedence over Ctrl, Ctrl over Shift.
Key NamedKeyWith(NamedKey key, int modifier_parameter, bool alt) {
  const int modifiers = std::max(modifier_parameter - 1, 0);
  const ScanCodes& codes = kScanCodes[key];
  uint8_t scan_code = codes.plain;
  if (alt || (modifiers & 2) != 0) {
    scan_code = codes.alt;
  } else if ((modifiers & 4) != 0) {
    scan_code = codes.ctrl;
  } else if ((modifiers & 1) != 0) {
    scan_code = codes.shift;
  }
  return {0, scan_code};
}

template <typename Entry, size_t kSize>
const Entry* FindFinal(const Entry (&table)[kSize], uint8_t final_byte) {
  const auto found =
      std::find_if(std::begin(table), std::end(table),
                   [final_byte](const Entry& entry) { return entry.final_byte == final_byte; });
  return found == std::end(table) ? nullptr : found;
}

// The numbers of a parameter string such as "1;5": at most two, each empty
// one 1. Nothing when the string holds anything else (private markers,
// intermediate bytes, sub-parameters), which no key of ours sends.
struct Parameters {
  int first = 1;
  int second = 1;
  int count = 0;
};
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) {
    return parameters;
  }
  int values[2] = {1, 1};
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find(';', start), text.size());
    if (parameters.count == 2) {
      return std::nullopt;
    }
    const std::string_view field = text.substr(start, end - start);
    if (!field.empty()) {
      int value = 0;
      for (char digit : field) {
        if (digit < '0' || digit > '9') {
          return std::nullopt;
        }
        // Capped: no key has a number this large, and it cannot overflow.
        value = std::min(value * 10 + (digit - '0'), 10000);
      }
      values[parameters.count] = value;
    }
    ++parameters.count;
    if (end == text.size()) {
      break;
    }
    start = end + 1;
  }
  parameters.first = values[0];
  parameters.second = values[1];
  return parameters;
}

// CSI, parameters, final byte. Nothing when it is not a key of the standard forms.
std::optional<Key> DecodeControlSequence(std::string_view parameter_text, uint8_t final_byte,
                                         bool alt) {
  const std::optional<Parameters> parameters = ParseParameters(parameter_text);
  if (!parameters) {
    return std::nullopt;
  }
  if (final_byte == '~') {
    if (parameters->first == 200 || parameters->first == 201) {
      return kNoKey;  // Bracketed paste begins or ends: the text comes as typed.
    }
    for (const NumberedKey& entry : kTildeKeys) {
      if (entry.number == parameters->first) {
        return NamedKeyWith(entry.key, parameters->second, alt);
      }
    }
    return std::nullopt;
  }
  if (const LetteredKey* entry = FindFinal(kControlSequenceKeys, final_byte)) {
    // The modifier comes second (ESC [ 1 ; 5 A); the first number is 1.
    // Any other first number makes it a report: ESC [ 24 ; 80 R is where
    // the cursor is, not F3.
    if (parameters->first != 1) {
      return std::nullopt;
    }
    return NamedKeyWith(entry->key, parameters->second, alt);
  }
  return std::nullopt;
}

// SS3, parameters, final byte. Some terminals put the modifier straight after
// ESC O (ESC O 5 A), others after "1;": the last number is the modifier.
std::optional<Key> DecodeSingleShift(std::string_view parameter_text, uint8_t final_byte,
                                     bool alt) {
  const std::optional<Parameters> parameters = ParseParameters(parameter_text);
  if (!parameters) {
    return std::nullopt;
  }
  if (const LetteredCharacter* entry = FindFinal(kKeypadCharacters, final_byte)) {
    return Key{entry->character, 0};
  }
  if (const LetteredKey* entry = FindFinal(kSingleShiftKeys, final_byte)) {
    const int modifier = parameters->count == 2 ? parameters->second : parameters->first;
    return NamedKeyWith(entry->key, modifier, alt);
  }
  return std::nullopt;
}

// The Linux console's ESC [ [ letter: F1 to F5.
std::optional<Key> DecodeLinuxFunction(uint8_t final_byte, bool alt) {
  if (const LetteredKey* entry = FindFinal(kLinuxFunctionKeys, final_byte)) {
    return NamedKeyWith(entry->key, 1, alt);
  }
  return std::nullopt;
}

}  // namespace

KeyDecoder::KeyDecoder(Options options) : options_(std::move(options)) {}

void KeyDecoder::Feed(uint8_t byte) {
  switch (state_) {
    case State::kGround:
      FeedGround(byte);
      return;
    case State::kEscape:
      FeedEscape(byte);
      return;
    case State::kEscapeEscape:
      FeedEscapeEscape(byte);
      return;
    case State::kControlSequence:
    case State::kLinuxFunction:
    case State::kSingleShift:
      FeedSequence(byte);
      return;
    case State::kMouseReport:
    case State::kMouseReportLead:
      FeedMouseReport(byte);
      return;
    case State::kStringStart:
      FeedStringStart(byte);
      return;
    case State::kString:
      FeedString(byte);
      return;
    case State::kStringEscape:
      FeedStringEscape(byte);
      return;
    case State::kUtf8:
      FeedUtf8(byte);
      return;
    case State::kDiscard:
      FeedDiscard(byte);
      return;
  }
}

bool KeyDecoder::AwaitingMore() const { return state_ != State::kGround; }

void KeyDecoder::Timeout() {
  const size_t prefix = AltPrefixed() ? 2 : 1;
  switch (state_) {
    case State::kEscape:
      keys_.push_back({kEscape, 0});
      break;
    case State::kEscapeEscape:
      keys_.push_back({kEscape, 0});
      keys_.push_back({kEscape, 0});
      break;
    case State::kControlSequence:
    case State::kSingleShift:
      // ESC [ or ESC O with nothing after it was Alt with that character.
      if (pending_.size() == prefix + 1) {
        EmitAlt(static_cast<uint8_t>(pending_.back()));
      }
      break;
    case State::kStringStart:
      // ESC P or ESC ] with nothing after it was Alt with that character.
      EmitAlt(static_cast<uint8_t>(pending_.back()));
      break;
    default:
      break;
  }
  Reset();
}

Key KeyDecoder::PopKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  Reset();
}

void KeyDecoder::FeedGround(uint8_t byte) {
  if (byte == kEscape) {
    pending_.assign(1, static_cast<char>(byte));
    state_ = State::kEscape;
  } else if (byte >= 0x80) {
    // Without UTF-8 the byte's meaning is unknown: it is dropped.
    if (options_.utf8 && Utf8Length(byte) != 0) {
      pending_.assign(1, static_cast<char>(byte));
      state_ = State::kUtf8;
    }
  } else {
    keys_.push_back(PlainKey(byte));
  }
}

void KeyDecoder::FeedEscape(uint8_t byte) {
  if (byte == '[' || byte == 'O' || byte == kEscape) {
    pending_.push_back(static_cast<char>(byte));
    state_ = byte == '[' ? State::kControlSequence
             : byte == 'O' ? State::kSingleShift
                           : State::kEscapeEscape;
    return;
  }
  if (byte == 'P' || byte == ']') {
    pending_.push_back(static_cast<char>(byte));
    state_ = State::kStringStart;
    return;
  }
  if (byte >= 0x80) {
    // Alt with a non-ASCII character has no PC code: the whole character,
    // followers included, is swallowed.
    if (options_.utf8 && Utf8Length(byte) != 0) {
      pending_.push_back(static_cast<char>(byte));
      state_ = State::kUtf8;
      return;
    }
    Reset();
    return;
  }
  EmitAlt(byte);
  Reset();
}

// ESC ESC followed by a sequence is that key with Alt, the form some
// terminals send for Alt with cursor and function keys. Otherwise the first
// ESC was the Esc key, pressed twice in quick succession: it must still
// erase a typed line, so it is not taken as Alt+Esc. The second ESC then
// begins afresh.
void KeyDecoder::FeedEscapeEscape(uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    pending_.push_back(static_cast<char>(byte));
    state_ = byte == '[' ? State::kControlSequence : State::kSingleShift;
    return;
  }
  keys_.push_back({kEscape, 0});
  pending_.assign(1, static_cast<char>(kEscape));
  state_ = State::kEscape;
  Feed(byte);
}

// ESC [, ESC [ [ and ESC O, with or without ESC in front.
void KeyDecoder::FeedSequence(uint8_t byte) {
  const size_t prefix = AltPrefixed() ? 3 : 2;
  if (state_ == State::kControlSequence && byte == '[' && pending_.size() == prefix) {
    pending_.push_back(static_cast<char>(byte));
    state_ = State::kLinuxFunction;
    return;
  }
  if (state_ != State::kLinuxFunction && IsParameterByte(byte)) {
    AddParameterByte(byte);
    return;
  }
  if (!IsFinalByte(byte)) {
    // The byte cannot go on with the sequence: the sequence is dropped and
    // the byte decoded afresh (an ESC starts the next sequence).
    Reset();
    Feed(byte);
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  const std::string_view parameters =
      std::string_view(pending_).substr(prefix, pending_.size() - prefix - 1);
  if (state_ == State::kControlSequence && byte == 'M' && parameters.empty()) {
    BeginMouseReport();
    return;
  }
  const bool alt = AltPrefixed();
  const std::optional<Key> key =
      state_ == State::kControlSequence ? DecodeControlSequence(parameters, byte, alt)
      : state_ == State::kSingleShift   ? DecodeSingleShift(parameters, byte, alt)
                                        : DecodeLinuxFunction(byte, alt);
  if (!key) {
    FinishForeign();
    return;
  }
  if (*key != kNoKey) {
    keys_.push_back(*key);
  }
  Reset();
}

// The values of an X10 mouse report, each a number plus 32, come as raw
// bytes of any value. In UTF-8 mouse mode one past 95 comes as a two-byte
// character: a lead byte with a follower after it is one value, a lead byte
// without one was a raw value by itself.
void KeyDecoder::FeedMouseReport(uint8_t byte) {
  if (state_ == State::kMouseReportLead) {
    state_ = State::kMouseReport;
    const bool two_byte_value = IsUtf8Follower(byte);
    EndMouseValue();
    if (two_byte_value) {
      return;
    }
    if (state_ == State::kGround) {
      Feed(byte);
      return;
    }
  }
  if (options_.utf8 && Utf8Length(byte) == 2) {
    state_ = State::kMouseReportLead;
    return;
  }
  EndMouseValue();
}

void KeyDecoder::FeedStringStart(uint8_t byte) {
  if (BeginsStringReply(byte)) {
    state_ = State::kString;
    return;
  }
  EmitAlt(static_cast<uint8_t>(pending_.back()));
  Reset();
  Feed(byte);
}

// The body is not kept: a reply of any length is dropped up to its end, ST
// (ESC \) or, after ESC ], also BEL.
void KeyDecoder::FeedString(uint8_t byte) {
  if (byte == kEscape) {
    state_ = State::kStringEscape;
  } else if (byte == kBell && pending_.back() == ']') {
    Reset();
  }
}

void KeyDecoder::FeedStringEscape(uint8_t byte) {
  Reset();
  if (byte != '\\') {
    // The reply broke off: the ESC begins the next sequence.
    Feed(kEscape);
    Feed(byte);
  }
}

void KeyDecoder::FeedUtf8(uint8_t byte) {
  if (!IsUtf8Follower(byte)) {
    // The character broke off: it is dropped and the byte starts anew.
    Reset();
    Feed(byte);
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  const bool alt = static_cast<uint8_t>(pending_[0]) == kEscape;
  const std::string_view character = std::string_view(pending_).substr(alt ? 1 : 0);
  if (character.size() < Utf8Length(static_cast<uint8_t>(character[0]))) {
    return;
  }
  const std::optional<char32_t> code_point = DecodeUtf8(character);
  const int cp437 = code_point ? Cp437FromCodePoint(*code_point) : -1;
  // A glyph of the control range is dropped too: as a key it would act as
  // that control (a typed note as Enter), and a line cannot store it.
  if (!alt && cp437 >= 0x20) {
    keys_.push_back({static_cast<uint8_t>(cp437), 0});
  }
  Reset();
}

void KeyDecoder::FeedDiscard(uint8_t byte) {
  if (IsParameterByte(byte)) {
    return;
  }
  Reset();
  if (!IsFinalByte(byte)) {
    Feed(byte);
  }
}

void KeyDecoder::BeginMouseReport() {
  if (EmitForeign()) {
    Reset();
    return;
  }
  state_ = State::kMouseReport;
  mouse_values_left_ = kMouseReportValues;
}

void KeyDecoder::EndMouseValue() {
  if (--mouse_values_left_ == 0) {
    Reset();
  }
}

void KeyDecoder::AddParameterByte(uint8_t byte) {
  if (pending_.size() >= kMaxSequenceLength) {
    pending_.clear();
    state_ = State::kDiscard;
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  // Some terminals end a key string without a final byte (ESC [ 2 $ for
  // Shift-Insert): a standard sequence would go on, their own string ends.
  if (EmitForeign()) {
    Reset();
  }
}

bool KeyDecoder::EmitForeign() {
  for (const auto& [sequence, key] : options_.extra_sequences) {
    if (sequence == pending_) {
      keys_.push_back(key);
      return true;
    }
  }
  return false;
}

void KeyDecoder::FinishForeign() {
  EmitForeign();
  Reset();
}

bool KeyDecoder::AltPrefixed() const {
  return pending_.size() >= 2 && static_cast<uint8_t>(pending_[0]) == kEscape &&
         static_cast<uint8_t>(pending_[1]) == kEscape;
}

void KeyDecoder::EmitAlt(uint8_t character) {
  const uint8_t scan_code = AltScanCode(character);
  if (scan_code != 0) {
    keys_.push_back({0, scan_code});
  }
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  pending_.clear();
}
