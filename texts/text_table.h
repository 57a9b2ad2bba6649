#pragma once
// A fixed rectangle of texts addressed by (row, column), rows first. Built once at its full
// size and filled cell by cell; read-only afterwards.
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace ardenfall {

class TextTable {
 public:
  TextTable(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  const std::string& at(int row, int column) const { return cells_[index(row, column)]; }
  void set(int row, int column, std::string_view text) { cells_[index(row, column)] = text; }

  // The first row whose cell in `column` equals `key` exactly, else -1.
  int findRow(int column, std::string_view key) const {
    for (int r = 0; r < rows_; ++r)
      if (at(r, column) == key) return r;
    return -1;
  }

 private:
  std::size_t index(int row, int column) const {
    assert(row >= 0 && row < rows_ && column >= 0 && column < columns_);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }

  int rows_;
  int columns_;
  std::vector<std::string> cells_;
};

}  // namespace ardenfall
