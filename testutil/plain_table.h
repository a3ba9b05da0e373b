#ifndef TESTUTIL_PLAIN_TABLE_H_
#define TESTUTIL_PLAIN_TABLE_H_

#include <iomanip>
#include <ostream>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// The table written the plain way, the reference for the fast one: each input
// set through its accessor and every cell through the stream's own formatting.
inline void write_plain_table(Neuron& neuron, const SweepRange& range,
                              std::ostream& out) {
  for (double row = range.minimum; row < range.maximum;
       row += range.increment) {
    neuron.input(0) = row;
    out << "  ";
    for (double column = range.minimum; column < range.maximum;
         column += range.increment) {
      neuron.input(1) = column;
      out << std::setw(2) << neuron.output();
    }
    out << '\n' << std::flush;
  }
}

#endif  // TESTUTIL_PLAIN_TABLE_H_
