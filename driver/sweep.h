#ifndef DRIVER_SWEEP_H_
#define DRIVER_SWEEP_H_

#include <cstddef>
#include <limits>
#include <optional>

// The values both inputs run through: `minimum`, then each previous value
// plus `increment`, as long as the value is below `maximum`.
struct SweepRange {
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
};

// The values of a sweep in order, for a range-for: `minimum`, then each
// previous value plus `increment`, as long as the value is below `maximum`.
// Each value is the previous one plus the increment, never minimum + k *
// increment, so the rounding of every addition carries on as the table's
// own loop has it. A sweep that does not advance (see decide_sweep) never
// ends.
class SweepValues {
 public:
  // The end of the sweep: where a value is no longer below the maximum.
  class End {
   public:
    explicit End(double maximum) : maximum_(maximum) {}
    double maximum() const { return maximum_; }

   private:
    double maximum_;
  };

  // A value of the sweep; ++ adds the increment.
  class Iterator {
   public:
    Iterator(double value, double increment)
        : value_(value), increment_(increment) {}
    double operator*() const { return value_; }
    Iterator& operator++() {
      value_ += increment_;
      return *this;
    }
    friend bool operator!=(const Iterator& value, const End& end) {
      return value.value_ < end.maximum();
    }
    friend bool operator==(const Iterator& value, const End& end) {
      return !(value != end);
    }

   private:
    double value_;
    double increment_;
  };

  explicit SweepValues(const SweepRange& range) : range_(range) {}
  Iterator begin() const { return {range_.minimum, range_.increment}; }
  End end() const { return End(range_.maximum); }

 private:
  SweepRange range_;
};

// Whether the sweep ends, decided as the walk over every value would, in a
// few thousand steps however many values there are. A test passes a
// `step_budget` so that a decision walking value by value fails at once.
struct SweepDecision {
  bool decided = false;  // false once `step_budget` steps were taken
  // The first value below `maximum` that adding `increment` does not grow,
  // where a sweep without end stops; nothing when the sweep ends.
  std::optional<double> stop;
};
SweepDecision decide_sweep(
    const SweepRange& range,
    std::size_t step_budget = std::numeric_limits<std::size_t>::max());

#endif  // DRIVER_SWEEP_H_
