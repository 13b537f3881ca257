#include "swlmenu/quick_menu_text_reader.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "services/text/cp437.h"
#include "services/text/utf8.h"

#include "swlmenu/menu_text.h"
#include "swlmenu/option_field_value.h"

namespace {

// The longest whole number read here; longer ones go to the full reader.
constexpr int kMostDigits = 18;

class QuickReader {
 public:
  explicit QuickReader(std::string_view text, MenuOptionSink& sink)
      : at_(text.data()), end_(text.data() + text.size()), sink_(sink) {}

  bool Read() {
    std::bitset<3> seen;  // format, version, options.
    if (!Take('{')) return false;
    do {
      std::string_view name;
      if (!Key(name)) return false;
      if (name == "format") {
        if (seen[0] || !String() || string_ != kMenuTextFormat) return false;
        seen[0] = true;
      } else if (name == "version") {
        int64_t version;
        if (seen[1] || !Whole(version) || version != kMenuTextVersion) return false;
        seen[1] = true;
      } else if (name == "options") {
        if (seen[2] || !Options()) return false;
        seen[2] = true;
      } else {
        return false;
      }
    } while (Take(','));
    if (!Take('}') || !seen.all()) return false;
    return Blank() && at_ == end_;
  }

 private:
  bool Options() {
    if (!Take('[')) return false;
    size_t count = 0;
    do {
      MenuOption option;
      if (!Option(option) || !sink_.Take(option)) return false;
      ++count;
    } while (Take(','));
    return Take(']') && count > 0;
  }

  bool Option(MenuOption& option) {
    std::bitset<kOptionFields.size()> seen;
    if (!Take('{')) return false;
    do {
      std::string_view name;
      if (!Key(name)) return false;
      size_t index = 0;
      while (index < kOptionFields.size() && kOptionFields[index].name != name) ++index;
      if (index == kOptionFields.size() || seen[index]) return false;
      seen[index] = true;
      bool taken = false;
      VisitOptionField(option, kOptionFields[index].field, [&](auto& field) {
        if constexpr (kIsBoundedString<std::remove_cvref_t<decltype(field)>>) {
          taken = Next() == '"' && String(field);
        } else {
          FieldValue value{FieldValue::Kind::kWhole, 0, {}};
          taken = Whole(value.whole) &&
                  StoreOptionField(option, kOptionFields[index].field, value).empty();
        }
      });
      if (!taken) return false;
    } while (Take(','));
    return Take('}') && seen.all();
  }

  // Skips blanks and comments; false at a comment that does not end, or
  // that holds a NUL byte (the full reader ends a comment there). Such a
  // comment is left where it starts, so every later look fails at it too.
  bool Blank() {
    while (at_ < end_) {
      const char byte = *at_;
      const char* const start = at_;
      if (byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t') {
        ++at_;
      } else if (byte == '/' && end_ - at_ >= 2 && at_[1] == '/') {
        while (at_ < end_ && *at_ != '\n' && *at_ != '\r') {
          if (*at_++ == '\0') return Refuse(start);
        }
      } else if (byte == '/' && end_ - at_ >= 2 && at_[1] == '*') {
        at_ += 2;
        while (end_ - at_ >= 2 && !(at_[0] == '*' && at_[1] == '/')) {
          if (*at_++ == '\0') return Refuse(start);
        }
        if (end_ - at_ < 2) return Refuse(start);
        at_ += 2;
      } else {
        break;
      }
    }
    return true;
  }

  // False, the reading put back to `comment`, where it failed.
  bool Refuse(const char* comment) {
    at_ = comment;
    return false;
  }

  // The byte that starts the next token, 0 at the end.
  char Next() {
    if (!Blank() || at_ == end_) return 0;
    return *at_;
  }

  bool Take(char byte) {
    if (Next() != byte) return false;
    ++at_;
    return true;
  }

  // A field's name of plain characters (no escape), and its colon.
  bool Key(std::string_view& name) {
    if (!Take('"')) return false;
    const char* start = at_;
    while (at_ < end_ && *at_ != '"' && *at_ != '\\' && static_cast<uint8_t>(*at_) >= 0x20) ++at_;
    if (at_ == end_ || *at_ != '"') return false;
    name = std::string_view(start, static_cast<size_t>(at_ - start));
    ++at_;
    return Take(':');
  }

  bool Whole(int64_t& value) {
    if (Next() == 0) return false;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    const char* digits = at_;
    int64_t magnitude = 0;
    while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
      // Given way before a digit more could overflow the magnitude.
      if (at_ - digits == kMostDigits) return false;
      magnitude = magnitude * 10 + (*at_++ - '0');
    }
    const auto count = at_ - digits;
    if (count == 0 || (count > 1 && *digits == '0')) return false;
    // A fraction or an exponent is for the full reader to name.
    if (at_ < end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
    value = negative ? -magnitude : magnitude;
    return true;
  }

  // Four hexadecimal digits of a \u escape.
  bool Hex4(char32_t& value) {
    if (end_ - at_ < 4) return false;
    value = 0;
    for (int digit = 0; digit < 4; ++digit) {
      const char byte = *at_++;
      value <<= 4;
      if (byte >= '0' && byte <= '9') {
        value |= static_cast<char32_t>(byte - '0');
      } else if (byte >= 'a' && byte <= 'f') {
        value |= static_cast<char32_t>(byte - 'a' + 10);
      } else if (byte >= 'A' && byte <= 'F') {
        value |= static_cast<char32_t>(byte - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // The character of the escape after a backslash.
  bool Escape(char32_t& code_point) {
    if (at_ == end_) return false;
    const char kind = *at_++;
    switch (kind) {
      case '"':
      case '\\':
      case '/': code_point = static_cast<char32_t>(kind); return true;
      case 'b': code_point = '\b'; return true;
      case 'f': code_point = '\f'; return true;
      case 'n': code_point = '\n'; return true;
      case 'r': code_point = '\r'; return true;
      case 't': code_point = '\t'; return true;
      case 'u': break;
      default: return false;
    }
    if (!Hex4(code_point)) return false;
    if (code_point >= 0xDC00 && code_point <= 0xDFFF) return false;
    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
      char32_t low;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
    }
    return true;
  }

  // A string, each of its characters given to `take` as its code point;
  // false where `take` refuses one.
  template <typename CodePointSink>
  bool String(CodePointSink&& take) {
    if (!Take('"')) return false;
    while (at_ < end_) {
      const uint8_t byte = static_cast<uint8_t>(*at_);
      if (byte == '"') {
        ++at_;
        return true;
      }
      char32_t code_point;
      if (byte == '\\') {
        ++at_;
        if (!Escape(code_point)) return false;
      } else if (byte < 0x20) {
        return false;
      } else if (byte < 0x80) {
        code_point = byte;
        ++at_;
      } else {
        const size_t length = Utf8Length(byte);
        if (length == 0 || static_cast<size_t>(end_ - at_) < length) return false;
        const std::optional<char32_t> decoded = DecodeUtf8(std::string_view(at_, length));
        if (!decoded) return false;
        code_point = *decoded;
        at_ += length;
      }
      if (!take(code_point)) return false;
    }
    return false;
  }

  // A string of ASCII characters into string_ (the format's name is one).
  bool String() {
    string_.clear();
    return String([&](char32_t code_point) {
      if (code_point >= 0x80) return false;
      string_ += static_cast<char>(code_point);
      return true;
    });
  }

  // A string into `field`, each character its byte of code page 437, the
  // characters after its length zeros; false where one has no byte or
  // there are more than the field holds.
  template <int Capacity>
  bool String(BoundedString<Capacity>& field) {
    BoundedString<Capacity> read;
    size_t length = 0;
    if (!String([&](char32_t code_point) {
          const int byte = Cp437TextByte(code_point);
          if (byte < 0 || length == Capacity) return false;
          read.characters[length++] = static_cast<uint8_t>(byte);
          return true;
        })) {
      return false;
    }
    read.length = static_cast<uint8_t>(length);
    field = read;
    return true;
  }

  const char* at_;
  const char* end_;
  std::string string_;  // The string last read.
  MenuOptionSink& sink_;
};

}  // namespace

bool ReadMenuTextQuickly(std::string_view text, MenuOptionSink& sink) {
  return QuickReader(text, sink).Read();
}
