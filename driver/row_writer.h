#ifndef DRIVER_ROW_WRITER_H_
#define DRIVER_ROW_WRITER_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <vector>

namespace row_writer_internal {

// Ready runs of each of the threshold's three cells, copied in one piece.
constexpr std::size_t kPatternCells = 1024;
using CellPattern = std::array<char, 2 * kPatternCells>;

constexpr CellPattern make_pattern(char first, char second) {
  CellPattern pattern{};
  for (std::size_t i = 0; i < pattern.size(); i += 2) {
    pattern[i] = first;
    pattern[i + 1] = second;
  }
  return pattern;
}

inline constexpr CellPattern kOnes = make_pattern(' ', '1');
inline constexpr CellPattern kZeros = make_pattern(' ', '0');
inline constexpr CellPattern kMinusOnes = make_pattern('-', '1');

}  // namespace row_writer_internal

// Writes table rows: the lead "  ", a cell per value, a line feed and a flush.
// The cells are `out << std::setw(2) << value` only while `out` is in its
// default state: " 1", " 0" and "-1" are fixed, other values follow `out`.
class RowWriter {
 public:
  // The bytes gathered before a write: a row of up to this many leaves in
  // one write, a longer one in pieces of this size.
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  explicit RowWriter(std::ostream& out);

  void begin_row() { append("  ", 2); }

  // Inline, as it is the per-cell path of the table.
  void write_cell(double value) {
    const char* const pattern = ready_pattern(value);
    if (pattern != nullptr) {
      append(pattern, 2);
    } else {
      write_other_cell(value);
    }
  }

  // `count` cells of `value` in a row, as `count` calls of write_cell would
  // write them; the threshold's three cells are copied from ready patterns.
  void write_cells(double value, std::size_t count);

  // Ends the row and flushes; false once the stream can no longer be written.
  bool end_row();

  // Whether a write to the stream has failed, mid-row included.
  bool failed() const { return !out_; }

 private:
  // A ready run of the cell showing `value`, or null for a value other than
  // the threshold's three.
  static const char* ready_pattern(double value) {
    if (value == 1.0) {
      return row_writer_internal::kOnes.data();
    }
    if (value == -1.0) {
      return row_writer_internal::kMinusOnes.data();
    }
    if (value == 0.0 && !std::signbit(value)) {
      // A -0.0 from a derived activation prints as "-0".
      return row_writer_internal::kZeros.data();
    }
    return nullptr;
  }

  void append(const char* text, std::size_t size) {
    if (buffer_.size() - used_ < size) {
      drain();
    }
    std::memcpy(buffer_.data() + used_, text, size);
    used_ += size;
  }

  void write_other_cell(double value);
  void drain();

  std::ostream& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

#endif  // DRIVER_ROW_WRITER_H_
