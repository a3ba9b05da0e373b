#ifndef DRIVER_TABLE_H_
#define DRIVER_TABLE_H_

#include <ostream>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// Writes the response table of `neuron` to `out`: a row per value of input 0,
// a cell per value of input 1, each row flushed at its end. Stops early once
// `out` fails. The neuron has two inputs and the sweep must advance.
void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out);

#endif  // DRIVER_TABLE_H_
