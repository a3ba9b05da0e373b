#ifndef DRIVER_SIMULATION_H_
#define DRIVER_SIMULATION_H_

#include <istream>
#include <ostream>

// How a simulation run ended; when several apply, the last listed.
enum class RunOutcome {
  kCompleted,      // all six numbers were read and all output was written
  kReadFailed,     // a read failed; the table was written with the values held
  kTextAfterBias,  // the bias's line goes on with more than white space
  kSweepStalled,   // the increment does not advance the sweep; no table
  kOutputFailed,   // `out` could not be written; the run stopped there
};

struct RunResult {
  RunOutcome outcome = RunOutcome::kCompleted;
};

// One whole console dialogue: the banner, the sweep range, the two weights
// and the bias read from `in`, then the response table of a two-input neuron,
// all written to `out` and flushed before it returns. Prompts reach `out`
// before each read only if `in` is tied to `out`, as std::cin is to std::cout.
//
// The first failed read is explained on `err` at once, before the next
// prompt; a stalled sweep and text after the bias, once `out` is flushed.
// A failed flush of `out` ends the run before the next read. The input is
// read no further than the bias's line. Throws what the neuron's
// construction throws, and std::bad_alloc.
RunResult run_simulation(std::istream& in, std::ostream& out,
                         std::ostream& err);

#endif  // DRIVER_SIMULATION_H_
