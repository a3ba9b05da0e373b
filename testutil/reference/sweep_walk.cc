/*
 * Walks a sweep with the iterator of SweepValues, one value at a time; both public walks run the
 * same loop and differ only in whether their visitor keeps the values.
 */
#include "testutil/reference/sweep_walk.h"

#include <utility>

namespace {

// The walk, handing each value to `visit`.
template <typename Visit>
SweepWalk walk_visiting(const SweepRange& range, std::size_t limit,
                        Visit visit) {
  SweepWalk walk;
  std::size_t count = 0;
  bool finished = true;
  const SweepValues values(range);
  for (SweepValues::Iterator value = values.begin(); value != values.end();) {
    // Reached only while a value remains, so a sweep of exactly `limit` values still finishes: -1
    // 1.5 0.5 has five values, which finishes at a limit of 5 but not of 4.
    if (count == limit) {
      finished = false;
      break;
    }
    ++count;
    const double current = *value;
    visit(current);
    ++value;
    // Looked at even past the end: -inf + inf is not a number, a stall.
    if (!(*value > current)) {
      walk.stalled = true;
      walk.stop = current;
      break;
    }
  }
  walk.count = count;
  walk.finished = finished;
  return walk;
}

}  // namespace

SweepWalk count_sweep(const SweepRange& range, std::size_t limit) {
  return walk_visiting(range, limit, [](double /*value*/) {});
}

SweepWalk walk_sweep(const SweepRange& range, std::size_t limit) {
  std::vector<double> values;
  SweepWalk walk = walk_visiting(
      range, limit, [&values](double value) { values.push_back(value); });
  walk.values = std::move(values);
  return walk;
}

// A stalled walk also leaves `finished` true, so both flags have to be looked at.
bool is_short_sweep(const SweepRange& range, std::size_t limit) {
  const SweepWalk walk = count_sweep(range, limit);
  return walk.finished && !walk.stalled;
}
