// The table's rows at the cost of their bytes alone, the baseline of
// table_timing.sh: the diagonal table of SIDE x SIDE cells (the answers
// 0 SIDE 1, 1, -1, 0), each row copied once from a ready pattern into a
// buffer and written in one write, as a row leaves neuron-sim.
//   pattern_rows SIDE > /dev/null
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long side = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (side <= 0) {
    std::cerr << "usage: pattern_rows SIDE\n";
    return 2;
  }
  const auto cells = static_cast<std::size_t>(side);
  // Row r is " 1" r times, " 0", then "-1": the `cells` cells of this
  // pattern from cell `cells - 1 - r` on.
  std::string pattern;
  for (std::size_t i = 0; i + 1 < cells; ++i) {
    pattern += " 1";
  }
  pattern += " 0";
  for (std::size_t i = 0; i + 1 < cells; ++i) {
    pattern += "-1";
  }
  std::vector<char> row(2 + 2 * cells + 1, ' ');
  row.back() = '\n';
  for (std::size_t r = 0; r < cells; ++r) {
    std::memcpy(row.data() + 2, pattern.data() + 2 * (cells - 1 - r),
                2 * cells);
    if (!write_all(row.data(), row.size())) {
      std::cerr << "pattern_rows: cannot write to standard output\n";
      return 1;
    }
  }
  return 0;
}
