#ifndef FUZZ_TABLE_PATHS_CHECK_H_
#define FUZZ_TABLE_PATHS_CHECK_H_

#include <string_view>

// Reads the bytes as the answers of a small grid and checks that the plain
// Neuron's table, written as runs, is the per-cell path's to the byte.
// Aborts with what differs.
void check_table_paths(std::string_view input);

#endif  // FUZZ_TABLE_PATHS_CHECK_H_
