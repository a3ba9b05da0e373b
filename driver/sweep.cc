#include "driver/sweep.h"

#include <cmath>
#include <cstdint>

namespace {

// A stretch of doubles from `value` up to `end`, all evenly spaced by
// 2^spacing_exponent, `end` included: adding a positive number to `value`
// rounds to one of these doubles while the exact sum stays at or below `end`.
struct EvenStretch {
  int spacing_exponent = 0;
  std::int64_t value = 0;  // in spacings, exact
  std::int64_t end = 0;    // in spacings, exact
};

constexpr int kSmallestSpacingExponent = -1074;          // of the subnormals
constexpr std::int64_t kBinade = std::int64_t{1} << 52;  // spacings in one

// The stretch that `value` (finite) begins. Above zero it ends at the next
// power of two; below zero at the power of two where the spacing halves, so
// -1 begins the stretch up to -0.5, spaced by 2^-53. The doubles from
// -2^-1021 to 2^-1021, zero and the subnormals among them, are one stretch.
EvenStretch stretch_from(double value) {
  int exponent = 0;  // |value| = fraction * 2^exponent, fraction in [0.5, 1)
  const double fraction = std::frexp(std::fabs(value), &exponent);
  if (value < 0.0 && fraction == 0.5) {
    --exponent;  // -2^k is the low end of the finer stretch above it
  }
  EvenStretch stretch;
  if (value == 0.0 || exponent - 53 <= kSmallestSpacingExponent) {
    stretch.spacing_exponent = kSmallestSpacingExponent;
    stretch.end = 2 * kBinade;
  } else {
    stretch.spacing_exponent = exponent - 53;
    stretch.end = value > 0.0 ? 2 * kBinade : -kBinade;
  }
  // Exact: a scaling by a power of two, to a whole number below 2^53.
  stretch.value =
      static_cast<std::int64_t>(std::ldexp(value, -stretch.spacing_exponent));
  return stretch;
}

}  // namespace

// The plain walk adds the increment once per value. Within one stretch of
// evenly spaced doubles each addition advances by a whole number of spacings
// that is the same for every step once a tie at half a spacing has settled
// on an even last digit, so the walk takes the few steps near the ends of a
// stretch one by one and jumps over the rest: a few steps per power of two.
SweepDecision decide_sweep(const SweepRange& range, std::size_t step_budget) {
  const double maximum = range.maximum;
  const double increment = range.increment;
  double value = range.minimum;
  for (std::size_t taken = 0; value < maximum; ++taken) {
    if (taken == step_budget) {
      return {};
    }
    const double next = value + increment;
    if (!(next > value)) {
      // Zero, negative, not a number, or lost in rounding.
      return {true, value};
    }
    value = next;
    if (!(value < maximum)) {
      break;  // so `value` is finite
    }
    const EvenStretch stretch = stretch_from(value);
    // The increment in spacings; exact, as the stretch is shorter than 2^54
    // spacings and only an increment shorter than the rest of it is used.
    const double steps = std::ldexp(increment, -stretch.spacing_exponent);
    if (!(steps < static_cast<double>(stretch.end - stretch.value))) {
      continue;  // the next addition leaves the stretch
    }
    const double whole = std::floor(steps);
    const double part = steps - whole;
    const auto spacings = static_cast<std::int64_t>(whole);
    if (part == 0.5 && (stretch.value & 1) != 0) {
      continue;  // a tie: the next sum rounds to an even last digit
    }
    // From an even last digit, a tie goes to the even one of its two
    // neighbours, so the step is even, and the same every time.
    const std::int64_t step = part < 0.5   ? spacings
                              : part > 0.5 ? spacings + 1
                                           : spacings + (spacings & 1);
    if (step == 0) {
      return {true, value};
    }
    // Steps k = 0, 1, ... stay in the stretch while value + k * step plus
    // the increment is at most its end.
    const std::int64_t room =
        stretch.end - stretch.value - spacings - (part > 0.0 ? 1 : 0);
    const std::int64_t jump = room / step;
    value = std::ldexp(static_cast<double>(stretch.value + jump * step),
                       stretch.spacing_exponent);
  }
  return {true, std::nullopt};
}
