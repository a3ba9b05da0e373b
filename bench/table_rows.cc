// The first ROWS rows of the diagonal table of COLUMNS columns (the answers
// 0 COLUMNS 1, 1, -1, 0), written as neuron-sim writes them, through its
// own stream buffer onto standard output; says on standard error how long
// the table took, in nanoseconds. So rows of any width are timed over the
// same number of cells.
//   table_rows COLUMNS ROWS > /dev/null
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>

#include "driver/descriptor_calls.h"
#include "driver/descriptor_streams.h"
#include "driver/table.h"
#include "neuron/neuron.h"

namespace {

// Passes everything on to `out`, and fails the flush that ends row `rows`,
// where the table then stops.
class FirstRows : public std::streambuf {
 public:
  FirstRows(std::streambuf& out, long rows) : out_(out), rows_left_(rows) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    return out_.sputn(text, size);
  }
  int_type overflow(int_type c) override {
    return traits_type::eq_int_type(c, traits_type::eof())
               ? traits_type::not_eof(c)
               : out_.sputc(traits_type::to_char_type(c));
  }
  int sync() override {
    return out_.pubsync() != 0 || --rows_left_ <= 0 ? -1 : 0;
  }

 private:
  std::streambuf& out_;
  long rows_left_;
};

}  // namespace

int main(int argc, char** argv) {
  const long columns = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
  const long rows = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (columns <= 0 || rows <= 0) {
    std::cerr << "usage: table_rows COLUMNS ROWS\n";
    return 2;
  }
  SystemDescriptorCalls calls;
  // The console's buffer for standard output.
  DescriptorOutput output(calls, STDOUT_FILENO, std::size_t{64} * 1024);
  FirstRows first_rows(output, rows);
  std::ostream out(&first_rows);
  Neuron neuron(2);
  neuron.weight(0) = 1.0;
  neuron.weight(1) = -1.0;
  neuron.bias() = 0.0;
  const auto start = std::chrono::steady_clock::now();
  write_table(neuron, {0.0, static_cast<double>(columns), 1.0}, out);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (output.error() != 0) {
    std::cerr << "table_rows: cannot write to standard output\n";
    return 1;
  }
  std::cerr
      << std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()
      << "\n";
  return 0;
}
