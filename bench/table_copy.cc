// The byte-copying limit as a plain program: reads a table from the file it
// is given, then writes it to standard output from its ready rows, one write
// a row, and reports on standard error how long the writing took, in
// nanoseconds (reading the file is not counted).
//   table_copy TABLE > /dev/null
#include <chrono>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/copy_rows.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: table_copy TABLE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  std::string table(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  if (!file.read(table.data(), static_cast<std::streamsize>(table.size()))) {
    std::cerr << "table_copy: cannot read " << argv[1] << "\n";
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const bool written = copy_rows(table, STDOUT_FILENO);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!written) {
    std::cerr << "table_copy: cannot write to standard output\n";
    return 1;
  }
  std::cerr
      << std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()
      << "\n";
  return 0;
}
