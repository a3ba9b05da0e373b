#ifndef DRIVER_PROGRAM_H_
#define DRIVER_PROGRAM_H_

#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

// The whole program on the given streams, with `arguments` as its command
// line (the words after the program's name). Returns the exit status.
//
// Without arguments: one simulation run; 0 when it completed, 1 otherwise.
// An allocation failure and an output failure are reported on `err` in one
// line each; what was written to `out` before stays as it was and is flushed.
// `--help` writes the usage to `out` and `--version` the version, each 0;
// any other command line is reported on `err`, 2. Neither reads `in`.
int run_program(std::istream& in, std::ostream& out, std::ostream& err,
                const std::vector<std::string_view>& arguments = {});

#endif  // DRIVER_PROGRAM_H_
