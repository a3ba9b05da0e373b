#ifndef TESTUTIL_REFERENCE_SWEEP_WALK_H_
#define TESTUTIL_REFERENCE_SWEEP_WALK_H_

#include <cstddef>
#include <vector>

#include "driver/sweep.h"

// A sweep walked value by value, one addition per value as a plain loop
// adds them: the reference that the sweep decision and the tables are
// checked against.
struct SweepWalk {
  std::vector<double> values;  // below the maximum, in order (walk_sweep)
  std::size_t count = 0;       // how many, kept or not
  bool finished = false;       // false when given up at the limit
  bool stalled = false;        // a value below the maximum did not grow
  double stop = 0.0;           // that value, when stalled
};

// Walks `range`, giving up once it has `limit` values and is not done.
SweepWalk walk_sweep(const SweepRange& range, std::size_t limit);

// walk_sweep keeping no values: a function of its own, as a loop sharing one
// with the vector's kept its value in memory and ran three times slower.
SweepWalk count_sweep(const SweepRange& range, std::size_t limit);

// Whether the sweep ends, after at most `limit` values.
bool is_short_sweep(const SweepRange& range, std::size_t limit);

#endif  // TESTUTIL_REFERENCE_SWEEP_WALK_H_
