// Menu files made and read byte for byte, independently of the editor's own
// record code, so an end-to-end test checks the file format itself.
#ifndef SWLEDIT_TESTS_E2E_MENU_FIXTURE_H_
#define SWLEDIT_TESTS_E2E_MENU_FIXTURE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_helpers.h"

inline constexpr size_t kRecordSize = 326;

// One menu option as the file holds it. Strings are raw bytes; a string
// longer than its field's capacity is cut to it.
struct FixtureRecord {
  int16_t x = 0;
  int16_t y = 0;
  std::string option_text;  // Capacity 255.
  uint8_t active_color = 0;
  uint8_t inactive_color = 0;
  std::string cmd_key;   // Capacity 2.
  std::string m_string;  // Capacity 60.
};

inline constexpr std::string_view kDefaultOptionText =
    "Delete Me After Inserting another command!!";

// A record with the option text `text`, every other field zero or empty.
FixtureRecord RecordSaying(std::string_view text);

// The one record of a new menu file: the default option text, every other
// byte zero.
std::string DefaultRecordBytes();

// The record's 326 bytes; bytes after each string's used length are zero.
std::string EncodeRecord(const FixtureRecord& record);
// The records one after the other, as a menu file holds them.
std::string EncodeRecords(const std::vector<FixtureRecord>& records);

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
void WriteMenuFile(const std::filesystem::path& path, const std::vector<FixtureRecord>& records);
// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

#endif  // SWLEDIT_TESTS_E2E_MENU_FIXTURE_H_
