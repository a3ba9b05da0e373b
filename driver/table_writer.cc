#include "driver/table_writer.h"

#include <cmath>
#include <cstring>
#include <iomanip>

namespace {

// Large enough that a row of a few thousand cells leaves in one write.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TableWriter::TableWriter(std::ostream& out) : out_(out), buffer_(kBufferSize) {}

void TableWriter::begin_row() { append("  ", 2); }

void TableWriter::write_cell(double value) {
  if (value == 1.0) {
    append(" 1", 2);
  } else if (value == -1.0) {
    append("-1", 2);
  } else if (value == 0.0 && !std::signbit(value)) {
    append(" 0", 2);  // a -0.0 from a derived activation prints as "-0" below
  } else {
    // Any other value, from a derived activation: the stream's own notation.
    drain();
    out_ << std::setw(2) << value;
  }
}

bool TableWriter::end_row() {
  append("\n", 1);
  drain();
  out_.flush();
  return static_cast<bool>(out_);
}

void TableWriter::append(const char* text, std::size_t size) {
  if (buffer_.size() - used_ < size) {
    drain();
  }
  std::memcpy(buffer_.data() + used_, text, size);
  used_ += size;
}

void TableWriter::drain() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}
