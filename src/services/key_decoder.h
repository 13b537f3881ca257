// Decodes the bytes a terminal sends into PC keystrokes: a character, or 0
// with a PC keyboard scan code for function, cursor, editing and Alt keys.
// What the terminal sends on its own (mouse and focus reports, replies to
// queries, string sequences) is consumed whole and gives no key; a C1
// control, in its 8-bit or its UTF-8 form, starts the sequence that its
// 7-bit form does. Text between bracketed paste markers comes as pasted
// characters, never as other keys.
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
// `scan_code`. A pasted key is a character of a bracketed paste: text,
// never a command.
struct Key {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool pasted = false;
  bool operator==(const Key&) const = default;
};

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key. Long enough for a sequence split over a slow remote link.
inline constexpr int kEscapeTimeoutMilliseconds = 100;
// How long a bracketed paste waits for more of it before it counts as
// ended: far longer than a gap inside one paste over a slow link, so that a
// paste whose end marker is lost ends, and keys typed after it are keys.
inline constexpr int kPasteTimeoutMilliseconds = 1000;

class KeyDecoder {
 public:
  struct Options {
    // Typed text is UTF-8: characters that exist in code page 437 become
    // their byte, others are dropped. Otherwise each of the bytes 0xA0-0xFF
    // is a character of `byte_codeset`: its code page 437 byte where it has
    // one, dropped where not.
    bool utf8 = true;
    ByteCodeset byte_codeset{};
    // The terminal's own key strings (from terminfo): where one is also a
    // standard form, or a plain byte, the terminal's key is what it means.
    std::vector<std::pair<std::string, Key>> extra_sequences;
  };

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options);

  void Feed(uint8_t byte);
  // True while the bytes fed so far end inside a sequence or a paste that
  // may go on.
  bool AwaitingMore() const { return state_ != State::kGround || pasting_; }
  // How long to wait for the next byte before Timeout: -1 while nothing is
  // pending, kPasteTimeoutMilliseconds inside a paste, else
  // kEscapeTimeoutMilliseconds.
  int WaitMilliseconds() const;
  // The wait passed with nothing more: a lone Esc becomes the Esc key (ESC
  // ESC two of them) and a lone introducer an Alt key (ESC [ Alt+[, ESC O
  // Alt+O, ESC P Alt+P, ESC ] Alt+], ESC X Alt+X, ESC ^ Alt+^, ESC _ Alt+_;
  // begun by a C1 control it is dropped); an unfinished sequence, report,
  // string or character is dropped, and a paste ends.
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
    kIntroducer,  // ESC and introducer_: a sequence or string, or Alt with that character.
    kSequence,    // Parameter bytes of a sequence, up to its final byte.
    kReport,      // The values of a mouse report.
    kString,      // The body of a string sequence, up to its terminator.
    kUtf8,        // A UTF-8 character, maybe after ESC, and its followers.
    kDiscard,     // A sequence too long to be a key, up to its end.
  };

  void FeedEscape(uint8_t byte);
  void FeedIntroducer(uint8_t byte);
  void FeedSequence(uint8_t byte);
  void FeedReport(uint8_t byte);
  void FeedString(uint8_t byte);
  void FeedUtf8(uint8_t byte);
  // The final byte ends sequence_: the terminal's own strings decide, then
  // the paste markers and the standard forms; else the sequence is
  // swallowed.
  void FinishSequence();
  // A C1 control `code` (0x80-0x9F): an introducer begins its sequence as
  // ESC and code - 0x40 would, the others are dropped.
  void BeginControlC1(uint8_t code);
  // Queues `key`; inside a paste only a character is queued, as pasted.
  void Emit(Key key);
  // Whether `bytes` is one of the terminal's own key strings; its key is
  // queued.
  bool EmitTerminalKey(std::string_view bytes);
  void EmitAlt(uint8_t character);
  // Queues a typed character by its code page 437 byte; -1, or a glyph of
  // the control range, is none.
  void EmitCharacter(int cp437);
  // Drops what was begun and decodes `byte` afresh.
  void Restart(uint8_t byte);
  void Reset();

  bool utf8_;  // Typed text and mouse values are UTF-8.
  ByteCodeset byte_codeset_;  // Typed bytes above 127 where not UTF-8.
  // The terminal's own key strings, consulted before the standard forms.
  std::map<std::string, Key, std::less<>> terminal_keys_;

  State state_ = State::kGround;
  bool alt_ = false;  // ESC came before: the key of what follows with Alt.
  // The sequence's ESC and the bytes that name its form ("\x1b[", "\x1bO",
  // "\x1b[[", and the strings' "\x1bP", "\x1b]", "\x1bX", "\x1b^", "\x1b_").
  std::string_view introducer_;
  bool control_c1_ = false;  // The introducer came as a C1 control: no Alt key.
  // The bytes of the unfinished sequence (Alt's ESC included) or UTF-8
  // character; of a report or string reply nothing past its introducer.
  std::string sequence_;
  int mouse_values_left_ = 0;  // Still to come, of the three a mouse report carries.
  bool mouse_lead_ = false;    // A UTF-8 lead byte may begin a two-byte mouse value.
  bool string_escape_ = false;  // ESC inside a string: its terminator, or a break.
  uint8_t string_last_ = 0;     // The string's byte before this one.
  bool pasting_ = false;        // Between the bracketed paste markers.
  std::deque<Key> keys_;
};

#endif  // SWLEDIT_SERVICES_KEY_DECODER_H_
