#include "driver/row_writer.h"

#include <algorithm>
#include <iomanip>

RowWriter::RowWriter(std::ostream& out) : out_(out), buffer_(kBufferSize) {}

void RowWriter::write_cells(double value, std::size_t count) {
  const char* const pattern = ready_pattern(value);
  if (pattern == nullptr) {
    for (; count > 0; --count) {
      write_other_cell(value);
    }
    return;
  }
  while (count > 0) {
    // Drains where write_cell would: when a whole cell no longer fits.
    const std::size_t room = (buffer_.size() - used_) / 2;
    if (room == 0) {
      drain();
      continue;
    }
    const std::size_t cells =
        std::min({count, room, row_writer_internal::kPatternCells});
    std::memcpy(buffer_.data() + used_, pattern, 2 * cells);
    used_ += 2 * cells;
    count -= cells;
  }
}

bool RowWriter::end_row() {
  append("\n", 1);
  drain();
  out_.flush();
  return static_cast<bool>(out_);
}

// Any value but the threshold's three, from a derived activation: the
// stream's own default notation in a field of width 2.
void RowWriter::write_other_cell(double value) {
  drain();
  out_ << std::setw(2) << value;
}

void RowWriter::drain() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}
