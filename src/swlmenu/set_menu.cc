#include <bitset>
#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "menu_data/menu_option.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_records.h"
#include "swlmenu/menu_text.h"
#include "swlmenu/option_field_value.h"

namespace {

// What FIELD=VALUE asks: the field, and its value as text.
struct Assignment {
  std::string_view word;  // FIELD=VALUE as given, to name it in messages.
  const OptionFieldName* field;
  std::string_view value;
};

// Ends swlmenu with kExitUsage, telling `why` and where the usage is told.
[[noreturn]] void RefuseUsage(const std::string& why) {
  EndRefused(kExitUsage, why + "; swlmenu set --help tells the usage");
}

// The field of the name `name`, or nullptr.
const OptionFieldName* FieldNamed(std::string_view name) {
  for (const OptionFieldName& field : kOptionFields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// The record number `word`, a decimal number from 0, or -1.
int64_t RecordNumber(std::string_view word) {
  int64_t number = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc() || end != word.data() + word.size() || number < 0) return -1;
  return number;
}

// The value `text` as set takes it for `field`: a string field takes the
// text's characters as menu text does, a number field a decimal whole number.
FieldValue ValueFor(OptionField field, std::string_view text) {
  bool string = false;
  MenuOption option;
  VisitOptionField(option, field, [&](auto& stored) {
    string = kIsBoundedString<std::remove_cvref_t<decltype(stored)>>;
  });
  if (string) return {FieldValue::Kind::kString, 0, text};
  int64_t whole = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
    return {FieldValue::Kind::kOther, 0, "a number too large"};
  }
  if (error != std::errc() || end != text.data() + text.size()) {
    return {FieldValue::Kind::kOther, 0, {}};
  }
  return {FieldValue::Kind::kWhole, whole, {}};
}

// The assignments of `words`, each FIELD=VALUE of a field given once;
// anything else ends swlmenu, refused.
std::vector<Assignment> ReadAssignments(std::span<const std::string_view> words) {
  std::vector<Assignment> assignments;
  std::bitset<kOptionFields.size()> given;
  for (const std::string_view word : words) {
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos) RefuseUsage(Quoted(word) + " is no FIELD=VALUE");
    const std::string_view name = word.substr(0, equals);
    const OptionFieldName* field = FieldNamed(name);
    if (field == nullptr) {
      EndRefused(kExitNotAMenu, std::string(word) + ": no field is named " + Quoted(name));
    }
    const size_t index = static_cast<size_t>(field - kOptionFields.data());
    if (given[index]) {
      EndRefused(kExitNotAMenu, std::string(word) + ": field " + Quoted(name) + " is given twice");
    }
    given[index] = true;
    assignments.push_back({word, field, word.substr(equals + 1)});
  }
  return assignments;
}

}  // namespace

void SetMenu(std::span<const std::string_view> words) {
  const std::string_view menu_name = words[0];
  const int64_t number = RecordNumber(words[1]);
  if (number < 0) RefuseUsage(Quoted(words[1]) + " is no option number (0, 1, ...)");
  const std::vector<Assignment> assignments = ReadAssignments(words.subspan(2));

  RecordFile menu;
  OpenClaimedMenu(menu, menu_name);
  std::vector<MenuOption> options = ReadWholeMenu(menu, menu_name);
  if (number >= static_cast<int64_t>(options.size())) {
    EndRefused(kExitUsage, std::string(menu_name) + ": no option " + std::to_string(number) +
                               (options.empty() ? std::string("; it has none")
                                                : "; its options are 0 to " +
                                                      std::to_string(options.size() - 1)));
  }
  MenuOption& option = options[static_cast<size_t>(number)];
  for (const Assignment& assignment : assignments) {
    FieldValue value = ValueFor(assignment.field->field, assignment.value);
    // A word that is no number is named as given.
    const std::string quoted = Quoted(assignment.value);
    if (value.kind == FieldValue::Kind::kOther && value.text.empty()) value.text = quoted;
    const std::string reason = StoreOptionField(option, assignment.field->field, value);
    if (!reason.empty()) {
      EndRefused(kExitNotAMenu, std::string(assignment.word) + ": option " +
                                    std::to_string(number) + ", " +
                                    std::string(assignment.field->name) + ": " + reason);
    }
  }
  ReplaceMenuRecords(menu, menu_name, EncodeMenuRecords(options));
}
