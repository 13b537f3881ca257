/*
 * Encodes menu options as fixed 326-byte records, and writes and reads whole files. EncodeRecord
 * puts each field at its own offset in a zeroed buffer, so a string's length moves no other field.
 * EncodeRecords joins the records with nothing between them, and WriteMenuFile replaces the file's
 * content with the result.
 */
#include "support/menu_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Record layout: X at 0, Y at 2 (16-bit little-endian), OptionText at 4
// (length byte and 255 characters), ActiveColor at 260, InactiveColor at 261,
// CmdKey at 262 (length byte and 2), MString at 265 (length byte and 60).
constexpr size_t kXOffset = 0;
constexpr size_t kYOffset = 2;
constexpr size_t kOptionTextOffset = 4;
constexpr size_t kActiveColorOffset = 260;
constexpr size_t kInactiveColorOffset = 261;
constexpr size_t kCmdKeyOffset = 262;
// The last field: the length byte at 265 and 60 characters end at 325, filling the record.
constexpr size_t kMStringOffset = 265;

void PutInt16(std::string& bytes, size_t offset, int16_t value) {
  // Takes the two's complement bits, low byte first: -2 is 0xFFFE and is stored as FE FF.
  const auto bits = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<char>(bits & 0xFF);
  bytes[offset + 1] = static_cast<char>(bits >> 8);
}

void PutString(std::string& bytes, size_t offset, size_t capacity, const std::string& value) {
  // The cut keeps the copy inside the field and the length within one byte: "M123" at capacity 2
  // is stored as 2, M, 1.
  const size_t length = std::min(value.size(), capacity);
  bytes[offset] = static_cast<char>(length);
  std::copy_n(value.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

}  // namespace

FixtureRecord RecordSaying(std::string_view text) {
  FixtureRecord record;
  record.option_text = text;
  return record;
}

std::string DefaultRecordBytes() { return EncodeRecord(RecordSaying(kDefaultOptionText)); }

std::string EncodeRecord(const FixtureRecord& record) {
  // The zeros remain behind a short string, since PutString does not clear the rest of its field.
  std::string bytes(kRecordSize, '\0');
  PutInt16(bytes, kXOffset, record.x);
  PutInt16(bytes, kYOffset, record.y);
  PutString(bytes, kOptionTextOffset, 255, record.option_text);
  bytes[kActiveColorOffset] = static_cast<char>(record.active_color);
  bytes[kInactiveColorOffset] = static_cast<char>(record.inactive_color);
  PutString(bytes, kCmdKeyOffset, 2, record.cmd_key);
  PutString(bytes, kMStringOffset, 60, record.m_string);
  return bytes;
}

std::string EncodeRecords(const std::vector<FixtureRecord>& records) {
  std::string bytes;
  for (const FixtureRecord& record : records) bytes += EncodeRecord(record);
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteMenuFile(const std::filesystem::path& path, const std::vector<FixtureRecord>& records) {
  WriteFileBytes(path, EncodeRecords(records));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
