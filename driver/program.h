#ifndef DRIVER_PROGRAM_H_
#define DRIVER_PROGRAM_H_

#include <istream>
#include <ostream>

// The whole program on the given streams: one simulation run, then the exit
// status: 0 when the run completed, 1 otherwise. An allocation failure and an
// output failure are reported on `err` in one line; what was written to `out`
// before stays as it was and is flushed.
int run_program(std::istream& in, std::ostream& out, std::ostream& err);

#endif  // DRIVER_PROGRAM_H_
