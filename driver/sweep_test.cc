#include "driver/sweep.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SweepAdvances, FindsAnIncrementThatNeverReachesTheMaximum) {
  const struct {
    SweepRange range;
    bool advances;
  } cases[] = {
      {{0.0, 1.0, 0.1}, true},
      {{-1.0, 1.5, 0.5}, true},
      {{0.0, 1.0, 5.0}, true},
      {{1e308, 1.7e308, 1e308}, true},  // the step overflows to infinity
      {{0.0, 1e-323, 5e-324}, true},    // subnormal steps
      // An empty sweep, whatever the increment.
      {{2.0, 2.0, 0.0}, true},
      {{3.0, 2.0, -1.0}, true},
      {{std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0}, true},
      // No progress at all.
      {{0.0, 1.0, 0.0}, false},
      {{0.0, 1.0, -0.5}, false},
      {{-0.0, 1.0, -0.0}, false},
      // 1e16 + 1 rounds back to 1e16.
      {{1e16, 2e16, 1.0}, false},
      // 9999999999999990 + 1 rounds up to ...992, which then stays put.
      {{9999999999999990.0, 10000000000000100.0, 1.0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sweep_advances(c.range), c.advances)
        << c.range.minimum << " " << c.range.maximum << " "
        << c.range.increment;
  }
}

}  // namespace
