// The renderer's cursor moves: what each of the terminal's ways to move the
// cursor and to blank cells costs, as numbers worked out once per terminal,
// and the cheapest way from one place to another, priced without building
// its bytes; only the way taken is spelled out.
//
// A capability with parameters costs its fixed bytes plus bytes for each
// digit of each parameter (tiparm prints numbers in decimal, some after
// adding one), which keeps the price exact for the counted and addressed
// forms. A capability the terminal lacks, or one whose expansion gives
// nothing, is no way at all. A terminal whose string does not follow that
// shape is priced by expanding it.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MOVES_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MOVES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "services/console_logic/terminal_capabilities.h"

// The capabilities a move or an erase is made of. The first ones take
// parameters; the one-step forms are sent as they are.
enum class MoveCapability : uint8_t {
  kCursorAddress,   // cup: row, column.
  kRowAddress,      // vpa: row.
  kColumnAddress,   // hpa: column.
  kParmDown,        // cud: count.
  kParmUp,          // cuu: count.
  kParmRight,       // cuf: count.
  kParmLeft,        // cub: count.
  kEraseChars,      // ech: count.
  kCursorHome,      // home.
  kCarriageReturn,  // cr.
  kCursorDown,      // cud1.
  kCursorUp,        // cuu1.
  kCursorRight,     // cuf1.
  kCursorLeft,      // cub1.
};
inline constexpr int kMoveCapabilityCount = static_cast<int>(MoveCapability::kCursorLeft) + 1;

// Writing again cells between two places of a row that already show what
// writing them gives: the one way along a row that depends on the cells,
// so the caller prices and writes it.
class Rewriting {
 public:
  // The bytes of writing cells [from_column, column) of `row` again, or
  // none where one of them does not show what the pen would write.
  virtual std::optional<size_t> Cost(int row, int from_column, int column) const = 0;
  virtual void Write(int row, int from_column, int column, std::string& out) const = 0;

 protected:
  ~Rewriting() = default;
};

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCapabilities& capabilities);

  // One piece of a way: a capability with its parameters `repeat` times, or
  // (`rewrite`) cells [first, second) of the destination row written again.
  // Small, as steps are copied while ways are compared: parameters and
  // counts are rows and columns of the screen model, at most a few hundred.
  struct Step {
    MoveCapability capability;
    bool rewrite;
    int16_t first;
    int16_t second;
    int16_t repeat;
  };
  // A way from one place to another: at most home, a vertical move, a
  // carriage return and a move along the row.
  struct Way {
    std::array<Step, 4> steps{};
    int step_count = 0;
    size_t cost = 0;
  };

  // What `capability` with these parameters costs; none where the terminal
  // has no such way.
  std::optional<size_t> Cost(MoveCapability capability, int first, int second = 0) const;
  // Its bytes; empty where the terminal has no such way.
  std::string Bytes(MoveCapability capability, int first, int second = 0) const;
  // The same appended to `out`.
  void AppendBytes(MoveCapability capability, int first, int second, std::string& out) const;

  // The cheapest way from (from_column, from_row), either -1 when unknown,
  // to (column, row): a cursor address, home, a row or column address, a
  // carriage return, one-step or counted moves, backspaces, or the cells on
  // the way written again. Of ways that cost the same, the first tried.
  Way Cheapest(int from_column, int from_row, int column, int row,
               const Rewriting& rewriting) const;
  // Appends the bytes of `way`, which ends on `row`.
  void Write(const Way& way, int row, const Rewriting& rewriting, std::string& out) const;

 private:
  // How a capability's length follows its parameters: the length with
  // both at 0, and per parameter the bytes of each digit past the first of
  // the number printed, that parameter plus `offset`.
  struct Price {
    enum State { kUnpriced, kAbsent, kByDigits, kByExpansion } state = kUnpriced;
    size_t base = 0;
    std::array<size_t, 2> per_digit{};
    std::array<int, 2> offset{};
    bool plain = false;  // Read from the text alone: written without tiparm.
  };

  // What Cost gives, 0 where the terminal has no such way: a way of no
  // bytes is none.
  size_t Length(MoveCapability capability, int first, int second = 0) const;
  const std::string& Text(MoveCapability capability) const {
    return texts_[static_cast<size_t>(capability)];
  }
  // Works out the price of a parameterised capability the first time it is
  // asked for.
  const Price& PriceOf(MoveCapability capability) const;
  // From the text alone where it prints its parameters plainly (no
  // expansion needed), else by measuring expansions.
  Price Fit(MoveCapability capability) const;
  static std::optional<Price> PlainPrice(const std::string& text);

  // What no way costs: the terminal lacks one.
  static constexpr size_t kNoWay = SIZE_MAX;
  // One step at most of a way, priced: `moves` false where the cursor is
  // there already; cost kNoWay where the terminal has no such step.
  struct Leg {
    Step step{};
    size_t cost = kNoWay;
    bool moves = false;
  };
  // The move along a row: a carriage return first or not, then a leg.
  struct RowLeg {
    bool carriage_return = false;
    Leg leg;
    size_t cost = kNoWay;
  };
  static size_t Sum(size_t first, size_t second) {
    return first == kNoWay || second == kNoWay ? kNoWay : first + second;
  }

  // Each candidate is priced as a number and only the cheapest is kept.
  Leg Vertical(int from_row, int row) const;
  RowLeg Horizontal(int row, int from_column, int column, const Rewriting& rewriting) const;
  // From a known column, without carriage return or column address.
  Leg Along(int row, int from_column, int column, const Rewriting& rewriting) const;
  Leg Right(int row, int from_column, int column, const Rewriting& rewriting) const;
  Leg Left(int distance) const;
  // One capability once, or a one-step form `count` times.
  Leg Single(MoveCapability capability, int first, int second = 0) const;
  Leg Repeated(MoveCapability capability, int count) const;
  // Keeps the cheaper of two legs; a leg the terminal lacks loses.
  static void KeepCheaper(Leg& best, const Leg& candidate) {
    if (candidate.cost < best.cost) best = candidate;
  }
  static void Append(Way& way, const Leg& leg) {
    if (leg.moves) way.steps[static_cast<size_t>(way.step_count++)] = leg.step;
  }
  void Append(Way& way, const RowLeg& leg) const;

  // The terminal's string of each capability, empty where it lacks it. A
  // cursor address that gives nothing is taken as ANSI's: every terminal
  // can address the cursor.
  std::array<std::string, kMoveCapabilityCount> texts_;
  // The length of each one-step form; 0 where the terminal lacks it.
  std::array<size_t, kMoveCapabilityCount> fixed_costs_{};
  mutable std::array<Price, kMoveCapabilityCount> prices_{};
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_MOVES_H_
