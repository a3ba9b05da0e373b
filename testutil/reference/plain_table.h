#ifndef TESTUTIL_REFERENCE_PLAIN_TABLE_H_
#define TESTUTIL_REFERENCE_PLAIN_TABLE_H_

#include <cstddef>
#include <iomanip>
#include <ostream>
#include <vector>

#include "driver/sweep.h"
#include "neuron/neuron.h"
#include "testutil/reference/sweep_walk.h"

// The table written the plain way, the reference for the fast one: each input
// set through its accessor and every cell through the stream's own formatting.
// The sweep must end.
inline void write_plain_table(Neuron& neuron, const SweepRange& range,
                              std::ostream& out) {
  const std::vector<double> values =
      walk_sweep(range, static_cast<std::size_t>(-1)).values;
  for (const double row : values) {
    neuron.input(0) = row;
    out << "  ";
    for (const double column : values) {
      neuron.input(1) = column;
      out << std::setw(2) << neuron.output();
    }
    out << '\n' << std::flush;
  }
}

#endif  // TESTUTIL_REFERENCE_PLAIN_TABLE_H_
