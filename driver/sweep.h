#ifndef DRIVER_SWEEP_H_
#define DRIVER_SWEEP_H_

#include <cstddef>
#include <limits>
#include <optional>

// The values both inputs run through: `minimum`, then each previous value
// plus `increment`, as long as the value is below `maximum`.
struct SweepRange {
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
};

// Whether the sweep ends, decided as the walk over every value would, in a
// few thousand steps however many values there are. A test passes a
// `step_budget` so that a decision walking value by value fails at once.
struct SweepDecision {
  bool decided = false;  // false once `step_budget` steps were taken
  // The first value below `maximum` that adding `increment` does not grow,
  // where a sweep without end stops; nothing when the sweep ends.
  std::optional<double> stop;
};
SweepDecision decide_sweep(
    const SweepRange& range,
    std::size_t step_budget = std::numeric_limits<std::size_t>::max());

#endif  // DRIVER_SWEEP_H_
