#ifndef DRIVER_SIMULATION_H_
#define DRIVER_SIMULATION_H_

#include <istream>
#include <ostream>

// How a simulation run ended.
enum class RunOutcome {
  kCompleted,     // all five numbers were read and all output was written
  kReadFailed,    // a read failed; the table was written with the values held
  kSweepStalled,  // the increment does not advance the sweep; no table
  kOutputFailed,  // `out` could not be written
};

// One whole console dialogue: the banner, the sweep range, the two weights
// and the bias read from `in`, then the response table of a two-input neuron,
// all written to `out` and flushed before it returns. Prompts reach `out`
// before each read only if `in` is tied to `out`, as std::cin is to std::cout.
// Throws what the neuron's construction throws, and std::bad_alloc.
RunOutcome run_simulation(std::istream& in, std::ostream& out);

#endif  // DRIVER_SIMULATION_H_
