#include "driver/row_writer.h"

#include <iomanip>

namespace {

// Large enough that a row of a few thousand cells leaves in one write.
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

}  // namespace

RowWriter::RowWriter(std::ostream& out) : out_(out), buffer_(kBufferSize) {}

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
