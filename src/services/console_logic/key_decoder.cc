#include "services/console_logic/key_decoder.h"

#include "services/console_logic/key_forms.h"
#include "services/text/cp437.h"
#include "services/text/utf8.h"

// Every byte goes to the end of the pending bytes, and Extract reads them
// from the front, afresh each time, for as long as they make something: a
// sequence is judged whole, in one place, and only Timeout settles what
// could still go on. A sequence is at most kMaxSequenceLength bytes, so
// reading it again costs little; what may be longer (a string's body, an
// overlong sequence) is dropped as it comes.

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kStringTerminator = 0x9C;  // ST as a C1 control.

// An X10 mouse report carries the button, the column and the row.
constexpr int kMouseReportValues = 3;

// A sequence longer than this is no key: it is dropped up to its end.
constexpr size_t kMaxSequenceLength = 32;

constexpr std::string_view kOperatingSystemCommand = "\x1b]";
// The introducers of string sequences (DCS, OSC, SOS, PM, APC), each body
// dropped up to its terminator.
constexpr std::string_view kStringIntroducers[] = {"\x1bP", kOperatingSystemCommand, "\x1bX",
                                                   "\x1b^", "\x1b_"};

constexpr std::string_view kPasteBegins = "\x1b[200~";
constexpr std::string_view kPasteEnds = "\x1b[201~";
// The values of an X10 mouse report follow this, with nothing between.
constexpr std::string_view kMouseReport = "\x1b[M";

bool IsParameterByte(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsControlC1(char32_t code) { return code >= 0x80 && code <= 0x9F; }

uint8_t ByteAt(std::string_view bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }

// The introducer that ESC and `byte` make: a sequence's or a string's.
std::optional<std::string_view> IntroducerOf(uint8_t byte) {
  if (byte == '[') return kControlSequence;
  if (byte == 'O') return kSingleShift;
  for (const std::string_view introducer : kStringIntroducers) {
    if (static_cast<uint8_t>(introducer[1]) == byte) return introducer;
  }
  return std::nullopt;
}

bool IsStringIntroducer(std::string_view introducer) {
  return introducer != kControlSequence && introducer != kSingleShift;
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

// The shapes of an answer.
KeyExtraction Answer(KeyExtraction::Kind kind, size_t used, Key key = {}) {
  KeyExtraction extraction;
  extraction.kind = kind;
  extraction.used = used;
  extraction.key = key;
  return extraction;
}
KeyExtraction KeyFrom(size_t used, Key key) { return Answer(KeyExtraction::Kind::kKey, used, key); }
KeyExtraction NoKey(size_t used) { return Answer(KeyExtraction::Kind::kNoKey, used); }
KeyExtraction NeedMore() { return Answer(KeyExtraction::Kind::kNeedMore, 0); }
// What `used` bytes give where they may be no key at all: a code of 0 is none.
KeyExtraction KeyOrNone(size_t used, std::optional<Key> key) {
  return key && *key != Key{} ? KeyFrom(used, *key) : NoKey(used);
}
// Bytes that end unfinished: wait for more, or, with none coming, drop them.
KeyExtraction Unfinished(std::string_view bytes, bool more_coming) {
  return more_coming ? NeedMore() : NoKey(bytes.size());
}
// A typed character by its code page 437 byte; -1, or a glyph of the
// control range, is none: as a key it would act as that control (a typed
// note as Enter), and a line cannot store it.
KeyExtraction CharacterKey(size_t used, int cp437) {
  if (cp437 < 0x20) return NoKey(used);
  return KeyFrom(used, {static_cast<uint8_t>(cp437), 0});
}
KeyExtraction AltKey(size_t used, uint8_t character) {
  return KeyOrNone(used, Key{0, AltScanCode(character)});
}

}  // namespace

// Of two strings alike the first counts.
KeyDecoder::KeyDecoder(Options options) : utf8_(options.utf8), byte_codeset_(options.byte_codeset) {
  for (auto& [bytes, key] : options.key_strings) {
    key_strings_.try_emplace(SevenBitForm(std::move(bytes)), key);
  }
}

void KeyDecoder::Feed(uint8_t byte) {
  pending_.push_back(static_cast<char>(byte));
  TakePending(true);
}

int KeyDecoder::WaitMilliseconds() const {
  if (pasting_) return kPasteTimeoutMilliseconds;
  return AwaitingMore() ? kEscapeTimeoutMilliseconds : -1;
}

void KeyDecoder::Timeout() {
  TakePending(false);
  // A body none of whose bytes are pending ends too.
  body_ = Body::kNone;
  pasting_ = false;
}

Key KeyDecoder::PopKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  pending_.clear();
  body_ = Body::kNone;
  pasting_ = false;
}

void KeyDecoder::TakePending(bool more_coming) {
  while (!pending_.empty()) {
    const KeyExtraction extraction = Extract(pending_, more_coming);
    if (extraction.kind == KeyExtraction::Kind::kNeedMore) return;
    if (extraction.kind == KeyExtraction::Kind::kKey) Emit(extraction.key);
    if (extraction.paste) pasting_ = *extraction.paste;
    if (extraction.then == Body::kString || extraction.then == Body::kOscString) {
      string_last_ = extraction.body_begins || extraction.used == 0
                         ? 0
                         : ByteAt(pending_, extraction.used - 1);
    }
    body_ = extraction.then;
    pending_.erase(0, extraction.used);
  }
}

KeyExtraction KeyDecoder::Extract(std::string_view bytes, bool more_coming) const {
  switch (body_) {
    case Body::kNone: return ExtractKey(bytes, more_coming);
    case Body::kString:
    case Body::kOscString: return ExtractString(bytes, more_coming);
    case Body::kOverlong: return ExtractOverlong(bytes, more_coming);
  }
  return NoKey(bytes.size());
}

KeyExtraction KeyDecoder::ExtractKey(std::string_view bytes, bool more_coming) const {
  const uint8_t lead = ByteAt(bytes, 0);
  if (lead == kEscape) return ExtractEscape(bytes, more_coming);
  if (lead < 0x80) return KeyFrom(1, TerminalKey(bytes.substr(0, 1)).value_or(PlainKey(lead)));
  // Typed text has no such byte: in UTF-8 it begins no character, and an
  // 8-bit codeset has no character there.
  if (IsControlC1(lead)) return ExtractControlC1(lead, bytes, 1, more_coming);
  if (!utf8_) return CharacterKey(1, byte_codeset_.Cp437Of(lead));
  return ExtractUtf8(bytes, 0, false, more_coming);
}

// ESC ESC followed by a sequence is that key with Alt, the form some
// terminals send for Alt with cursor and function keys. Otherwise the first
// ESC was the Esc key, pressed twice in quick succession: it must still
// erase a typed line, so it is not taken as Alt+Esc. The second ESC then
// begins afresh.
KeyExtraction KeyDecoder::ExtractEscape(std::string_view bytes, bool more_coming) const {
  const KeyExtraction esc_key = KeyFrom(1, {kEscape, 0});
  if (bytes.size() == 1) return more_coming ? NeedMore() : esc_key;
  const uint8_t next = ByteAt(bytes, 1);
  if (next == kEscape) {
    if (bytes.size() == 2) return more_coming ? NeedMore() : esc_key;
    const uint8_t third = ByteAt(bytes, 2);
    if (third != '[' && third != 'O') return esc_key;
    return ExtractIntroduced({*IntroducerOf(third), false}, true, bytes, 3, more_coming);
  }
  if (const std::optional<std::string_view> introducer = IntroducerOf(next)) {
    return ExtractIntroduced({*introducer, false}, false, bytes, 2, more_coming);
  }
  if (next >= 0x80) {
    // Alt with a non-ASCII character has no PC code: the whole character,
    // followers included, is swallowed. A C1 control begins afresh.
    if (IsControlC1(next)) return NoKey(1);
    if (!utf8_) return NoKey(2);
    return ExtractUtf8(bytes, 1, true, more_coming);
  }
  // The terminal's own string for a key (linux's Shift-Tab is ESC Tab),
  // else Alt with the character.
  if (const std::optional<Key> key = TerminalKey(bytes.substr(0, 2))) return KeyFrom(2, *key);
  return AltKey(2, next);
}

// A C1 control in UTF-8 (C2 80 to C2 9F) is that control; any other
// character ends as a key, or, after ESC, is swallowed.
KeyExtraction KeyDecoder::ExtractUtf8(std::string_view bytes, size_t start, bool alt,
                                      bool more_coming) const {
  const size_t length = Utf8Length(ByteAt(bytes, start));
  if (length == 0) return NoKey(start + 1);
  const size_t end = start + length;
  for (size_t index = start + 1; index < end; ++index) {
    if (index == bytes.size()) return Unfinished(bytes, more_coming);
    // The character broke off: it is dropped and the byte starts anew.
    if (!IsUtf8Follower(ByteAt(bytes, index))) return NoKey(index);
  }
  const std::optional<char32_t> code_point = DecodeUtf8(bytes.substr(start, length));
  if (code_point && IsControlC1(*code_point)) {
    return ExtractControlC1(static_cast<uint8_t>(*code_point), bytes, end, more_coming);
  }
  if (alt) return NoKey(end);
  return CharacterKey(end, code_point ? Cp437FromCodePoint(*code_point) : -1);
}

// An introducer begins its sequence as ESC and code - 0x40 would; the other
// C1 controls are dropped.
KeyExtraction KeyDecoder::ExtractControlC1(uint8_t code, std::string_view bytes, size_t used,
                                           bool more_coming) const {
  const std::optional<std::string_view> introducer = IntroducerOf(code - 0x40);
  if (!introducer) return NoKey(used);
  return ExtractIntroduced({*introducer, true}, false, bytes, used, more_coming);
}

// A string introducer with a byte after it in the same burst begins a string
// sequence, whatever that byte: the terminal sends the whole string at once,
// while Alt with the letter typed by hand comes alone, so that no more
// comes. A sequence goes on over its parameter bytes up to its final byte.
KeyExtraction KeyDecoder::ExtractIntroduced(Introducer introducer, bool alt, std::string_view bytes,
                                            size_t used, bool more_coming) const {
  if (used == bytes.size()) {
    if (more_coming) return NeedMore();
    if (introducer.control_c1) return NoKey(used);
    return AltKey(used, static_cast<uint8_t>(introducer.form.back()));
  }
  if (IsStringIntroducer(introducer.form)) {
    KeyExtraction extraction = NoKey(used);
    extraction.then = introducer.form == kOperatingSystemCommand ? Body::kOscString : Body::kString;
    extraction.body_begins = true;
    return extraction;
  }
  // The sequence in the form the decoder holds it: 7-bit, Alt's ESC first.
  std::string sequence = alt ? "\x1b" : "";
  sequence += introducer.form;
  std::string_view form = introducer.form;
  if (form == kControlSequence && bytes[used] == '[') {
    form = kLinuxFunction;
    sequence.push_back('[');
    ++used;
  }
  for (; used < bytes.size(); ++used) {
    const uint8_t byte = ByteAt(bytes, used);
    if (form != kLinuxFunction && IsParameterByte(byte)) {
      if (sequence.size() >= kMaxSequenceLength) {
        KeyExtraction extraction = NoKey(used + 1);
        extraction.then = Body::kOverlong;
        return extraction;
      }
      sequence.push_back(static_cast<char>(byte));
      // Some terminals end a key string without a final byte (ESC [ 2 $ for
      // Shift-Insert): a standard sequence would go on, their own string ends.
      if (const std::optional<Key> key = TerminalKey(sequence)) return KeyFrom(used + 1, *key);
      continue;
    }
    // A byte that cannot go on with the sequence: the sequence is dropped
    // and the byte decoded afresh (an ESC starts the next sequence).
    if (!IsFinalByte(byte)) return NoKey(used);
    sequence.push_back(static_cast<char>(byte));
    return ExtractFinished(sequence, form, alt, bytes, used + 1, more_coming);
  }
  return Unfinished(bytes, more_coming);
}

// The terminal's own strings decide, then the paste markers and the
// standard forms; else the sequence is swallowed.
KeyExtraction KeyDecoder::ExtractFinished(const std::string& sequence, std::string_view introducer,
                                          bool alt, std::string_view bytes, size_t used,
                                          bool more_coming) const {
  // The terminal's own key, where a standard form would read it otherwise.
  if (const std::optional<Key> key = TerminalKey(sequence)) return KeyFrom(used, *key);
  // An Esc in front of a marker (a pasted Esc, say) changes nothing.
  const std::string_view marker = std::string_view(sequence).substr(alt ? 1 : 0);
  if (marker == kPasteBegins || marker == kPasteEnds) {
    KeyExtraction extraction = NoKey(used);
    extraction.paste = marker == kPasteBegins;
    return extraction;
  }
  if (const std::optional<Key> key = StandardKey(sequence, introducer, alt)) {
    return KeyOrNone(used, key);
  }
  if (sequence.ends_with(kMouseReport)) return ExtractMouseValues(bytes, used, more_coming);
  return NoKey(used);
}

// The values of an X10 mouse report, each a number plus 32, come as raw
// bytes of any value. In UTF-8 mouse mode one past 95 comes as a two-byte
// character: a lead byte with a follower after it is one value, a lead byte
// without one was a raw value by itself.
KeyExtraction KeyDecoder::ExtractMouseValues(std::string_view bytes, size_t used,
                                             bool more_coming) const {
  for (int value = 0; value < kMouseReportValues; ++value) {
    if (used == bytes.size()) return Unfinished(bytes, more_coming);
    const bool lead = utf8_ && Utf8Length(ByteAt(bytes, used)) == 2;
    ++used;
    if (!lead) continue;
    if (used == bytes.size()) return Unfinished(bytes, more_coming);
    if (IsUtf8Follower(ByteAt(bytes, used))) ++used;
  }
  return NoKey(used);
}

// The body is not kept: a string of any length is dropped up to its end, ST
// (ESC \, or the C1 control ST) or, after OSC, also BEL. In UTF-8 the C1 ST
// is C2 9C, or 9C after an ASCII byte, where it cannot go on with a
// character of the body. An ESC that is no ST breaks the string off and
// begins the next key.
KeyExtraction KeyDecoder::ExtractString(std::string_view bytes, bool more_coming) const {
  if (ByteAt(bytes, 0) == kEscape) {
    if (bytes.size() == 1) return Unfinished(bytes, more_coming);
    if (bytes[1] == '\\') return NoKey(2);
    return ExtractKey(bytes, more_coming);
  }
  KeyExtraction body = NoKey(bytes.size());
  body.then = more_coming ? body_ : Body::kNone;
  for (size_t index = 0; index < bytes.size(); ++index) {
    const uint8_t byte = ByteAt(bytes, index);
    const uint8_t last = index == 0 ? string_last_ : ByteAt(bytes, index - 1);
    if (byte == kEscape) {
      // The body so far is dropped; the ESC is read from the front.
      body.used = index;
      body.then = body_;
      return body;
    }
    if ((byte == kBell && body_ == Body::kOscString) ||
        (byte == kStringTerminator && (!utf8_ || last < 0x80 || last == 0xC2))) {
      return NoKey(index + 1);
    }
  }
  return body;
}

// The parameter bytes of an overlong sequence are dropped up to its end: its
// final byte is dropped too, any other byte begins afresh.
KeyExtraction KeyDecoder::ExtractOverlong(std::string_view bytes, bool more_coming) const {
  for (size_t index = 0; index < bytes.size(); ++index) {
    const uint8_t byte = ByteAt(bytes, index);
    if (!IsParameterByte(byte)) return NoKey(IsFinalByte(byte) ? index + 1 : index);
  }
  KeyExtraction rest = NoKey(bytes.size());
  rest.then = more_coming ? Body::kOverlong : Body::kNone;
  return rest;
}

std::optional<Key> KeyDecoder::TerminalKey(std::string_view bytes) const {
  const auto found = key_strings_.find(bytes);
  if (found == key_strings_.end()) return std::nullopt;
  return found->second;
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
