/*
 * Checks a value against one field of an option and stores it only if it fits. StoreOptionField
 * has the field visited as its own type and hands it to StoreString or StoreWhole; both return an
 * empty reason on success and write the field as their last step, so a refusal changes nothing.
 */
#include "swlmenu/option_field_value.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "services/text/cp437.h"

namespace {

// At least four hexadecimal digits: 0xE9 gives U+00E9, 0x1F600 gives U+1F600.
std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04" PRIX32, static_cast<uint32_t>(code_point));
  return name;
}

template <typename Whole>
std::string StoreWhole(const FieldValue& value, Whole& field) {
  constexpr int64_t kSmallest = std::numeric_limits<Whole>::min();
  constexpr int64_t kLargest = std::numeric_limits<Whole>::max();
  const std::string range = std::to_string(kSmallest) + ".." + std::to_string(kLargest);
  if (value.kind != FieldValue::Kind::kWhole) {
    return "must be a whole number in " + range + ", not " + DescribedValue(value);
  }
  // Compared in 64 bits before the cast narrows the value: 99999 cast to an int16_t would be
  // stored as -31073.
  if (value.whole < kSmallest || value.whole > kLargest) {
    return std::to_string(value.whole) + " is outside " + range;
  }
  field = static_cast<Whole>(value.whole);
  return "";
}

template <int Capacity>
std::string StoreString(const FieldValue& value, BoundedString<Capacity>& field) {
  if (value.kind != FieldValue::Kind::kString) {
    return "must be a string, not " + DescribedValue(value);
  }
  // Read aside first, so a refused string leaves the field as it was; the
  // characters after the length are zeros, as the editor's own records and
  // a new option have them.
  BoundedString<Capacity> read;
  const Cp437TextReading reading = ReadCp437Text(value.text, read.characters);
  if (!reading.complete) {
    // The count covers the characters before the stranger, so one more is its place from 1: after
    // "ab" it is character 3.
    return "character " + std::to_string(reading.characters + 1) + ", " +
           CodePointName(reading.stranger) + ", is not one of the 256 characters of code page 437";
  }
  if (reading.characters > static_cast<size_t>(Capacity)) {
    return std::to_string(reading.characters) + " characters, more than the " +
           std::to_string(Capacity) + " it holds";
  }
  // The capacity check above has to come first, since a longer count could be cut by this cast.
  read.length = static_cast<uint8_t>(reading.characters);
  field = read;
  return "";
}

}  // namespace

std::string DescribedValue(const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::kWhole: return std::to_string(value.whole);
    case FieldValue::Kind::kString: return "a string";
    case FieldValue::Kind::kOther: break;
  }
  return std::string(value.text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string StoreOptionField(MenuOption& option, OptionField field, const FieldValue& value) {
  std::string reason;
  VisitOptionField(option, field, [&](auto& stored) {
    using Field = std::remove_cvref_t<decltype(stored)>;
    // Decided at compile time for each field type, as neither store function would compile for the
    // other's fields.
    if constexpr (kIsBoundedString<Field>) {
      reason = StoreString(value, stored);
    } else {
      reason = StoreWhole(value, stored);
    }
  });
  return reason;
}
