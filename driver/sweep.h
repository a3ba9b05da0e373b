#ifndef DRIVER_SWEEP_H_
#define DRIVER_SWEEP_H_

#include <cstddef>
#include <optional>

// The values both inputs run through: `minimum`, then each previous value
// plus `increment`, as long as the value is below `maximum`.
struct SweepRange {
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
};

// False when some value below `maximum` would not grow by adding `increment`,
// so the sweep would never end; an empty sweep advances. Decides as the walk
// over every value would, in a few thousand steps however many there are.
bool sweep_advances(const SweepRange& range);

// The first value below `maximum` that adding `increment` does not grow,
// where the sweep stops; nothing when it advances. Decides as sweep_advances.
std::optional<double> sweep_stop(const SweepRange& range);

// sweep_stop's answer and the steps it took to it, or no answer (`decided`
// false) once it has taken `step_budget` steps: a test sees at once a
// decision that walks value by value.
struct SweepDecision {
  bool decided = false;
  bool advances = false;
  double stop = 0.0;  // where a sweep that does not advance stops
  std::size_t steps = 0;
};
SweepDecision decide_sweep(const SweepRange& range, std::size_t step_budget);

#endif  // DRIVER_SWEEP_H_
