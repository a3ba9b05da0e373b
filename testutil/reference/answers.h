#ifndef TESTUTIL_REFERENCE_ANSWERS_H_
#define TESTUTIL_REFERENCE_ANSWERS_H_

#include <array>
#include <string>

#include "driver/sweep.h"

// The six answers that decide a run's table: the sweep, the two weights and
// the bias (as a new neuron holds them, where a test sets no other).
struct Answers {
  SweepRange range;
  double weight0 = 1.0;
  double weight1 = 1.0;
  double bias = 0.0;
};

// The six in the order the program asks for them.
inline std::array<double*, 6> in_asked_order(Answers& answers) {
  return {&answers.range.minimum,   &answers.range.maximum,
          &answers.range.increment, &answers.weight0,
          &answers.weight1,         &answers.bias};
}

// The answers in decimal and hexadecimal, for a failure message.
std::string describe(const Answers& answers);

#endif  // TESTUTIL_REFERENCE_ANSWERS_H_
