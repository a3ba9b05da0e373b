#ifndef TESTUTIL_REFERENCE_TABLE_PATHS_H_
#define TESTUTIL_REFERENCE_TABLE_PATHS_H_

#include <cstddef>
#include <string>

#include "neuron/neuron.h"
#include "testutil/reference/answers.h"

// Neuron's own threshold in a derived class, so its table takes the
// per-cell path through output().
class SameThreshold : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override {
    return Neuron::activation(net);
  }
};

// What differs between the tables of the plain Neuron, holding `held_columns`
// column values at a time, and SameThreshold: bytes, writes, flushes and
// inputs left, on a good and on a full stream. The sweep must advance.
std::string table_paths_difference(const Answers& answers,
                                   std::size_t held_columns);

#endif  // TESTUTIL_REFERENCE_TABLE_PATHS_H_
