#include "driver/table.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "tests/plain_table.h"

namespace {

// Passes the weighted sum through, so cells show it in general notation.
class IdentityNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override { return net; }
};

std::string plain_table(Neuron& neuron, const SweepRange& range) {
  std::ostringstream out;
  write_plain_table(neuron, range, out);
  return out.str();
}

std::string written_table(Neuron& neuron, const SweepRange& range) {
  std::ostringstream out;
  write_table(neuron, range, out);
  return out.str();
}

TEST(WriteTable, MatchesThePlainStreamFormattingOnSpecialSums) {
  const double denorm_min = std::numeric_limits<double>::denorm_min();
  const struct {
    const char* name;
    SweepRange range;
    double weight0, weight1, bias;
  } cases[] = {
      {"negative zero sums", {-1.0, 1.5, 1.0}, -1.0, -1.0, -0.0},
      {"subnormal sums", {-2.0, 2.5, 1.0}, denorm_min, -denorm_min, 0.0},
      {"infinity minus infinity", {-2.0, 2.5, 1.0}, 1e308, 1e308, 0.0},
      {"very large sums", {-3.0, 3.0, 1.5}, 1e300, -1e307, 1e306},
      {"accumulated steps", {0.0, 1.0, 0.1}, 1.0, -1.0, 0.0},
      {"fractions", {-1.0, 1.0, 0.25}, 0.3, 0.7, -0.1},
  };
  for (const auto& c : cases) {
    Neuron threshold(2);
    IdentityNeuron identity(2);
    for (Neuron* neuron : {&threshold, static_cast<Neuron*>(&identity)}) {
      neuron->weight(0) = c.weight0;
      neuron->weight(1) = c.weight1;
      neuron->bias() = c.bias;
      const std::string written = written_table(*neuron, c.range);
      EXPECT_EQ(written, plain_table(*neuron, c.range)) << c.name;
      EXPECT_FALSE(written.empty()) << c.name;
    }
  }
}

TEST(WriteTable, ShowsEachCellAsTheSignOfItsSum) {
  Neuron threshold(2);
  IdentityNeuron identity(2);
  // At (0, 0) the sum is -0: the threshold writes it as " 0", the identity
  // activation as "-0".
  const struct {
    Neuron& neuron;
    const char* table;
  } cases[] = {
      {threshold,
       "   1 1 0\n"
       "   1 0-1\n"
       "   0-1-1\n"},
      {identity,
       "   2 1 0\n"
       "   1-0-1\n"
       "   0-1-2\n"},
  };
  for (const auto& c : cases) {
    c.neuron.bias() = -0.0;
    c.neuron.weight(0) = -1.0;
    c.neuron.weight(1) = -1.0;
    EXPECT_EQ(written_table(c.neuron, {-1.0, 1.5, 1.0}), c.table);
  }
}

TEST(WriteTable, AnEmptySweepWritesNothing) {
  Neuron neuron(2);
  EXPECT_EQ(written_table(neuron, {2.0, 2.0, 1.0}), "");
  EXPECT_EQ(written_table(neuron, {3.0, 2.0, 0.0}), "");
}

}  // namespace
