#include "driver/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testutil/fakes/bounded_output.h"
#include "testutil/fakes/identity_neuron.h"
#include "testutil/reference/edge_doubles.h"
#include "testutil/reference/plain_table.h"
#include "testutil/reference/sweep_walk.h"
#include "testutil/reference/table_paths.h"
#include "testutil/runner/failure_text.h"

namespace {

Bytes plain_table(Neuron& neuron, const SweepRange& range) {
  BoundedOutput out;
  write_plain_table(neuron, range, out.stream());
  return out.received();
}

Bytes written_table(Neuron& neuron, const SweepRange& range) {
  BoundedOutput out;
  write_table(neuron, range, out.stream());
  return out.received();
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
      const Bytes written = written_table(*neuron, c.range);
      EXPECT_EQ(written, plain_table(*neuron, c.range)) << c.name;
      EXPECT_FALSE(written.text.empty()) << c.name;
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

// The identity activation, counting its calls: past `budget` it throws, so a
// table that goes on computing after its output failed ends its test at once.
class BudgetedIdentity : public IdentityNeuron {
 public:
  BudgetedIdentity(int input_count, std::size_t budget)
      : IdentityNeuron(input_count), budget_(budget) {}
  double activation(double net) const override {
    if (++calls_ > budget_) {
      throw std::runtime_error("the table went on past its failed output");
    }
    return IdentityNeuron::activation(net);
  }

 private:
  std::size_t budget_;
  mutable std::size_t calls_ = 0;
};

// Once the output fails the table stops at the end of that row, so the rows
// after it are never computed and input 0 keeps the failing row's value. A
// longer row stops at the end of its block of columns: a row of 2^53 cells
// into a failed output once took months before it ended. The inputs left pin
// the mechanism; a user sees the run end soon after the disk fills.
TEST(WriteTable, StopsWhereTheOutputFails) {
  constexpr double kTwoTo53 = 9007199254740992.0;
  const struct {
    SweepRange range;
    std::size_t capacity;  // bytes the device takes
    double row;            // input 0 left by the row that failed
    double column;         // input 1 left by where it stopped
  } cases[] = {
      // Rows of 2 + 2 * 1000 + 1 bytes: the third, of value 2, passes 5000.
      {{0.0, 1000.0, 1.0}, 5000, 2.0, 999.0},
      // The first block of the first row: columns 0 to 65535. A row that
      // went on would end here at 1048575, and below only after months.
      {{0.0, 1048576.0, 1.0}, 5000, 0.0, 65535.0},
      {{0.0, kTwoTo53, 1.0}, 5000, 0.0, 65535.0},
      // The first block's 2 + 2 * 65536 bytes pass, the second block fails.
      {{0.0, kTwoTo53, 1.0}, 200000, 0.0, 131071.0},
  };
  for (const auto& c : cases) {
    if (HasFailure()) {
      break;  // a row that does not stop would run the next cases for months
    }
    Neuron threshold(2);
    BudgetedIdentity identity(2, 4 * kMaxHeldColumns);
    for (Neuron* neuron : {&threshold, static_cast<Neuron*>(&identity)}) {
      neuron->weight(0) = 0.0;
      neuron->weight(1) = 0.0;
      neuron->bias() = 0.0;
      BoundedSink device(c.capacity);
      std::ostream out(&device);
      write_table(*neuron, c.range, out);
      EXPECT_EQ(neuron->input(0), c.row) << c.capacity;
      EXPECT_EQ(neuron->input(1), c.column) << c.capacity;
      EXPECT_EQ(device.received().size(), c.capacity) << c.capacity;
      EXPECT_EQ(device.received().substr(0, 8), "   0 0 0") << c.capacity;
      EXPECT_TRUE(out.bad()) << c.capacity;
    }
  }
}

TEST(WriteTable, AnEmptySweepWritesNothing) {
  Neuron neuron(2);
  EXPECT_EQ(written_table(neuron, {2.0, 2.0, 1.0}), "");
  EXPECT_EQ(written_table(neuron, {3.0, 2.0, 0.0}), "");
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// Whole rows held, and rows taken in blocks of a few columns. The block size
// and the writes pin the mechanism: a user sees the same bytes arrive in the
// same pieces, and a library user the same inputs left in the neuron.
constexpr std::size_t kHeldColumns[] = {kMaxHeldColumns, 1, 2, 3, 7};

TEST(WriteTable, PlainNeuronMatchesThePerCellPathOnCraftedGrids) {
  const struct {
    const char* name;
    Answers answers;
  } cases[] = {
      {"worked example", {{-1.0, 1.5, 0.5}, 1.0, 1.0, 0.0}},
      {"diagonal of zeros", {{0.0, 1.0, 0.1}, 1.0, -1.0, 0.0}},
      {"both weights negative", {{-2.0, 2.5, 0.5}, -1.0, -1.0, 0.5}},
      {"second weight +0", {{-2.0, 2.5, 0.5}, 1.0, 0.0, 0.0}},
      {"second weight -0", {{-2.0, 2.5, 0.5}, 1.0, -0.0, 0.0}},
      {"both weights -0, bias -0", {{-2.0, 2.5, 0.5}, -0.0, -0.0, -0.0}},
      {"-0 sums from a -0 minimum", {{-0.0, 3.0, 1.0}, -1.0, -1.0, -0.0}},
      {"subnormal weights", {{-3.0, 3.5, 1.0}, kTiny, -kTiny, 0.0}},
      {"products that underflow",
       {{-1e-300, 1e-300, 2.5e-301}, 1e-300, 1e-300, 0.0}},
      {"subnormal bias", {{-2.0, 2.5, 0.5}, 0.0, kTiny, -kTiny}},
      {"sums overflow to infinities", {{-2.0, 2.5, 1.0}, 1e308, 1e308, 0.0}},
      {"infinity minus infinity", {{-2.0, 2.5, 1.0}, kMax, -kMax, 0.0}},
      {"row infinite, columns finite", {{-2.0, 2.5, 1.0}, kMax, 1.0, 0.0}},
      {"huge bias", {{-3.0, 3.0, 1.5}, 1e300, -1e307, 1e306}},
      {"bias that swamps the products", {{-1.0, 1.0, 0.25}, 1.0, 1.0, 1e17}},
      {"bias lost beside the products", {{1e16, 1.1e16, 2e14}, 1.0, -1.0, 1.0}},
      {"tiny bias against exact zeros", {{-1.0, 1.5, 0.5}, 1.0, -1.0, 1e-320}},
      {"fractions", {{-1.0, 1.0, 0.25}, 0.3, 0.7, -0.1}},
      {"one value", {{5.0, 6.0, 3.0}, 1.0, 1.0, -5.0}},
      {"empty sweep", {{2.0, 2.0, 1.0}, 1.0, 1.0, 0.0}},
      // Values the console never reads, which a caller may still set.
      {"infinite second weight", {{-2.0, 2.5, 1.0}, 1.0, kInfinity, 0.0}},
      {"infinite second weight, infinite bias",
       {{-2.0, 2.5, 1.0}, 1.0, kInfinity, kInfinity}},
      {"negative infinite second weight",
       {{-2.0, 2.5, 1.0}, 0.0, -kInfinity, -kInfinity}},
      {"infinite first weight", {{-2.0, 2.5, 1.0}, kInfinity, 1.0, 0.0}},
      {"bias minus infinity", {{-2.0, 2.5, 1.0}, 1e308, 1e308, -kInfinity}},
      {"second weight nan", {{-2.0, 2.5, 1.0}, 1.0, kNan, 0.0}},
      {"second weight -nan", {{-2.0, 2.5, 1.0}, 1.0, -kNan, 0.0}},
      {"bias nan", {{-2.0, 2.5, 1.0}, 1.0, 1.0, kNan}},
  };
  for (const auto& c : cases) {
    for (const std::size_t held : kHeldColumns) {
      EXPECT_EQ(table_paths_difference(c.answers, held), "")
          << c.name << ", " << held << " columns held";
    }
  }
}

// A row wider than the columns held keeps every second, fourth, ... column
// and walks from the kept one before a cell it looks at: the cells, the
// bytes and the input left must still be the plain loop's, whose sweep adds
// the increment once per column. Rows of 10 to 300 columns, held 2 to 64 at
// a time, keep columns 2 to 256 apart.
TEST(WriteTable, RowsWiderThanTheColumnsHeldMatchThePlainTable) {
  const struct {
    const char* name;
    Answers answers;
  } cases[] = {
      // 0.1 * k is not the k-th sum: rounding accumulates along the row.
      {"accumulated steps, diagonal", {{0.0, 10.0, 0.1}, 1.0, -1.0, 0.0}},
      {"accumulated steps, rising", {{-3.0, 3.0, 0.07}, 0.5, 1.0, 0.001}},
      {"whole numbers, falling", {{-150.0, 150.0, 1.0}, 1.0, -2.0, 0.5}},
      {"one zero per row", {{0.0, 200.0, 1.0}, 0.0, 1.0, -101.0}},
      {"all cells zero", {{0.0, 40.0, 1.0}, 0.0, 0.0, 0.0}},
      {"second weight -0", {{-20.0, 20.0, 1.0}, 1.0, -0.0, 0.0}},
      {"bias lost beside the products",
       {{1e16, 1.02e16, 2e13}, 1.0, -1.0, 1.0}},
      {"infinite sums at both ends", {{-40.0, 40.0, 1.0}, 1e307, 1e307, 0.0}},
  };
  for (const auto& c : cases) {
    Neuron plain(2);
    plain.weight(0) = c.answers.weight0;
    plain.weight(1) = c.answers.weight1;
    plain.bias() = c.answers.bias;
    BoundedOutput expected;
    write_plain_table(plain, c.answers.range, expected.stream());
    for (const std::size_t held : {2, 3, 5, 8, 64}) {
      Neuron written(2);
      written.weight(0) = c.answers.weight0;
      written.weight(1) = c.answers.weight1;
      written.bias() = c.answers.bias;
      BoundedOutput out;
      write_table_in_blocks(written, c.answers.range, out.stream(), held);
      EXPECT_EQ(out.received(), expected.received())
          << c.name << ", " << held << " columns held";
      EXPECT_EQ(shown(written.input(1)), shown(plain.input(1)))
          << c.name << ", " << held << " columns held";
    }
  }
}

// A double drawn so that specials, tiny and huge magnitudes, small
// integers and arbitrary bit patterns all come up often.
double random_value(std::mt19937_64& random) {
  switch (random() % 6) {
    case 0:
      return kEdgeDoubles[random() % kEdgeDoubleCount];
    case 1:
      return static_cast<double>(static_cast<int>(random() % 9) - 4);
    case 2:
      return std::uniform_real_distribution<double>(-2.0, 2.0)(random);
    case 3: {
      const int exponent = static_cast<int>(random() % 2098) - 1074;
      const double mantissa =
          std::uniform_real_distribution<double>(1.0, 2.0)(random);
      return std::ldexp(random() % 2 == 0 ? mantissa : -mantissa, exponent);
    }
    default: {
      const std::uint64_t bits = random();
      double value = 0.0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

// The answers of a grid of at most 40 x 40 cells; often with a bias that
// cancels the weighted inputs at one grid point exactly, so that zeros turn
// up.
Answers random_answers(std::mt19937_64& random) {
  for (;;) {
    Answers answers;
    answers.range.minimum = random_value(random);
    answers.range.increment = std::abs(random_value(random));
    if (random() % 2 == 0) {
      answers.range.increment = std::abs(answers.range.minimum) /
                                static_cast<double>(1 + random() % 8);
    }
    answers.range.maximum =
        answers.range.minimum +
        answers.range.increment * static_cast<double>(random() % 41);
    answers.weight0 = random_value(random);
    answers.weight1 = random_value(random);
    if (random() % 4 == 0) {
      answers.weight1 = -answers.weight0;
    }
    answers.bias = random_value(random);
    const SweepWalk walk = walk_sweep(answers.range, 40);
    const std::vector<double>& values = walk.values;
    if (!walk.finished || walk.stalled || values.empty()) {
      continue;
    }
    if (random() % 2 == 0) {
      const double row = values[random() % values.size()];
      const double column = values[random() % values.size()];
      answers.bias = -(answers.weight1 * column + answers.weight0 * row);
    }
    return answers;
  }
}

TEST(WriteTable, PlainNeuronMatchesThePerCellPathOnRandomGrids) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    const Answers answers = random_answers(random);
    for (const std::size_t held : {kMaxHeldColumns, std::size_t{3}}) {
      ASSERT_EQ(table_paths_difference(answers, held), "")
          << "grid " << i << ", " << held << " columns held";
    }
  }
}

// Flips the sign of the neuron's second weight at every flush, that is at
// the end of every row.
class WeightFlipper : public std::stringbuf {
 public:
  explicit WeightFlipper(Neuron& neuron) : neuron_(neuron) {}

 protected:
  int sync() override {
    neuron_.weight(1) = -neuron_.weight(1);
    return 0;
  }

 private:
  Neuron& neuron_;
};

// Tells the two paths apart: the runs take the weights when the table
// starts, cell by cell every output() reads them anew. A user sees it only
// through a derived neuron whose activation changes the weights.
TEST(WriteTable, OnlyAPlainNeuronIsWrittenAsRuns) {
  Neuron plain(2);
  SameThreshold per_cell(2);
  const struct {
    Neuron& neuron;
    const char* table;
  } cases[] = {
      {plain,
       "  -1 1 1\n"
       "  -1 1 1\n"
       "  -1 1 1\n"},
      {per_cell,
       "  -1 1 1\n"
       "  -1-1-1\n"
       "  -1 1 1\n"},
  };
  for (const auto& c : cases) {
    c.neuron.weight(0) = 0.0;
    c.neuron.weight(1) = 1.0;
    c.neuron.bias() = -0.5;
    WeightFlipper flipper(c.neuron);
    std::ostream out(&flipper);
    write_table(c.neuron, {0.0, 3.0, 1.0}, out);
    EXPECT_EQ(flipper.str(), c.table);
  }
}

}  // namespace
