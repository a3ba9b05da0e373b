#ifndef BENCH_COPY_ROWS_H_
#define BENCH_COPY_ROWS_H_

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "driver/row_writer.h"

// The byte-copying limit of the table: its ready rows copied into a buffer
// of the row writer's size and written as it writes them. False when a
// write fails.
inline bool copy_rows(std::string_view table, int fd) {
  std::vector<char> buffer(RowWriter::kBufferSize);
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    std::string_view row =
        table.substr(0, end == std::string_view::npos ? table.size() : end + 1);
    table.remove_prefix(row.size());
    while (!row.empty()) {
      const std::size_t size = std::min(row.size(), buffer.size());
      std::memcpy(buffer.data(), row.data(), size);
      for (std::size_t written = 0; written < size;) {
        const ssize_t result =
            ::write(fd, buffer.data() + written, size - written);
        if (result < 0) {
          return false;
        }
        written += static_cast<std::size_t>(result);
      }
      row.remove_prefix(size);
    }
  }
  return true;
}

#endif  // BENCH_COPY_ROWS_H_
