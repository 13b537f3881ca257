#include "services/console_logic/renderer_moves.h"

#include <charconv>
#include <initializer_list>

namespace {

// The ANSI cursor address, for a terminal whose own gives nothing.
constexpr const char* kAnsiCursorAddress = "\033[%i%p1%d;%p2%dH";

// Parameters at which a capability's length is measured: on both sides of
// each point where a number, or the number plus one, gains a digit, at 224,
// where a number sent as a character after adding a blank (32) becomes the
// zero byte that ends the expansion, and at the largest the screen model
// can ask for.
constexpr int kSampleParameters[] = {0, 1, 8, 9, 10, 11, 98, 99, 100, 101, 223, 224, 398, 399};
// Pairs that check the two parameters of a cursor address add up.
constexpr int kSamplePairs[][2] = {{9, 9}, {10, 10}, {99, 100}, {100, 99}, {149, 399}, {399, 149}};

size_t Digits(int number) {
  size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// Walks `text` where it is bytes, "%%", "%i" before any parameter, and
// parameters pushed (%p1, %p2) and printed in decimal (%d), as most
// terminals' moves are, without expanding it: `byte` takes each byte sent as
// it stands, `one_added` the "%i", `printed` each parameter printed (0 for
// the first). False where the text is not of that form.
template <typename Byte, typename OneAdded, typename Printed>
bool WalkPlainForm(const std::string& text, Byte byte, OneAdded one_added, Printed printed) {
  int pushed = -1;  // The parameter on the stack; -1 for none.
  bool any_pushed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      byte(text[i]);
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '%': byte('%'); break;
      case 'i':
        if (any_pushed) return false;
        one_added();
        break;
      case 'p':
        if (pushed >= 0 || i + 1 == text.size() || (text[i + 1] != '1' && text[i + 1] != '2')) {
          return false;
        }
        pushed = text[++i] - '1';
        any_pushed = true;
        break;
      case 'd':
        if (pushed < 0) return false;
        printed(pushed);
        pushed = -1;
        break;
      default: return false;
    }
  }
  return pushed < 0;
}

// A text of that form as numbers: its fixed bytes, how many times each
// parameter is printed, and whether one is added first.
struct PlainForm {
  size_t fixed = 0;
  std::array<size_t, 2> printed{};
  int offset = 0;
};
std::optional<PlainForm> ReadPlainForm(const std::string& text) {
  PlainForm form;
  const bool plain = WalkPlainForm(
      text, [&form](char) { ++form.fixed; }, [&form] { form.offset = 1; },
      [&form](int parameter) { ++form.printed[static_cast<size_t>(parameter)]; });
  if (!plain) return std::nullopt;
  return form;
}

// Appends a text of that form with its parameters printed, as tiparm would.
void AppendPlainForm(const std::string& text, int first, int second, std::string& out) {
  int offset = 0;
  WalkPlainForm(
      text, [&out](char byte) { out += byte; }, [&offset] { offset = 1; },
      [&](int parameter) {
        char digits[12];
        const int number = (parameter == 0 ? first : second) + offset;
        out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
      });
}

bool TakesParameters(MoveCapability capability) {
  return capability <= MoveCapability::kEraseChars;
}

}  // namespace

CursorMoves::CursorMoves(const TerminalCapabilities& capabilities) {
  const auto set = [this](MoveCapability capability, const std::string& text) {
    texts_[static_cast<size_t>(capability)] = text;
    fixed_costs_[static_cast<size_t>(capability)] = text.size();
  };
  set(MoveCapability::kCursorAddress, capabilities.cursor_address);
  set(MoveCapability::kRowAddress, capabilities.row_address);
  set(MoveCapability::kColumnAddress, capabilities.column_address);
  set(MoveCapability::kParmDown, capabilities.parm_down);
  set(MoveCapability::kParmUp, capabilities.parm_up);
  set(MoveCapability::kParmRight, capabilities.parm_right);
  set(MoveCapability::kParmLeft, capabilities.parm_left);
  set(MoveCapability::kEraseChars, capabilities.erase_chars);
  set(MoveCapability::kCursorHome, capabilities.cursor_home);
  set(MoveCapability::kCarriageReturn, capabilities.carriage_return);
  set(MoveCapability::kCursorDown, capabilities.cursor_down);
  set(MoveCapability::kCursorUp, capabilities.cursor_up);
  set(MoveCapability::kCursorRight, capabilities.cursor_right);
  set(MoveCapability::kCursorLeft, capabilities.cursor_left);
  if (PriceOf(MoveCapability::kCursorAddress).state == Price::kAbsent) {
    set(MoveCapability::kCursorAddress, kAnsiCursorAddress);
    prices_[static_cast<size_t>(MoveCapability::kCursorAddress)] = Price{};
  }
}

std::optional<size_t> CursorMoves::Cost(MoveCapability capability, int first, int second) const {
  const size_t bytes = Length(capability, first, second);
  if (bytes == 0) return std::nullopt;
  return bytes;
}

size_t CursorMoves::Length(MoveCapability capability, int first, int second) const {
  if (!TakesParameters(capability)) return fixed_costs_[static_cast<size_t>(capability)];
  const Price& price = PriceOf(capability);
  switch (price.state) {
    case Price::kByDigits:
      return price.base + price.per_digit[0] * (Digits(first + price.offset[0]) - 1) +
             price.per_digit[1] * (Digits(second + price.offset[1]) - 1);
    case Price::kByExpansion: return ExpandCapability(Text(capability), first, second).size();
    default: return 0;
  }
}

std::string CursorMoves::Bytes(MoveCapability capability, int first, int second) const {
  std::string bytes;
  AppendBytes(capability, first, second, bytes);
  return bytes;
}

void CursorMoves::AppendBytes(MoveCapability capability, int first, int second,
                              std::string& out) const {
  if (!TakesParameters(capability)) {
    out += Text(capability);
  } else if (Length(capability, first, second) > 0) {
    // Most moves print their parameters plainly: no need of tiparm then.
    if (PriceOf(capability).plain) {
      AppendPlainForm(Text(capability), first, second, out);
    } else {
      AppendCapability(Text(capability), first, second, out);
    }
  }
}

const CursorMoves::Price& CursorMoves::PriceOf(MoveCapability capability) const {
  Price& price = prices_[static_cast<size_t>(capability)];
  if (price.state == Price::kUnpriced) price = Fit(capability);
  return price;
}

std::optional<CursorMoves::Price> CursorMoves::PlainPrice(const std::string& text) {
  const std::optional<PlainForm> form = ReadPlainForm(text);
  if (!form) return std::nullopt;
  Price price;
  price.base = form->fixed + form->printed[0] + form->printed[1];
  // A string that prints nothing ("%i") is no way at all.
  price.state = price.base == 0 ? Price::kAbsent : Price::kByDigits;
  price.per_digit = form->printed;
  price.plain = true;
  price.offset = {form->offset, form->offset};
  return price;
}

CursorMoves::Price CursorMoves::Fit(MoveCapability capability) const {
  const std::string& text = Text(capability);
  Price price;
  price.state = Price::kAbsent;
  if (text.empty()) return price;
  if (const std::optional<Price> plain = PlainPrice(text)) return *plain;
  const auto length = [&text](int first, int second) {
    return ExpandCapability(text, first, second).size();
  };
  price.base = length(0, 0);
  if (price.base == 0) return price;
  const int parameters = capability == MoveCapability::kCursorAddress ? 2 : 1;
  const auto predicted = [&price](int first, int second) {
    return price.base + price.per_digit[0] * (Digits(first + price.offset[0]) - 1) +
           price.per_digit[1] * (Digits(second + price.offset[1]) - 1);
  };
  bool fits = true;
  for (int parameter = 0; parameter < parameters && fits; ++parameter) {
    const auto at = [&](int value) { return parameter == 0 ? length(value, 0) : length(0, value); };
    // The number printed gains its second digit at 10, or at 9 where one is
    // added to it first.
    fits = false;
    for (int offset : {0, 1}) {
      const size_t two_digits = at(10 - offset);
      if (two_digits < price.base) continue;
      price.offset[parameter] = offset;
      price.per_digit[parameter] = two_digits - price.base;
      bool all_match = true;
      for (int value : kSampleParameters) {
        const size_t bytes = at(value);
        if (bytes == 0) return price;  // An expansion that gives nothing: no way.
        const size_t expected = parameter == 0 ? predicted(value, 0) : predicted(0, value);
        all_match = all_match && bytes == expected;
      }
      if (all_match) {
        fits = true;
        break;
      }
    }
  }
  if (fits && parameters == 2) {
    for (const auto& pair : kSamplePairs) {
      const size_t bytes = length(pair[0], pair[1]);
      if (bytes == 0) return price;
      fits = fits && bytes == predicted(pair[0], pair[1]);
    }
  }
  price.state = fits ? Price::kByDigits : Price::kByExpansion;
  return price;
}

CursorMoves::Way CursorMoves::Cheapest(int from_column, int from_row, int column, int row,
                                       const Rewriting& rewriting) const {
  if (from_column == column && from_row == row) return Way{};
  // Of the ways that cost the same, the first tried: the cursor address,
  // from where the cursor is (to the row, then along it), from the top left.
  enum { kAddress, kFromHere, kFromHome } chosen = kAddress;
  const Leg address = Single(MoveCapability::kCursorAddress, row, column);
  size_t best = address.cost;
  const Leg down = Vertical(from_row, row);
  const RowLeg along = Horizontal(row, from_column, column, rewriting);
  if (Sum(down.cost, along.cost) < best) {
    chosen = kFromHere;
    best = down.cost + along.cost;
  }
  const size_t home = Length(MoveCapability::kCursorHome, 0);
  Leg home_down;
  RowLeg home_along;
  if (home > 0 && home < best) {
    home_down = Vertical(0, row);
    home_along = Horizontal(row, 0, column, rewriting);
    if (Sum(home, Sum(home_down.cost, home_along.cost)) < best) {
      chosen = kFromHome;
      best = home + home_down.cost + home_along.cost;
    }
  }
  // The cursor address has a way to every place but where its expansion
  // gives nothing; there is none then.
  Way way;
  if (best == kNoWay) return way;
  way.cost = best;
  switch (chosen) {
    case kAddress: Append(way, address); break;
    case kFromHere:
      Append(way, down);
      Append(way, along);
      break;
    case kFromHome:
      Append(way, Single(MoveCapability::kCursorHome, 0));
      Append(way, home_down);
      Append(way, home_along);
      break;
  }
  return way;
}

void CursorMoves::Write(const Way& way, int row, const Rewriting& rewriting,
                        std::string& out) const {
  for (int i = 0; i < way.step_count; ++i) {
    const Step& step = way.steps[static_cast<size_t>(i)];
    if (step.rewrite) {
      rewriting.Write(row, step.first, step.second, out);
      continue;
    }
    for (int count = 0; count < step.repeat; ++count) {
      AppendBytes(step.capability, step.first, step.second, out);
    }
  }
}

void CursorMoves::Append(Way& way, const RowLeg& leg) const {
  if (leg.carriage_return) Append(way, Single(MoveCapability::kCarriageReturn, 0));
  Append(way, leg.leg);
}

CursorMoves::Leg CursorMoves::Vertical(int from_row, int row) const {
  if (from_row == row) return Leg{.cost = 0};
  Leg best = Single(MoveCapability::kRowAddress, row);
  if (from_row < 0) return best;
  // A line feed here ends on the bottom row at most, so the screen stays put.
  const int down = row - from_row;
  if (down > 0) {
    KeepCheaper(best, Repeated(MoveCapability::kCursorDown, down));
    KeepCheaper(best, Single(MoveCapability::kParmDown, down));
  } else {
    KeepCheaper(best, Repeated(MoveCapability::kCursorUp, -down));
    KeepCheaper(best, Single(MoveCapability::kParmUp, -down));
  }
  return best;
}

CursorMoves::RowLeg CursorMoves::Horizontal(int row, int from_column, int column,
                                            const Rewriting& rewriting) const {
  RowLeg best;
  if (from_column == column) {
    best.cost = 0;
    return best;
  }
  best.leg = Single(MoveCapability::kColumnAddress, column);
  if (from_column >= 0) KeepCheaper(best.leg, Along(row, from_column, column, rewriting));
  best.cost = best.leg.cost;
  const size_t carriage_return = Length(MoveCapability::kCarriageReturn, 0);
  if (carriage_return > 0 && carriage_return < best.cost) {
    const Leg from_start = Along(row, 0, column, rewriting);
    if (Sum(carriage_return, from_start.cost) < best.cost) {
      best.carriage_return = true;
      best.leg = from_start;
      best.cost = carriage_return + from_start.cost;
    }
  }
  return best;
}

CursorMoves::Leg CursorMoves::Along(int row, int from_column, int column,
                                    const Rewriting& rewriting) const {
  if (column == from_column) return Leg{.cost = 0};
  if (column < from_column) return Left(from_column - column);
  return Right(row, from_column, column, rewriting);
}

CursorMoves::Leg CursorMoves::Right(int row, int from_column, int column,
                                    const Rewriting& rewriting) const {
  const int distance = column - from_column;
  Leg best = Single(MoveCapability::kParmRight, distance);
  KeepCheaper(best, Repeated(MoveCapability::kCursorRight, distance));
  // Every cell written again is at least a byte.
  if (static_cast<size_t>(distance) < best.cost) {
    if (const std::optional<size_t> cost = rewriting.Cost(row, from_column, column)) {
      KeepCheaper(best, Leg{.step = Step{MoveCapability::kCursorRight, true,
                                         static_cast<int16_t>(from_column),
                                         static_cast<int16_t>(column), 1},
                            .cost = *cost,
                            .moves = true});
    }
  }
  return best;
}

CursorMoves::Leg CursorMoves::Left(int distance) const {
  Leg best = Single(MoveCapability::kParmLeft, distance);
  KeepCheaper(best, Repeated(MoveCapability::kCursorLeft, distance));
  return best;
}

CursorMoves::Leg CursorMoves::Single(MoveCapability capability, int first, int second) const {
  const size_t cost = Length(capability, first, second);
  if (cost == 0) return Leg{};
  return Leg{
      .step = Step{capability, false, static_cast<int16_t>(first), static_cast<int16_t>(second), 1},
      .cost = cost,
      .moves = true};
}

CursorMoves::Leg CursorMoves::Repeated(MoveCapability capability, int count) const {
  const size_t cost = Length(capability, 0);
  if (cost == 0) return Leg{};
  return Leg{.step = Step{capability, false, 0, 0, static_cast<int16_t>(count)},
             .cost = cost * static_cast<size_t>(count),
             .moves = true};
}
