#include "services/screen_model.h"

#include <algorithm>
#include <cstring>

namespace {

// A screen is never smaller than one cell, so the cursor always has a place,
// nor larger than its bound, so a terminal's claim costs no more than that.
int Bounded(int value, int most) { return std::clamp(value, 1, most); }

// Sets every cell to `cell`. Copying what is done already, in doubling
// pieces, is many times faster than storing cell after cell, and a clear of
// a large screen comes at every turn of the command loop.
void FillCells(std::span<Cell> cells, Cell cell) {
  if (cells.empty()) return;
  cells[0] = cell;
  for (size_t filled = 1; filled < cells.size(); filled *= 2) {
    std::memcpy(&cells[filled], &cells[0], std::min(filled, cells.size() - filled) * sizeof(Cell));
  }
}

}  // namespace

ScreenModel::ScreenModel(int columns, int rows)
    : columns_(Bounded(columns, kMaxColumns)),
      rows_(Bounded(rows, kMaxRows)),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

const Cell& ScreenModel::At(int column, int row) const {
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                static_cast<size_t>(column)];
}

std::span<const Cell> ScreenModel::Row(int row) const {
  return std::span<const Cell>(cells_).subspan(static_cast<size_t>(row) * static_cast<size_t>(columns_),
                                               static_cast<size_t>(columns_));
}

void ScreenModel::SetForeground(int colour) {
  // Bits 4-6 are the background, bit 7 blink: keep the one, clear the other.
  attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (colour & 0x0F));
}

void ScreenModel::Clear() {
  // The rows that are blank already need blanking only in another attribute.
  const int rows = attribute_ == blank_attribute_ ? used_rows_ : rows_;
  FillCells(std::span<Cell>(cells_).first(static_cast<size_t>(rows) * static_cast<size_t>(columns_)),
            Cell{' ', attribute_});
  used_rows_ = 0;
  blank_attribute_ = attribute_;
  cursor_column_ = 0;
  cursor_row_ = 0;
}

void ScreenModel::Write(uint8_t character) {
  Put(cursor_column_, cursor_row_, character);
  ++cursor_column_;
  if (cursor_column_ == columns_) {
    EndLine();
  }
}

void ScreenModel::CarriageReturn() { cursor_column_ = 0; }

void ScreenModel::LineFeed() {
  if (cursor_row_ == rows_ - 1) {
    ScrollUp();
  } else {
    ++cursor_row_;
  }
}

void ScreenModel::EndLine() {
  CarriageReturn();
  LineFeed();
}

void ScreenModel::Put(int column, int row, uint8_t character) {
  // A position from before a resize may lie outside: nothing to set there.
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
    return;
  }
  cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
         static_cast<size_t>(column)] = Cell{character, attribute_};
  used_rows_ = std::max(used_rows_, row + 1);
}

void ScreenModel::MoveCursor(int column, int row) {
  cursor_column_ = std::clamp(column, 0, columns_ - 1);
  cursor_row_ = std::clamp(row, 0, rows_ - 1);
}

void ScreenModel::Resize(int columns, int rows) {
  columns = Bounded(columns, kMaxColumns);
  rows = Bounded(rows, kMaxRows);
  std::vector<Cell> resized(static_cast<size_t>(columns) * static_cast<size_t>(rows),
                            Cell{' ', attribute_});
  const int kept_columns = std::min(columns, columns_);
  const int kept_rows = std::min(rows, rows_);
  for (int row = 0; row < kept_rows; ++row) {
    const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
    std::copy(from, from + kept_columns,
              resized.begin() + static_cast<std::ptrdiff_t>(row) * columns);
  }
  cells_ = std::move(resized);
  columns_ = columns;
  rows_ = rows;
  // New cells are blank in the current attribute, maybe not the old blanks'.
  used_rows_ = rows_;
  MoveCursor(cursor_column_, cursor_row_);
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  text.reserve(static_cast<size_t>(columns_));
  for (int column = 0; column < columns_; ++column) {
    text.push_back(static_cast<char>(At(column, row).character));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ScreenModel::ToString() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) {
      text.push_back('\n');
    }
    text += RowText(row);
  }
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

void ScreenModel::ScrollUp() {
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  FillCells(std::span<Cell>(cells_).last(static_cast<size_t>(columns_)), Cell{' ', attribute_});
  ++scroll_count_;
  // The blank rows moved up one, and the new one is blank too, but maybe in
  // another attribute.
  used_rows_ = attribute_ == blank_attribute_ ? std::max(used_rows_ - 1, 0) : rows_;
}
