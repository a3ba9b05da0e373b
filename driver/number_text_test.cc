#include "driver/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The fewest digits that read back, plain or with an exponent, whichever is
// shorter, plain on a tie. A double may need 17 significant digits.
TEST(ShortestText, TakesTheFewestDigitsThatReadBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {20.0, "20"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {10000.0, "10000"},  // a tie of five characters
      {100000.0, "1e+05"},
      {0.0001, "1e-04"},
      {1e16, "1e+16"},
      {9007199254740992.0, "9007199254740992"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.2345678901234567e+200, "1.2345678901234567e+200"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortest_text(c.value), c.text) << c.text;
  }
}

}  // namespace
