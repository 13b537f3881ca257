// Extended attributes of files, made and read whole by tests, apart from the
// code under test: the access control list as the bytes the system keeps it
// in, and any attribute by name.
#ifndef SWLEDIT_TESTS_SUPPORT_FILE_ATTRIBUTES_H_
#define SWLEDIT_TESTS_SUPPORT_FILE_ATTRIBUTES_H_

#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The attributes that hold a file's access control list and a directory's
// list for the files made in it.
inline constexpr char kAccessListAttribute[] = "system.posix_acl_access";
inline constexpr char kDefaultListAttribute[] = "system.posix_acl_default";

// One entry of an access control list: whom it names (kListOwner ...), its
// rights (4 read, 2 write, 1 execute) and, for a named user or group, the id.
struct AccessEntry {
  uint16_t tag;
  uint16_t rights;
  uint32_t id = 0xffffffff;
};
inline constexpr uint16_t kListOwner = 0x01;
inline constexpr uint16_t kListUser = 0x02;
inline constexpr uint16_t kListOwningGroup = 0x04;
inline constexpr uint16_t kListGroup = 0x08;
inline constexpr uint16_t kListMask = 0x10;
inline constexpr uint16_t kListOther = 0x20;

// The list's bytes as the system keeps them: version 2, then each entry's
// tag, rights and id, little-endian; entries in the system's order (by tag,
// then id).
inline std::string AccessListBytes(std::initializer_list<AccessEntry> entries) {
  std::string bytes;
  const auto put = [&bytes](uint32_t value, int width) {
    for (int index = 0; index < width; ++index)
      bytes.push_back(static_cast<char>(value >> (8 * index)));
  };
  put(2, 4);
  for (const AccessEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.rights, 2);
    put(entry.id, 4);
  }
  return bytes;
}

// A list that lets `user` read and write the file through a named entry,
// its mask letting that through, as a shared menu gives the host's account;
// the owner reads and writes, the file's group reads, others nothing.
inline std::string NamedUserAccessList(uint32_t user) {
  return AccessListBytes({{kListOwner, 6},
                          {kListUser, 6, user},
                          {kListOwningGroup, 4},
                          {kListMask, 6},
                          {kListOther, 0}});
}

inline bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The attribute's value; none where the file does not carry it.
inline std::optional<std::string> Attribute(const std::string& path, const char* name) {
  std::string value(64 * 1024, '\0');
  const ssize_t length = getxattr(path.c_str(), name, value.data(), value.size());
  if (length < 0) return std::nullopt;
  value.resize(static_cast<size_t>(length));
  return value;
}

// The names of the file's attributes, sorted.
inline std::vector<std::string> AttributeNames(const std::string& path) {
  std::string list(64 * 1024, '\0');
  const ssize_t length = listxattr(path.c_str(), list.data(), list.size());
  std::vector<std::string> names;
  for (ssize_t at = 0; at < length;) {
    names.emplace_back(list.c_str() + at);
    at += static_cast<ssize_t>(names.back().size()) + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

#endif  // SWLEDIT_TESTS_SUPPORT_FILE_ATTRIBUTES_H_
