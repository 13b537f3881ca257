#include "services/console_logic/screen_model.h"

#include <algorithm>
#include <cstring>

namespace {

// A screen has from one cell up to its bound: the cursor always has a place,
// and a terminal's claim costs at most the bound.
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
      kept_columns_(columns_),
      kept_rows_(rows_),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

const Cell& ScreenModel::At(int column, int row) const { return KeptAt(column, row + view_top_); }

std::span<const Cell> ScreenModel::Row(int row) const {
  return std::span<const Cell>(cells_).subspan(
      static_cast<size_t>(row + view_top_) * static_cast<size_t>(kept_columns_),
      static_cast<size_t>(columns_));
}

int ScreenModel::UsedRows() const { return std::clamp(used_rows_ - view_top_, 0, rows_); }

Cell& ScreenModel::KeptAt(int column, int kept_row) {
  return cells_[static_cast<size_t>(kept_row) * static_cast<size_t>(kept_columns_) +
                static_cast<size_t>(column)];
}

const Cell& ScreenModel::KeptAt(int column, int kept_row) const {
  return cells_[static_cast<size_t>(kept_row) * static_cast<size_t>(kept_columns_) +
                static_cast<size_t>(column)];
}

void ScreenModel::SetForeground(int color) {
  // The background stays; blink is cleared.
  attribute_ = static_cast<uint8_t>((attribute_ & kBackgroundBits) | (color & kForegroundBits));
}

void ScreenModel::Clear() {
  // The rows that are blank already need blanking only in another attribute.
  const int rows = attribute_ == blank_attribute_ ? used_rows_ : kept_rows_;
  FillCells(
      std::span<Cell>(cells_).first(static_cast<size_t>(rows) * static_cast<size_t>(kept_columns_)),
      Cell{' ', attribute_});
  used_rows_ = 0;
  blank_attribute_ = attribute_;
  cursor_column_ = 0;
  cursor_row_ = 0;
  view_top_ = 0;
}

void ScreenModel::Write(uint8_t character) { Write(std::span<const uint8_t>(&character, 1)); }

void ScreenModel::Write(std::span<const uint8_t> text) {
  // A stretch at a time: as much of the text as the cursor's row holds.
  while (!text.empty()) {
    WrapPastWidth();
    const size_t count = std::min(text.size(), static_cast<size_t>(columns_ - cursor_column_));
    Cell* cells = &KeptAt(cursor_column_, cursor_row_);
    for (size_t i = 0; i < count; ++i) cells[i] = Cell{text[i], attribute_};
    used_rows_ = std::max(used_rows_, cursor_row_ + 1);
    cursor_column_ += static_cast<int>(count);
    text = text.subspan(count);
    if (cursor_column_ == columns_) EndLine();
  }
}

void ScreenModel::CarriageReturn() { cursor_column_ = 0; }

void ScreenModel::LineFeed() {
  if (cursor_row_ == kept_rows_ - 1) {
    ScrollUp();
  } else {
    ++cursor_row_;
  }
  FollowCursor();
}

void ScreenModel::EndLine() {
  CarriageReturn();
  LineFeed();
}

void ScreenModel::Put(int column, int row, uint8_t character) {
  const int kept_row = row + view_top_;
  // A position from before a resize or a scroll may lie outside what is
  // kept; it is skipped.
  if (column < 0 || column >= kept_columns_ || kept_row < 0 || kept_row >= kept_rows_) {
    return;
  }
  KeptAt(column, kept_row) = Cell{character, attribute_};
  used_rows_ = std::max(used_rows_, kept_row + 1);
}

void ScreenModel::MoveCursor(int column, int row) {
  cursor_column_ = std::clamp(column, 0, kept_columns_ - 1);
  cursor_row_ = std::clamp(row + view_top_, 0, kept_rows_ - 1);
  FollowCursor();
}

void ScreenModel::Resize(int columns, int rows) {
  columns_ = Bounded(columns, kMaxColumns);
  rows_ = Bounded(rows, kMaxRows);
  const int kept_columns = std::max(kept_columns_, columns_);
  const int kept_rows = std::max(kept_rows_, rows_);
  if (kept_columns != kept_columns_ || kept_rows != kept_rows_) {
    std::vector<Cell> kept(static_cast<size_t>(kept_columns) * static_cast<size_t>(kept_rows),
                           Cell{' ', attribute_});
    for (int row = 0; row < kept_rows_; ++row) {
      const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(row) * kept_columns_;
      std::copy(from, from + kept_columns_,
                kept.begin() + static_cast<std::ptrdiff_t>(row) * kept_columns);
    }
    cells_ = std::move(kept);
    kept_columns_ = kept_columns;
    kept_rows_ = kept_rows;
    // The new cells are blank in the current attribute, maybe not the old
    // blanks'.
    used_rows_ = kept_rows_;
  }
  // A cursor past the new width stays where it was, so that a terminal grown
  // back shows it there; the next write wraps first.
  FollowCursor();
}

void ScreenModel::WrapPastWidth() {
  if (WrapPending()) EndLine();
}

void ScreenModel::FollowCursor() { view_top_ = std::max(0, ShownCursorRow() - rows_ + 1); }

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
  std::move(cells_.begin() + kept_columns_, cells_.end(), cells_.begin());
  FillCells(std::span<Cell>(cells_).last(static_cast<size_t>(kept_columns_)),
            Cell{' ', attribute_});
  ++scroll_count_;
  // The blank rows moved up one, and the new one is blank too, but maybe in
  // another attribute.
  used_rows_ = attribute_ == blank_attribute_ ? std::max(used_rows_ - 1, 0) : kept_rows_;
}
