#include "swlmenu/menu_text_reader.h"

#include <algorithm>
#include <bitset>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "services/cp437.h"
#include "services/io_error.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_text.h"

namespace {

using Json = nlohmann::json;

// One JSON value where a field's value stands: a whole number, a string, or
// anything else, by what the messages call it.
struct Value {
  enum class Kind { kWhole, kString, kOther } kind;
  int64_t whole = 0;
  std::string_view text;  // The string; for kOther, what the value is.
};

std::string Described(const Value& value) {
  switch (value.kind) {
    case Value::Kind::kWhole:
      return std::to_string(value.whole);
    case Value::Kind::kString:
      return "a string";
    case Value::Kind::kOther:
      break;
  }
  return std::string(value.text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04" PRIX32, static_cast<uint32_t>(code_point));
  return name;
}

// The fields of the document around the options.
enum class DocumentField { kFormat, kVersion, kOptions };
struct DocumentFieldName {
  DocumentField field;
  std::string_view name;
};
constexpr DocumentFieldName kDocumentFields[] = {
    {DocumentField::kFormat, "format"},
    {DocumentField::kVersion, "version"},
    {DocumentField::kOptions, "options"},
};

// Where in a menu text the reader stands.
enum class Place {
  kBefore,    // Before the document.
  kDocument,  // Inside the document's object.
  kOptions,   // Inside the list of options.
  kOption,    // Inside one option's object.
  kAfter,     // After the document.
};

// The events of nlohmann's SAX parser, taken as a menu text. Each returns
// false to stop the parse at the first thing that is not a menu; the reason
// is kept for the message.
class MenuTextReader {
 public:
  explicit MenuTextReader(std::string_view text) : text_(text) {}

  bool null() { return TakeValue({Value::Kind::kOther, 0, "null"}); }
  bool boolean(bool value) { return TakeValue({Value::Kind::kOther, 0, value ? "true" : "false"}); }
  bool number_integer(Json::number_integer_t value) {
    return TakeValue({Value::Kind::kWhole, value, {}});
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return TakeValue({Value::Kind::kOther, 0, "a number too large"});
    }
    return TakeValue({Value::Kind::kWhole, static_cast<int64_t>(value), {}});
  }
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    return TakeValue({Value::Kind::kOther, 0, text});
  }
  bool string(Json::string_t& text) { return TakeValue({Value::Kind::kString, 0, text}); }
  bool binary(Json::binary_t&) { return TakeValue({Value::Kind::kOther, 0, "binary data"}); }

  bool start_object(size_t) {
    switch (place_) {
      case Place::kBefore:
        place_ = Place::kDocument;
        return true;
      case Place::kOptions:
        place_ = Place::kOption;
        option_ = MenuOption{};
        option_seen_.reset();
        return true;
      default:
        return TakeValue({Value::Kind::kOther, 0, "an object"});
    }
  }

  bool start_array(size_t) {
    if (place_ == Place::kDocument && kDocumentFields[field_].field == DocumentField::kOptions) {
      place_ = Place::kOptions;
      return true;
    }
    return TakeValue({Value::Kind::kOther, 0, "a list"});
  }

  bool key(Json::string_t& name) {
    if (place_ == Place::kDocument) return TakeKey(name, kDocumentFields, document_seen_);
    return TakeKey(name, kOptionFields, option_seen_);
  }

  bool end_object() {
    if (place_ == Place::kOption) {
      if (!AllSeen(kOptionFields, option_seen_)) return false;
      options_.push_back(option_);
      place_ = Place::kOptions;
      return true;
    }
    if (!AllSeen(kDocumentFields, document_seen_)) return false;
    place_ = Place::kAfter;
    return true;
  }

  bool end_array() {
    place_ = Place::kDocument;
    if (options_.empty()) return Refuse("options: none; a menu has at least one option");
    return true;
  }

  bool parse_error(size_t position, const std::string&, const Json::exception& error) {
    // nlohmann's messages start with its own id ("[json.exception.
    // parse_error.101] "), which tells the operator nothing, and a syntax
    // error's goes on "parse error at line L, column C: what was wrong". The
    // place is told anew from the bytes read, as the parser may have read
    // one past the token; what was wrong is kept.
    std::string_view message = error.what();
    if (message.starts_with('[')) {
      const size_t id_end = message.find("] ");
      if (id_end != std::string_view::npos) message.remove_prefix(id_end + 2);
    }
    if (message.starts_with("parse error")) {
      const size_t detail = message.find(": ");
      if (detail != std::string_view::npos) message.remove_prefix(detail + 2);
    }
    reason_ = PlaceOf(position) + ": " + std::string(message);
    return false;
  }

  std::vector<MenuOption>& options() { return options_; }
  const std::string& reason() const { return reason_; }

 private:
  // "line L, column C" (both from 1, the column in bytes) of the last byte
  // of the first `bytes_read` of the text, where the parser stopped.
  std::string PlaceOf(size_t bytes_read) const {
    const size_t last = std::min(bytes_read == 0 ? 0 : bytes_read - 1, text_.size());
    const std::string_view before = text_.substr(0, last);
    const size_t line_start = before.rfind('\n') + 1;  // 0 on the first line.
    return "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
           ", column " + std::to_string(last - line_start + 1);
  }

  std::string OptionPrefix() const { return "option " + std::to_string(options_.size()); }
  // "option N: " inside an option's object, empty in the document's.
  std::string ObjectPrefix() const { return place_ == Place::kOption ? OptionPrefix() + ": " : ""; }
  // "option N, FIELD: " for the field whose value is being read.
  std::string FieldPrefix() const {
    return OptionPrefix() + ", " + std::string(kOptionFields[field_].name) + ": ";
  }

  bool Refuse(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  // A value where the reader stands: at the top, in the list of options, or
  // as the value of the field last named.
  bool TakeValue(const Value& value) {
    switch (place_) {
      case Place::kBefore:
      case Place::kAfter:
        return Refuse("must be a JSON object with format, version and options, not " +
                      Described(value));
      case Place::kOptions:
        return Refuse(OptionPrefix() + ": must be an object, not " + Described(value));
      case Place::kDocument:
        return TakeDocumentValue(value);
      case Place::kOption:
        return TakeOptionValue(value);
    }
    return false;
  }

  bool TakeDocumentValue(const Value& value) {
    switch (kDocumentFields[field_].field) {
      case DocumentField::kFormat:
        if (value.kind == Value::Kind::kString && value.text == kMenuTextFormat) return true;
        return Refuse("format: must be " + Quoted(kMenuTextFormat) + ", not " +
                      (value.kind == Value::Kind::kString ? Quoted(value.text) : Described(value)));
      case DocumentField::kVersion:
        if (value.kind == Value::Kind::kWhole && value.whole == kMenuTextVersion) return true;
        return Refuse("version: must be " + std::to_string(kMenuTextVersion) + ", not " +
                      Described(value));
      case DocumentField::kOptions:
        break;
    }
    return Refuse("options: must be a list of options, not " + Described(value));
  }

  bool TakeOptionValue(const Value& value) {
    bool taken = false;
    VisitOptionField(option_, kOptionFields[field_].field, [&](auto& field) {
      using Field = std::remove_cvref_t<decltype(field)>;
      if constexpr (kIsBoundedString<Field>) {
        taken = TakeString(value, field);
      } else {
        taken = TakeWhole(value, field);
      }
    });
    return taken;
  }

  template <typename Whole>
  bool TakeWhole(const Value& value, Whole& field) {
    constexpr int64_t kSmallest = std::numeric_limits<Whole>::min();
    constexpr int64_t kLargest = std::numeric_limits<Whole>::max();
    const auto range = [] { return std::to_string(kSmallest) + ".." + std::to_string(kLargest); };
    if (value.kind != Value::Kind::kWhole) {
      return Refuse(FieldPrefix() + "must be a whole number in " + range() + ", not " +
                    Described(value));
    }
    if (value.whole < kSmallest || value.whole > kLargest) {
      return Refuse(FieldPrefix() + std::to_string(value.whole) + " is outside " + range());
    }
    field = static_cast<Whole>(value.whole);
    return true;
  }

  template <int Capacity>
  bool TakeString(const Value& value, BoundedString<Capacity>& field) {
    if (value.kind != Value::Kind::kString) {
      return Refuse(FieldPrefix() + "must be a string, not " + Described(value));
    }
    const Cp437TextReading reading = ReadCp437Text(value.text, field.characters);
    if (!reading.complete) {
      return Refuse(FieldPrefix() + "character " + std::to_string(reading.characters + 1) + ", " +
                    CodePointName(reading.stranger) +
                    ", is not one of the 256 characters of code page 437");
    }
    if (reading.characters > static_cast<size_t>(Capacity)) {
      return Refuse(FieldPrefix() + std::to_string(reading.characters) +
                    " characters, more than the " + std::to_string(Capacity) + " it holds");
    }
    // The characters after the length stay zero, as a new option has them.
    field.length = static_cast<uint8_t>(reading.characters);
    return true;
  }

  // Makes the field `name` the one whose value comes next.
  template <typename Names, typename Seen>
  bool TakeKey(std::string_view name, const Names& names, Seen& seen) {
    for (size_t index = 0; index < std::size(names); ++index) {
      if (names[index].name != name) continue;
      if (seen[index]) return Refuse(ObjectPrefix() + "field " + Quoted(name) + " is given twice");
      seen[index] = true;
      field_ = index;
      return true;
    }
    return Refuse(ObjectPrefix() + "no field is named " + Quoted(name));
  }

  template <typename Names, typename Seen>
  bool AllSeen(const Names& names, const Seen& seen) {
    for (size_t index = 0; index < std::size(names); ++index) {
      if (!seen[index]) {
        return Refuse(ObjectPrefix() + "field " + Quoted(names[index].name) + " is missing");
      }
    }
    return true;
  }

  std::string_view text_;
  Place place_ = Place::kBefore;
  // The field whose value comes next, by its index among its object's names.
  size_t field_ = 0;
  // The fields given so far in the document and in the option being read.
  std::bitset<std::size(kDocumentFields)> document_seen_;
  std::bitset<kOptionFields.size()> option_seen_;
  MenuOption option_;
  std::vector<MenuOption> options_;
  std::string reason_;
};

}  // namespace

std::vector<MenuOption> ReadMenuText(std::string_view text, std::string_view source) {
  MenuTextReader reader(text);
  if (Json::sax_parse(text.begin(), text.end(), &reader)) return std::move(reader.options());
  SetIoError(kExitNotAMenu, std::string(source) + ": " + reader.reason());
  return {};
}
