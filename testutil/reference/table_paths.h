#ifndef TESTUTIL_REFERENCE_TABLE_PATHS_H_
#define TESTUTIL_REFERENCE_TABLE_PATHS_H_

#include <cstddef>
#include <string>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// Neuron's own threshold in a derived class, so its table takes the
// per-cell path through output().
class SameThreshold : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override {
    return Neuron::activation(net);
  }
};

// The answers that decide a table.
struct Grid {
  SweepRange range;
  double weight0 = 1.0;
  double weight1 = 1.0;
  double bias = 0.0;
};

// The grid's answers in hexadecimal and decimal, for a failure message.
std::string describe(const Grid& grid);

// What differs between the tables of the plain Neuron, holding `held_products`
// column products at a time, and SameThreshold: bytes, writes, flushes and
// inputs left, on a good and on a full stream. The sweep must advance.
std::string table_paths_difference(const Grid& grid, std::size_t held_products);

#endif  // TESTUTIL_REFERENCE_TABLE_PATHS_H_
