#ifndef DRIVER_ROW_WRITER_H_
#define DRIVER_ROW_WRITER_H_

#include <cmath>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <vector>

// Writes the response table to a stream: each row is the lead "  ", one
// two-character cell per value, then a line feed and a flush. The bytes are
// those of `out << std::setw(2) << value` for every cell, but the usual cells
// " 1", " 0" and "-1" are gathered in a buffer of fixed size, so a row costs
// about one write and memory does not grow with the row.
class RowWriter {
 public:
  explicit RowWriter(std::ostream& out);

  void begin_row() { append("  ", 2); }

  // Inline, as it is the per-cell path of the table.
  void write_cell(double value) {
    if (value == 1.0) {
      append(" 1", 2);
    } else if (value == -1.0) {
      append("-1", 2);
    } else if (value == 0.0 && !std::signbit(value)) {
      append(" 0", 2);  // a -0.0 from a derived activation prints as "-0"
    } else {
      write_other_cell(value);
    }
  }

  // Ends the row and flushes; false once the stream can no longer be written.
  bool end_row();

 private:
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
