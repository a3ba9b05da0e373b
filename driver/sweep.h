#ifndef DRIVER_SWEEP_H_
#define DRIVER_SWEEP_H_

#include <ostream>

#include "neuron/neuron.h"

// The values both inputs run through: `minimum`, then each previous value
// plus `increment`, as long as the value is below `maximum`.
struct SweepRange {
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
};

// False when some value below `maximum` would not grow by adding `increment`
// (zero, negative, or lost in rounding), so the sweep would never end. An
// empty sweep advances. Costs one addition per value and no memory.
bool sweep_advances(const SweepRange& range);

// Writes the response table of `neuron` to `out`: a row per value of input 0,
// a cell per value of input 1, each row flushed at its end. Stops early once
// `out` fails. The neuron has two inputs and the sweep must advance.
void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out);

#endif  // DRIVER_SWEEP_H_
