/*
 * Builds JSON menu texts by plain string joining, with nothing parsed or checked, so a malformed
 * value or `extra` reaches the test as given. The output of OptionWith is meant to be passed to
 * MenuText.
 */
#include "support/menu_text_fixture.h"

#include <utility>
#include <vector>

namespace {

// The fields of the good option, in order, as JSON.
// clang-format off
const std::vector<std::pair<std::string, std::string>> kGoodFields = {
    {"x", "1"},
    {"y", "2"},
    {"text", "\"Chess\""},
    {"active_color", "3"},
    {"inactive_color", "4"},
    {"cmd_key", "\"CK\""},
    {"mstring", "\"chess.exe\""},
};
// clang-format on

}  // namespace

std::string OptionWith(const std::string& name, const std::string& value,
                       const std::string& extra) {
  std::string object = "{";
  for (const auto& [field, good] : kGoodFields) {
    if (field == name && value.empty()) continue;
    // Tests the text so far, not the field's index: with "x" left out, "y" comes first and still
    // gets no comma.
    if (object.size() > 1) object += ", ";
    object += "\"" + field + "\": " + (field == name ? value : good);
  }
  return object + extra + "}";
}

std::string MenuText(const std::string& options) {
  return R"({"format": "swl-menu", "version": 1, "options": [)" + options + "]}";
}
