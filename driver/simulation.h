#ifndef DRIVER_SIMULATION_H_
#define DRIVER_SIMULATION_H_

#include <cstddef>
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

// One console dialogue: the answers read from `in` (tied to `out`), the table
// written to `out`, each failure told on `err` as it happens. Stops at a failed
// flush of `out`; reads up to the bias's line; throws an allocation failure.
RunOutcome run_simulation(std::istream& in, std::ostream& out,
                          std::ostream& err);

// The bytes a run writes to `out` before its table, or before the line
// that stands instead of a table that would never end: the banner and the
// prompts, as no answer is echoed there.
std::size_t dialogue_size();

#endif  // DRIVER_SIMULATION_H_
