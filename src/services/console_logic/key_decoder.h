// Decodes the bytes a terminal sends into PC keystrokes: a character, or 0
// with a PC keyboard scan code for function, cursor, editing and Alt keys.
// What the terminal sends on its own (mouse and focus reports, replies to
// queries, string sequences) is consumed whole and gives no key; a C1
// control, in its 8-bit or its UTF-8 form, starts the sequence that its
// 7-bit form does. Text between bracketed paste markers comes as pasted
// characters, never as other keys.
// Pure: fed bytes, it yields keys; the console does the reading and timing.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_DECODER_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/console_logic/key_forms.h"
#include "services/text/locale_codeset.h"

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key. Long enough for a sequence split over a slow remote link.
inline constexpr int kEscapeTimeoutMilliseconds = 100;
// How long a bracketed paste waits for more of it before it counts as
// ended: far longer than a gap inside one paste over a slow link, so that a
// paste whose end marker is lost ends, and keys typed after it are keys.
inline constexpr int kPasteTimeoutMilliseconds = 1000;

// What the bytes at the front of a decoder's input make: the answer of its
// one decision, KeyDecoder::Extract.
struct KeyExtraction {
  // What the bytes that follow those taken are, where that is no key: the
  // body of a string sequence (of any length, so not held), or the rest of
  // a sequence too long to be a key.
  enum class Body : uint8_t { kNone, kString, kOscString, kOverlong };
  enum class Kind : uint8_t {
    kKey,       // `key`, from the first `used` bytes.
    kNoKey,     // The first `used` bytes are dropped, or change a mode.
    kNeedMore,  // They may begin a key: nothing is taken yet.
  };
  Kind kind = Kind::kNoKey;
  size_t used = 0;
  Key key{};
  Body then = Body::kNone;    // What the bytes after `used` are.
  bool body_begins = false;   // The taken bytes introduce `then`.
  std::optional<bool> paste;  // A paste marker: whether text follows.
};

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
    std::vector<std::pair<std::string, Key>> key_strings;
  };

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options);

  void Feed(uint8_t byte);
  // True while the bytes fed so far end inside a sequence or a paste that
  // may go on.
  bool AwaitingMore() const { return !pending_.empty() || body_ != Body::kNone || pasting_; }
  // How long to wait for the next byte before Timeout: -1 while nothing is
  // pending, kPasteTimeoutMilliseconds inside a paste, else
  // kEscapeTimeoutMilliseconds.
  int WaitMilliseconds() const;
  // No more bytes are coming: what the bytes so far make is taken as it
  // stands. A lone Esc is the Esc key (ESC ESC two of them) and a lone
  // introducer an Alt key (ESC [ Alt+[, ESC O Alt+O, ESC P Alt+P, ESC ]
  // Alt+], ESC X Alt+X, ESC ^ Alt+^, ESC _ Alt+_; begun by a C1 control it
  // is dropped); an unfinished sequence, report, string or character is
  // dropped, and a paste ends.
  void Timeout();

  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; only while HasKey().
  Key PopKey();
  // Drops every decoded key and any unfinished sequence (Ctrl-Break).
  void Clear();

 private:
  using Body = KeyExtraction::Body;

  // An introducer, in its 7-bit form, with what the decoder knows of it.
  struct Introducer {
    std::string_view form;  // "\x1b[", "\x1bO", or a string's "\x1bP", "\x1b]", ...
    bool control_c1;        // It came as a C1 control: alone, it is no Alt key.
  };

  // The one decision of the decoder. `more_coming` false: the bytes are
  // all there will be, so none need more.
  KeyExtraction Extract(std::string_view bytes, bool more_coming) const;
  // Its parts, by what the bytes begin with. Each answers for all the bytes
  // from the front; `used` of them, where given, are read already.
  KeyExtraction ExtractKey(std::string_view bytes, bool more_coming) const;
  KeyExtraction ExtractEscape(std::string_view bytes, bool more_coming) const;
  KeyExtraction ExtractUtf8(std::string_view bytes, size_t start, bool alt, bool more_coming) const;
  KeyExtraction ExtractControlC1(uint8_t code, std::string_view bytes, size_t used,
                                 bool more_coming) const;
  KeyExtraction ExtractIntroduced(Introducer introducer, bool alt, std::string_view bytes,
                                  size_t used, bool more_coming) const;
  KeyExtraction ExtractFinished(const std::string& sequence, std::string_view introducer, bool alt,
                                std::string_view bytes, size_t used, bool more_coming) const;
  KeyExtraction ExtractMouseValues(std::string_view bytes, size_t used, bool more_coming) const;
  KeyExtraction ExtractString(std::string_view bytes, bool more_coming) const;
  KeyExtraction ExtractOverlong(std::string_view bytes, bool more_coming) const;
  // The terminal's own key for `bytes`, if they are one of its strings.
  std::optional<Key> TerminalKey(std::string_view bytes) const;

  // Takes out of pending_ what it makes, as long as it makes something.
  void TakePending(bool more_coming);
  // Queues `key`; inside a paste only a character is queued, as pasted.
  void Emit(Key key);

  bool utf8_;                 // Typed text and mouse values are UTF-8.
  ByteCodeset byte_codeset_;  // Typed bytes above 127 where not UTF-8.
  // The terminal's own key strings, consulted before the standard forms.
  std::map<std::string, Key, std::less<>> key_strings_;

  // The bytes of an unfinished key, sequence or report: never more than a
  // sequence the decoder keeps, as a longer one becomes a body.
  std::string pending_;
  Body body_ = Body::kNone;
  uint8_t string_last_ = 0;  // The string body's byte taken last, 0 at its start.
  bool pasting_ = false;     // Between the bracketed paste markers.
  std::deque<Key> keys_;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_KEY_DECODER_H_
