// Decodes the bytes a terminal sends into PC keystrokes: a character, or 0
// with a PC keyboard scan code for function, cursor, editing and Alt keys.
// What the terminal sends on its own (mouse and focus reports, paste
// markers, replies to queries) is consumed whole and gives no key.
// Pure: fed bytes, it yields keys; the console does the reading and timing.
#ifndef SWLEDIT_SERVICES_KEY_DECODER_H_
#define SWLEDIT_SERVICES_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/locale_codeset.h"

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
    // their byte, others are dropped. Otherwise each of the bytes 0x80-0xFF
    // is a character of `byte_codeset`: its code page 437 byte where it has
    // one, dropped where not.
    bool utf8 = true;
    ByteCodeset byte_codeset{};
    // The terminal's own key strings (from terminfo), tried only when a
    // sequence is not one of the standard forms.
    std::vector<std::pair<std::string, Key>> extra_sequences;
  };

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options);

  void Feed(uint8_t byte);
  // True while the bytes fed so far end inside a sequence that may go on.
  bool AwaitingMore() const { return state_ != State::kGround; }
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
  enum class State : uint8_t {
    kGround,      // The next byte starts a key.
    kEscape,      // ESC (ESC ESC with alt_).
    kIntroducer,  // ESC and introducer_: a sequence or reply, or Alt with that character.
    kSequence,    // Parameter bytes of a sequence, up to its final byte.
    kReport,      // The values of a mouse report.
    kString,      // The body of a string reply, up to its terminator.
    kUtf8,        // A UTF-8 character, maybe after ESC, and its followers.
    kDiscard,     // A sequence too long to be a key, up to its end.
  };

  void FeedEscape(uint8_t byte);
  void FeedIntroducer(uint8_t byte);
  void FeedSequence(uint8_t byte);
  void FeedReport(uint8_t byte);
  void FeedString(uint8_t byte);
  void FeedUtf8(uint8_t byte);
  // The final byte ends sequence_: the standard forms decide, then the
  // terminal's own strings; else the sequence is swallowed.
  void FinishSequence();
  // Whether sequence_ is one of the terminal's own key strings; its key is
  // queued.
  bool EmitTerminalKey();
  void EmitAlt(uint8_t character);
  // Queues a typed character by its code page 437 byte; -1, or a glyph of
  // the control range, is none.
  void EmitCharacter(int cp437);
  // Drops what was begun and decodes `byte` afresh.
  void Restart(uint8_t byte);
  void Reset();

  bool utf8_;  // Typed text and mouse values are UTF-8.
  ByteCodeset byte_codeset_;  // Typed bytes above 127 where not UTF-8.
  // The terminal's own key strings, consulted after the standard forms.
  std::map<std::string, Key, std::less<>> terminal_keys_;

  State state_ = State::kGround;
  bool alt_ = false;  // ESC came before: the key of what follows with Alt.
  // The sequence's ESC and the bytes that name its form ("\x1b[", "\x1bO",
  // "\x1b[[", "\x1bP", "\x1b]").
  std::string_view introducer_;
  // The bytes of the unfinished sequence (Alt's ESC included) or UTF-8
  // character; of a report or string reply nothing past its introducer.
  std::string sequence_;
  int mouse_values_left_ = 0;  // Still to come, of the three a mouse report carries.
  bool mouse_lead_ = false;    // A UTF-8 lead byte may begin a two-byte mouse value.
  bool string_escape_ = false;  // ESC inside a string reply: its terminator, or a break.
  std::deque<Key> keys_;
};

#endif  // SWLEDIT_SERVICES_KEY_DECODER_H_
