#ifndef DRIVER_PROGRAM_H_
#define DRIVER_PROGRAM_H_

#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

// The whole program on the given streams, `arguments` being the words after
// its name: a simulation run, or --help or --version, which read nothing.
// Returns the exit status; each failure is told on `err` in one line.
int run_program(std::istream& in, std::ostream& out, std::ostream& err,
                const std::vector<std::string_view>& arguments = {});

#endif  // DRIVER_PROGRAM_H_
