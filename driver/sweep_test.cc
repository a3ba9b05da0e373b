#include "driver/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "testutil/reference/sweep_walk.h"
#include "testutil/runner/failure_text.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();  // 2^-1074

std::string show(const SweepRange& range) {
  return shown(range.minimum) + " " + shown(range.maximum) + " " +
         shown(range.increment);
}

// Every decision here is asked for with the few thousand steps the header
// promises, so a decision that walks value by value fails at once instead
// of running for days.
constexpr std::size_t kStepBudget = 4096;

SweepDecision decide(const SweepRange& range) {
  const SweepDecision decision = decide_sweep(range, kStepBudget);
  EXPECT_TRUE(decision.decided)
      << "undecided after " << kStepBudget << " steps: " << show(range);
  return decision;
}

bool advances(const SweepRange& range) { return !decide(range).stop; }

// The sweep's values, at most 20 of them: a sweep that went on past its end
// fails at once.
std::vector<double> values_of(const SweepRange& range) {
  std::vector<double> values;
  for (const double value : SweepValues(range)) {
    if (values.size() == 20) {
      break;
    }
    values.push_back(value);
  }
  return values;
}

// The values come from adding the increment again and again, never as
// minimum + k * increment (0.1 * 8 is 0.8, the eighth sum 0.7999999999999999);
// both tests are strict.
TEST(SweepValues, AddsTheIncrementToThePreviousValueWhileBelowTheMaximum) {
  const struct {
    SweepRange range;
    std::vector<double> values;
  } cases[] = {
      {{0.0, 1.0, 0.1},
       {0.0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7,
        0.7999999999999999, 0.8999999999999999, 0.9999999999999999}},
      {{-1.0, 1.5, 0.5}, {-1.0, -0.5, 0.0, 0.5, 1.0}},
      {{0.0, 1.0, 0.25}, {0.0, 0.25, 0.5, 0.75}},
      {{5.0, 6.0, 3.0}, {5.0}},
      {{1e308, kInfinity, 1e308}, {1e308}},  // the next sum is infinite
      {{2.0, 2.0, 1.0}, {}},
      {{3.0, 2.0, -1.0}, {}},
      {{std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0}, {}},
      {{0.0, std::numeric_limits<double>::quiet_NaN(), 1.0}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(values_of(c.range), c.values) << show(c.range);
  }
}

// The iterator on its own: a value and the increment that ++ adds; the end
// is reached once a value is no longer below the maximum.
TEST(SweepValues, IteratorAddsItsIncrementUntilTheEnd) {
  SweepValues::Iterator value(0.7, 0.1);
  const SweepValues::End end(0.9);
  EXPECT_TRUE(value != end);
  ++value;
  EXPECT_EQ(*value, 0.7999999999999999);
  EXPECT_TRUE(value != end);
  EXPECT_EQ(*++value, 0.8999999999999999);
  EXPECT_FALSE(value == end);
  ++value;
  EXPECT_EQ(*value, 0.9999999999999999);
  EXPECT_TRUE(value == end);

  // A sweep that does not advance stays at its value.
  SweepValues::Iterator stuck(1e16, 1.0);
  EXPECT_EQ(*++stuck, 1e16);
  EXPECT_TRUE(stuck != SweepValues::End(2e16));
}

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
      {{1.0, kInfinity, kInfinity}, true},
      // An empty sweep, whatever the increment.
      {{2.0, 2.0, 0.0}, true},
      {{3.0, 2.0, -1.0}, true},
      {{std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0}, true},
      {{0.0, std::numeric_limits<double>::quiet_NaN(), 0.0}, true},
      // No progress at all.
      {{0.0, 1.0, 0.0}, false},
      {{0.0, 1.0, -0.5}, false},
      {{-0.0, 1.0, -0.0}, false},
      {{0.0, 1.0, std::numeric_limits<double>::quiet_NaN()}, false},
      {{-kInfinity, 1.0, 1.0}, false},
      {{-kInfinity, 1.0, kInfinity}, false},  // -inf + inf is not a number
      // 1e16 + 1 rounds back to 1e16.
      {{1e16, 2e16, 1.0}, false},
      // 9999999999999990 + 1 rounds up to ...992, which then stays put.
      {{9999999999999990.0, 10000000000000100.0, 1.0}, false},
      // Half a spacing: 1 + 2^-53 ties to 1, whose last digit is even.
      {{1.0, 2.0, 0x1p-53}, false},
      // From an odd last digit the tie first rounds up to an even one.
      {{1.0 + 0x1p-52, 2.0, 0x1p-53}, false},
      {{1.0 + 0x1p-52, 1.0 + 0x1p-51, 0x1p-53}, true},
      {{-1.0, 0.0, 0x1p-54}, false},  // above -1 the spacing is 2^-53
  };
  for (const auto& c : cases) {
    EXPECT_EQ(advances(c.range), c.advances) << show(c.range);
  }
}

// The budget is what keeps a decision that walks value by value from
// running for days in a test: once its steps are spent, the decision says it
// has not decided, and nothing of where a sweep stops. From 0 to 3 by 1 the
// walk takes two steps (0 to 1, then 1 to 2, from where it jumps to 3).
TEST(SweepAdvances, SaysUndecidedOnceItsStepBudgetIsSpent) {
  const struct {
    SweepRange range;
    std::size_t budget;
    bool decided;
    bool advances;
  } cases[] = {
      {{0.0, 3.0, 1.0}, 2, true, true},
      {{0.0, 3.0, 1.0}, 1, false, true},
      {{0.0, 3.0, 1.0}, 0, false, true},
      {{0.0, 1.0, 0.0}, 1, true, false},
      {{0.0, 1.0, 0.0}, 0, false, true},
      {{2.0, 2.0, 0.0}, 0, true, true},  // no step to take
  };
  for (const auto& c : cases) {
    const SweepDecision decision = decide_sweep(c.range, c.budget);
    EXPECT_EQ(decision.decided, c.decided) << show(c.range) << " " << c.budget;
    EXPECT_EQ(!decision.stop, c.advances) << show(c.range) << " " << c.budget;
  }
}

// Sweeps of 2^52 values and more, which the walk one value at a time would
// take months over; the answers are worked out by hand.
TEST(SweepAdvances, DecidesSweepsOfAstronomicallyManyValuesAtOnce) {
  const double two53 = 9007199254740992.0;  // 2^53
  const struct {
    SweepRange range;
    bool advances;
  } cases[] = {
      // Every whole number up to 2^53 is a double; 2^53 + 1 is not and ties
      // to 2^53, whose last digit is even.
      {{0.0, two53, 1.0}, true},
      {{0.0, two53 + 2.0, 1.0}, false},
      {{0.0, two53 + 2.0, 2.0}, true},
      {{0.0, 1e16, 1.0}, false},
      {{1.0, kInfinity, 1.0}, false},
      // Below zero: -2^53 - 1 ties to -2^53 (even), then every step is exact.
      {{-two53 - 2.0, 0.0, 1.0}, true},
      // -2^53 - 3 ties back to -2^53 - 4, whose last digit is even.
      {{-two53 - 4.0, 0.0, 1.0}, false},
      {{-two53, two53, 1.0}, true},
      // 1e-17 is more than half the spacing below 0.125 (2^-56) and less
      // than half the spacing above (2^-55).
      {{0.0, 0.125, 1e-17}, true},
      {{0.0, 1.0, 1e-17}, false},
      {{0.0, 0x1.0000000000001p-3, 1e-17}, false},
      // 1.5 spacings: from 1 the sum ties to 1 + 2^-51 (even), and from
      // there every step is two spacings.
      {{1.0, 2.0, 3.3306690738754696e-16}, true},
      {{1.0, 2.0, 0x1.4p-51}, true},  // 2.5 spacings: always 2, ties to even
      // 2^-54 is the spacing below 0.5 and half the spacing above.
      {{0.0, 0.5, 0x1p-54}, true},
      {{0.0, 1.0, 0x1p-54}, false},
      {{0.25, 0.5, 0x1p-54}, true},
      // Up to 2^-1021 the spacing is the smallest subnormal; above it, twice.
      {{0.0, 0x1p-1021, kTiny}, true},
      {{-0x1p-1021, 0x1p-1021, kTiny}, true},
      {{0.0, 0x1.0000000000001p-1021, kTiny}, false},
      {{-0x1p-1020, 0.0, kTiny}, false},
      // Each step is more than half the spacing of every double below 1e300.
      {{-1e300, 1e300, 1e290}, true},
      // The largest doubles grow until the sum rounds to infinity.
      {{-std::numeric_limits<double>::max(), kInfinity, 0x1p971}, true},
      {{1.0, kInfinity, 1e300}, true},
      {{0.0, kInfinity, kTiny}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(advances(c.range), c.advances) << show(c.range);
  }
}

// Sweeps whose walk is short: around ties at half a spacing from even and
// odd last digits, across powers of two and zero, among the subnormals,
// near 2^53 and at random.
class ShortSweeps {
 public:
  SweepRange next() {
    switch (pick(6)) {
      case 0:
        return across_power_of_two();
      case 1:
        return across_zero();
      case 2:
        return subnormal();
      case 3:
        return near_two_to_53();
      case 4:
        return tie_inside_binade();
      default:
        return at_random();
    }
  }

 private:
  int pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  double sign() { return pick(2) == 0 ? 1.0 : -1.0; }
  // A count of steps up to 3000, the short ones as likely as the long.
  double count() { return std::floor(std::exp(uniform(0.0, 8.0))); }

  // A binade's first double, from the subnormals to the largest.
  double power_of_two() { return std::ldexp(1.0, pick(2098) - 1074); }

  // The spacing of the doubles in [p, 2p).
  static double spacing(double p) {
    return std::fmax(std::ldexp(p, -52), kTiny);
  }

  // A quarter spacing times 1 to 12: halves and whole spacings, and the
  // steps that round a quarter up or down.
  double quarter_steps(double unit) { return unit * (1 + pick(12)) / 4.0; }

  // A maximum at, just above or some spacings beyond `edge`.
  double maximum_near(double edge, double unit) {
    switch (pick(4)) {
      case 0:
        return edge;
      case 1:
        return std::nextafter(edge, kInfinity);
      case 2:
        return edge + unit * pick(300);
      default:
        return edge + unit * uniform(0.0, 300.0);
    }
  }

  SweepRange across_power_of_two() {
    const double p = power_of_two();
    const double edge = 2.0 * p;
    if (std::isinf(edge)) {
      return {std::numeric_limits<double>::max() - p * 0x1p-52 * pick(100),
              kInfinity, quarter_steps(spacing(p))};
    }
    const double unit = spacing(p);
    const double increment = quarter_steps(unit);
    if (pick(2) == 0) {  // upwards, from just below 2p
      return {edge - unit * pick(400), maximum_near(edge, 2.0 * unit),
              increment};
    }
    // Upwards across -2p, where the spacing halves.
    return {-edge - 2.0 * unit * pick(400), -edge + unit * pick(400),
            increment};
  }

  SweepRange across_zero() {
    const double p = power_of_two();
    const double increment = p * std::ldexp(uniform(1.0, 2.0), -pick(12));
    return {-p * uniform(0.0, 2.0), p * uniform(0.0, 2.0), increment};
  }

  SweepRange subnormal() {
    const double minimum = sign() * kTiny * pick(1 << 20);
    const double increment = kTiny * (1 + pick(4));
    return {minimum, minimum + increment * count() + kTiny * pick(3),
            increment};
  }

  SweepRange near_two_to_53() {
    const double two53 = 9007199254740992.0;
    const double start = sign() * two53 - pick(3000);
    return {start, start + pick(6000) + uniform(0.0, 2.0),
            static_cast<double>(1 + pick(4)) / (1 + pick(2))};
  }

  // A tie at half a spacing or a near-tie, from an even or odd last digit.
  SweepRange tie_inside_binade() {
    const double p = power_of_two() * sign();
    const double unit = spacing(std::fabs(p));
    const double start = p + std::copysign(unit, p) * pick(1 << 20);
    double increment = unit * (2 * pick(4) + 1) / 2.0;
    if (pick(3) == 0) {
      increment = std::nextafter(increment, pick(2) == 0 ? 0.0 : kInfinity);
    }
    return {start, start + increment * count() * uniform(0.5, 1.5), increment};
  }

  SweepRange at_random() {
    const double minimum =
        sign() * std::ldexp(uniform(1.0, 2.0), pick(2098) - 1074);
    const double increment =
        std::ldexp(uniform(1.0, 2.0), std::ilogb(minimum) - pick(60));
    const double maximum =
        pick(20) == 0 ? kInfinity
                      : minimum + increment * count() * uniform(0.5, 1.5);
    return {minimum, maximum, increment};
  }

  std::mt19937_64 random_{20261222};
};

// Sweeps at the edges of the arithmetic first: from -inf the first sum is
// not a number (-inf + inf) or -inf again, both a stall.
constexpr SweepRange kEdgeSweeps[] = {
    {-kInfinity, 1.0, kInfinity},
    {-kInfinity, 1.0, 1.0},
    {0.0, 1.0, std::numeric_limits<double>::quiet_NaN()},
    {1e308, kInfinity, 1e308},
};

TEST(SweepAdvances, DecidesAsTheWalkOverEachValueDoes) {
  long compared = 0;
  long stalled = 0;
  const auto compare = [&](const SweepRange& range) {
    const SweepWalk walk = count_sweep(range, 100000);
    if (!walk.finished) {
      return;
    }
    ++compared;
    stalled += walk.stalled ? 1 : 0;
    const SweepDecision decision = decide(range);
    EXPECT_EQ(decision.stop.has_value(), walk.stalled) << show(range);
    if (walk.stalled && decision.stop) {
      EXPECT_EQ(shown(*decision.stop), shown(walk.stop)) << show(range);
    }
  };
  for (const SweepRange& range : kEdgeSweeps) {
    compare(range);
  }
  ShortSweeps sweeps;
  for (int i = 0; i < 400000 && !HasFailure(); ++i) {
    compare(sweeps.next());
  }
  // Both answers must be well represented for the comparison to mean much.
  EXPECT_GT(stalled, compared / 10);
  EXPECT_GT(compared - stalled, compared / 10);
  std::cout << compared << " sweeps compared, " << stalled << " stalled\n";
  RecordProperty("sweeps_compared", static_cast<int>(compared));
}

}  // namespace
