#pragma once
// A fixed rectangle of texts addressed by (row, column), rows first. Built once at its full
// size and filled cell by cell; read-only afterwards.
#include <cassert>
#include <cstring>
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
    // Length and first letter before the rest: most rows differ there, so a miss over the
    // 408 saga rows stays well under the two microseconds the screens allow.
    const std::size_t stride = static_cast<std::size_t>(columns_);
    const std::string* cell = cells_.data() + column;
    for (int r = 0; r < rows_; ++r, cell += stride)
      if (cell->size() == key.size() && (key.empty() || ((*cell)[0] == key[0] &&
                                                         std::memcmp(cell->data(), key.data(), key.size()) == 0)))
        return r;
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
