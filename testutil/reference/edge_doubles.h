#ifndef TESTUTIL_REFERENCE_EDGE_DOUBLES_H_
#define TESTUTIL_REFERENCE_EDGE_DOUBLES_H_

#include <cstddef>
#include <limits>

// Doubles where tables and sums go wrong first: zeros of both signs, small
// whole numbers and fractions, the ends of the range, subnormals, the
// infinities and not-a-numbers. The fuzz harness picks them by index.
inline constexpr double kEdgeDoubles[] = {
    0.0,
    -0.0,
    0.5,
    -0.5,
    1.0,
    -1.0,
    2.0,
    -2.0,
    2.5,
    3.0,
    0.1,
    0.25,
    1.0 / 3.0,
    1e16,
    -1e16,
    1e308,
    -1e308,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    1e-300,
    1e-320,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
};
inline constexpr std::size_t kEdgeDoubleCount =
    sizeof kEdgeDoubles / sizeof kEdgeDoubles[0];

#endif  // TESTUTIL_REFERENCE_EDGE_DOUBLES_H_
