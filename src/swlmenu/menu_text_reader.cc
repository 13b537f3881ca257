#include "swlmenu/menu_text_reader.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "services/failure/io_error.h"
#include "swlmenu/menu_text.h"
#include "swlmenu/option_field_value.h"
#include "swlmenu/quick_menu_text_reader.h"

namespace {

using Json = nlohmann::json;
using Value = FieldValue;

// The text a byte at a time for the parser, keeping where the reader can see
// it how far the parser has read: the place of what it has just reported.
class CountedByte {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountedByte(const char* at, const char** read_to) : at_(at), read_to_(read_to) {}
  reference operator*() const { return *at_; }
  CountedByte& operator++() {
    *read_to_ = ++at_;
    return *this;
  }
  CountedByte operator++(int) {
    CountedByte before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountedByte& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** read_to_;
};

// The fields of the document around the options.
enum class DocumentField { kFormat, kVersion, kOptions };
struct DocumentFieldName {
  DocumentField field;
  std::string_view name;
};
// clang-format off
constexpr DocumentFieldName kDocumentFields[] = {
    {DocumentField::kFormat, "format"},
    {DocumentField::kVersion, "version"},
    {DocumentField::kOptions, "options"},
};
// clang-format on

// Where in a menu text the reader stands.
enum class Place {
  kBefore,    // Before the document.
  kDocument,  // Inside the document's object.
  kOptions,   // Inside the list of options.
  kOption,    // Inside one option's object.
  kAfter,     // After the document.
};

// The events of nlohmann's SAX parser, taken as a menu text. Each returns
// false to stop the parse at the first thing that is not a menu; the fault
// is kept for the command that reads.
class MenuTextReader {
 public:
  MenuTextReader(std::string_view text, MenuOptionSink& sink)
      : text_(text), read_to_(text.data()), sink_(sink) {}

  // Where the parser reads the text: it keeps read_to_ up to date.
  CountedByte begin() { return {text_.data(), &read_to_}; }
  CountedByte end() { return {text_.data() + text_.size(), &read_to_}; }

  bool null() { return Ended(TakeValue({Value::Kind::kOther, 0, "null"})); }
  bool boolean(bool value) {
    return Ended(TakeValue({Value::Kind::kOther, 0, value ? "true" : "false"}));
  }
  bool number_integer(Json::number_integer_t value) {
    return Ended(TakeValue({Value::Kind::kWhole, value, {}}));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return Ended(TakeValue({Value::Kind::kOther, 0, "a number too large"}));
    }
    return Ended(TakeValue({Value::Kind::kWhole, static_cast<int64_t>(value), {}}));
  }
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    return Ended(TakeValue({Value::Kind::kOther, 0, text}));
  }
  bool string(Json::string_t& text) { return Ended(TakeValue({Value::Kind::kString, 0, text})); }
  bool binary(Json::binary_t&) { return Ended(TakeValue({Value::Kind::kOther, 0, "binary data"})); }
  bool start_object(size_t) { return Ended(StartObject()); }
  bool start_array(size_t) { return Ended(StartArray()); }
  bool key(Json::string_t& name) { return Ended(TakeKey(name)); }
  bool end_object() { return Ended(EndObject()); }
  bool end_array() { return Ended(EndArray()); }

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
    return RefuseAt(position == 0 ? 0 : position - 1, std::string(message));
  }

  // Refuses at the byte at `offset`.
  bool RefuseAt(size_t offset, std::string reason) {
    fault_ = {PlaceOf(offset), std::move(reason)};
    return false;
  }

  // Whether the sink stopped the reading.
  bool sink_stopped() const { return sink_stopped_; }
  const TextFault& fault() const { return fault_; }

 private:
  // Passes on an event's answer, noting first where its token ended: the
  // next token starts after it.
  bool Ended(bool answer) {
    token_end_ = static_cast<size_t>(read_to_ - text_.data());
    return answer;
  }

  bool StartObject() {
    switch (place_) {
      case Place::kBefore: place_ = Place::kDocument; return true;
      case Place::kOptions:
        place_ = Place::kOption;
        option_ = MenuOption{};
        option_seen_.reset();
        return true;
      default: return TakeValue({Value::Kind::kOther, 0, "an object"});
    }
  }

  bool StartArray() {
    if (place_ == Place::kDocument && kDocumentFields[field_].field == DocumentField::kOptions) {
      place_ = Place::kOptions;
      return true;
    }
    return TakeValue({Value::Kind::kOther, 0, "a list"});
  }

  bool TakeKey(std::string_view name) {
    if (place_ == Place::kDocument) return TakeKey(name, kDocumentFields, document_seen_);
    return TakeKey(name, kOptionFields, option_seen_);
  }

  bool EndObject() {
    if (place_ == Place::kOption) {
      if (!AllSeen(kOptionFields, option_seen_)) return false;
      if (!sink_.Take(option_)) {
        sink_stopped_ = true;
        return false;
      }
      ++count_;
      place_ = Place::kOptions;
      return true;
    }
    if (!AllSeen(kDocumentFields, document_seen_)) return false;
    place_ = Place::kAfter;
    return true;
  }

  bool EndArray() {
    place_ = Place::kDocument;
    if (count_ == 0) return RefuseAtClose("options: none; a menu has at least one option");
    return true;
  }

  // The place (line and column from 1, the column in bytes) of the byte at
  // `offset`, at most the text's end.
  TextPlace PlaceOf(size_t offset) const {
    const size_t at = std::min(offset, text_.size());
    const std::string_view before = text_.substr(0, at);
    const size_t line_start = before.rfind('\n') + 1;  // 0 on the first line.
    return {1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n')),
            at - line_start + 1};
  }

  // Where the token after the last one reported starts: past blanks,
  // comments and the separators between tokens.
  size_t NextTokenStart() const {
    size_t at = token_end_;
    while (at < text_.size()) {
      const char byte = text_[at];
      if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == ',' ||
          byte == ':') {
        ++at;
      } else if (text_.substr(at, 2) == "//") {
        // The parser ends such a comment at either line end, \r too.
        at = std::min(text_.find_first_of("\r\n", at), text_.size());
      } else if (text_.substr(at, 2) == "/*") {
        const size_t close = text_.find("*/", at + 2);
        at = close == std::string_view::npos ? text_.size() : close + 2;
      } else {
        break;
      }
    }
    return at;
  }

  // Refuses the token being reported, at its first byte.
  bool Refuse(std::string reason) { return RefuseAt(NextTokenStart(), std::move(reason)); }
  // Refuses at the bracket that closes an object or the list, just read.
  bool RefuseAtClose(std::string reason) {
    return RefuseAt(static_cast<size_t>(read_to_ - text_.data()) - 1, std::move(reason));
  }

  std::string OptionPrefix() const { return "option " + std::to_string(count_); }
  // "option N: " inside an option's object, empty in the document's.
  std::string ObjectPrefix() const { return place_ == Place::kOption ? OptionPrefix() + ": " : ""; }
  // "option N, FIELD: " for the field whose value is being read.
  std::string FieldPrefix() const {
    return OptionPrefix() + ", " + std::string(kOptionFields[field_].name) + ": ";
  }

  // A value where the reader stands: at the top, in the list of options, or
  // as the value of the field last named.
  bool TakeValue(const Value& value) {
    switch (place_) {
      case Place::kBefore:
      case Place::kAfter:
        return Refuse("must be a JSON object with format, version and options, not " +
                      DescribedValue(value));
      case Place::kOptions:
        return Refuse(OptionPrefix() + ": must be an object, not " + DescribedValue(value));
      case Place::kDocument: return TakeDocumentValue(value);
      case Place::kOption: return TakeOptionValue(value);
    }
    return false;
  }

  bool TakeDocumentValue(const Value& value) {
    switch (kDocumentFields[field_].field) {
      case DocumentField::kFormat:
        if (value.kind == Value::Kind::kString && value.text == kMenuTextFormat) return true;
        return Refuse(
            "format: must be " + Quoted(kMenuTextFormat) + ", not " +
            (value.kind == Value::Kind::kString ? Quoted(value.text) : DescribedValue(value)));
      case DocumentField::kVersion:
        if (value.kind == Value::Kind::kWhole && value.whole == kMenuTextVersion) return true;
        return Refuse("version: must be " + std::to_string(kMenuTextVersion) + ", not " +
                      DescribedValue(value));
      case DocumentField::kOptions: break;
    }
    return Refuse("options: must be a list of options, not " + DescribedValue(value));
  }

  bool TakeOptionValue(const Value& value) {
    const std::string reason = StoreOptionField(option_, kOptionFields[field_].field, value);
    if (reason.empty()) return true;
    return Refuse(FieldPrefix() + reason);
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
        return RefuseAtClose(ObjectPrefix() + "field " + Quoted(names[index].name) + " is missing");
      }
    }
    return true;
  }

  std::string_view text_;
  const char* read_to_;   // Past the last byte the parser has read.
  size_t token_end_ = 0;  // Where the last token reported ends, as an offset.
  TextFault fault_;
  Place place_ = Place::kBefore;
  // The field whose value comes next, by its index among its object's names.
  size_t field_ = 0;
  // The fields given so far in the document and in the option being read.
  std::bitset<std::size(kDocumentFields)> document_seen_;
  std::bitset<kOptionFields.size()> option_seen_;
  MenuOption option_;
  MenuOptionSink& sink_;
  size_t count_ = 0;  // The options read whole so far.
  bool sink_stopped_ = false;
};

}  // namespace

std::optional<TextFault> ReadMenuTextInto(std::string_view text, MenuOptionSink& sink) {
  if (ReadMenuTextQuickly(text, sink)) return std::nullopt;
  if (PendingIoError() != 0) return std::nullopt;  // The sink's failure.
  sink.Restart();
  return ReadMenuTextFully(text, sink);
}

std::optional<TextFault> ReadMenuTextFully(std::string_view text, MenuOptionSink& sink) {
  MenuTextReader reader(text, sink);
  // Comments, // to the line's end and /* */, are blanks: an operator may
  // annotate a menu.
  constexpr bool kStrict = true;
  constexpr bool kIgnoreComments = true;
  // The parser takes a NUL byte between tokens for the text's end, and
  // would take a menu with anything after one, and ends a comment at one:
  // no menu text holds one, so none reaches the parser.
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) {
    if (Json::sax_parse(reader.begin(), reader.end(), &reader, Json::input_format_t::json, kStrict,
                        kIgnoreComments)) {
      return std::nullopt;
    }
  } else {
    reader.RefuseAt(nul, "a NUL byte; menu text holds none");
  }
  if (reader.sink_stopped()) return std::nullopt;
  return reader.fault();
}

MenuTextReading ReadMenuText(std::string_view text) {
  class Collected : public MenuOptionSink {
   public:
    bool Take(const MenuOption& option) override {
      options.push_back(option);
      return true;
    }
    void Restart() override { options.clear(); }
    std::vector<MenuOption> options;
  } collected;
  std::optional<TextFault> fault = ReadMenuTextInto(text, collected);
  if (fault) return {{}, std::move(fault)};
  return {std::move(collected.options), std::nullopt};
}
