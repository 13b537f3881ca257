// A string of at most `Capacity` single-byte characters, stored as one
// unsigned length byte followed by `Capacity` character bytes.
#ifndef SWLEDIT_MENU_DATA_BOUNDED_STRING_H_
#define SWLEDIT_MENU_DATA_BOUNDED_STRING_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

template <int Capacity>
struct BoundedString {
  static_assert(Capacity > 0 && Capacity <= 255);
  static constexpr int kCapacity = Capacity;

  // As stored. A record written by another program may hold a length above
  // the capacity; Value() stops at the capacity.
  uint8_t length = 0;
  std::array<uint8_t, Capacity> characters{};

  // Takes the first `Capacity` characters of `text`; the rest is cut off.
  void Assign(std::span<const uint8_t> text) {
    const size_t kept = std::min(text.size(), characters.size());
    std::copy_n(text.begin(), kept, characters.begin());
    length = static_cast<uint8_t>(kept);
  }
  void Assign(std::string_view text) {
    Assign(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }

  // The used characters, at most the capacity.
  std::span<const uint8_t> Value() const {
    return {characters.data(), std::min<size_t>(length, characters.size())};
  }

  bool operator==(const BoundedString&) const = default;
};

#endif  // SWLEDIT_MENU_DATA_BOUNDED_STRING_H_
