// Decodes the bytes a terminal sends into PC keystrokes: a character, or 0
// with a PC keyboard scan code for function, cursor, editing and Alt keys.
// What the terminal sends on its own (mouse and focus reports, paste
// markers, replies to queries) is consumed whole and gives no key.
// Pure: fed bytes, it yields keys; the console does the reading and timing.
#ifndef SWLEDIT_SERVICES_KEY_DECODER_H_
#define SWLEDIT_SERVICES_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// One keystroke: `character` 0 means a key without a character, named by
// `scan_code`.
struct Key {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool operator==(const Key&) const = default;
};

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key. Long enough for a sequence split over a slow remote link.
inline constexpr int kEscapeTimeoutMilliseconds = 100;

class KeyDecoder {
 public:
  struct Options {
    // Typed text is UTF-8: characters that exist in code page 437 become
    // their byte, others are dropped. Otherwise bytes 0x80-0xFF are dropped.
    bool utf8 = true;
    // The terminal's own key strings (from terminfo), tried only when a
    // sequence is not one of the standard forms.
    std::vector<std::pair<std::string, Key>> extra_sequences;
  };

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options);

  void Feed(uint8_t byte);
  // True while the bytes fed so far end inside a sequence that may go on.
  bool AwaitingMore() const;
  // The timeout passed with nothing more: a lone Esc becomes the Esc key
  // (ESC ESC two of them, ESC [ Alt+[, ESC O Alt+O, ESC P Alt+P, ESC ]
  // Alt+]), an unfinished sequence, report or character is dropped.
  void Timeout();

  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; only while HasKey().
  Key PopKey();
  // Drops every decoded key and any unfinished sequence (Ctrl-Break).
  void Clear();

 private:
  // What the bytes in `pending_` have started.
  enum class State : uint8_t {
    kGround,           // Nothing: the next byte starts a key.
    kEscape,           // ESC.
    kEscapeEscape,     // ESC ESC: Alt+Esc, or Alt with the sequence after it.
    kControlSequence,  // ESC [ (or ESC ESC [) and parameter bytes.
    kLinuxFunction,    // ESC [ [ (or ESC ESC [ [): one letter follows.
    kSingleShift,      // ESC O (or ESC ESC O) and parameter bytes.
    kMouseReport,      // ESC [ M (or ESC ESC [ M) and part of the values after it.
    kMouseReportLead,  // The same, and a UTF-8 lead byte that may begin a value.
    kStringStart,      // ESC P or ESC ]: a string reply, or Alt with that character.
    kString,           // Inside a string reply, up to its terminator.
    kStringEscape,     // ESC inside a string reply: its terminator, or a break.
    kUtf8,             // A UTF-8 lead byte, maybe after ESC, and its followers.
    kDiscard,          // A sequence too long to be a key, up to its end.
  };

  void FeedGround(uint8_t byte);
  void FeedEscape(uint8_t byte);
  void FeedEscapeEscape(uint8_t byte);
  void FeedSequence(uint8_t byte);
  void FeedMouseReport(uint8_t byte);
  void FeedStringStart(uint8_t byte);
  void FeedString(uint8_t byte);
  void FeedStringEscape(uint8_t byte);
  void FeedUtf8(uint8_t byte);
  void FeedDiscard(uint8_t byte);
  // ESC [ M ends: the values of a mouse report follow, unless the terminal
  // names these bytes as one of its keys.
  void BeginMouseReport();
  // One value of a mouse report is complete.
  void EndMouseValue();
  // Adds a parameter byte, or gives up on a sequence grown too long.
  void AddParameterByte(uint8_t byte);
  // True, with the key queued, when `pending_` is one of the terminal's own
  // key strings.
  bool EmitForeign();
  // A complete sequence the standard forms do not know: the terminal's own
  // strings decide, else it is swallowed.
  void FinishForeign();
  // True when `pending_` began with ESC ESC, the Alt prefix of a sequence.
  bool AltPrefixed() const;
  void EmitAlt(uint8_t character);
  void Reset();

  Options options_;
  State state_ = State::kGround;
  // Bytes of an unfinished sequence or UTF-8 character; of a mouse report or
  // string reply only its introducer, so a report of any length holds no more.
  std::string pending_;
  int mouse_values_left_ = 0;  // Still to come, of the three a mouse report carries.
  std::deque<Key> keys_;
};

#endif  // SWLEDIT_SERVICES_KEY_DECODER_H_
