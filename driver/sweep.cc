#include "driver/sweep.h"

bool sweep_advances(const SweepRange& range) {
  for (double value = range.minimum; value < range.maximum;) {
    const double next = value + range.increment;
    if (!(next > value)) {
      return false;
    }
    value = next;
  }
  return true;
}
