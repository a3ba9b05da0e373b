#include "neuron/perceptron.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testutil/fakes/captured_stdout.h"
#include "testutil/fakes/identity_neuron.h"

namespace neuron_internal {

struct TrainingProbe {
  static void set_epochs(PerceptronTraining& training, std::int32_t number) {
    training.last_epoch_.number = number;
  }
  // The epochs the look-ahead for repeats has run so far.
  static std::int64_t scouted(const PerceptronTraining& training) {
    return training.search_.scouted;
  }
};

}  // namespace neuron_internal

namespace {

// Exact forms, so that a comparison tells every bit, the sign of zero too.
std::string shown(const TrainingEpoch& epoch) {
  std::ostringstream text;
  text << std::hexfloat << "epoch " << epoch.number << ": " << epoch.mistakes
       << " mistakes, weights " << epoch.weights[0] << " " << epoch.weights[1]
       << ", bias " << epoch.bias << "\n";
  return text.str();
}

std::string shown(const std::vector<TrainingEpoch>& epochs) {
  std::string text;
  for (const TrainingEpoch& epoch : epochs) {
    text += shown(epoch);
  }
  return text;
}

// The epochs that train() ends, as its callback is given them.
std::vector<TrainingEpoch> trained(PerceptronTraining& training,
                                   std::int32_t limit) {
  std::vector<TrainingEpoch> ended;
  training.train(
      limit, [&ended](const TrainingEpoch& epoch) { ended.push_back(epoch); });
  return ended;
}

// The neuron's weights and bias, shown as an epoch numbered 0.
std::string shown(Neuron& neuron) {
  return shown(
      TrainingEpoch{0, 0, {neuron.weight(0), neuron.weight(1)}, neuron.bias()});
}

// The gates over the inputs 0 and 1: 1 for true, -1 for false.
const std::vector<TrainingExample> kAnd = {
    {{0, 0}, -1}, {{0, 1}, -1}, {{1, 0}, -1}, {{1, 1}, 1}};
const std::vector<TrainingExample> kOr = {
    {{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, 1}};
const std::vector<TrainingExample> kXor = {
    {{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, -1}};

// The 0.1 steps' doubles, worked out below.
constexpr double kPoint2 = 0x1.999999999999ap-3;  // 0.2's: 2 * 0.1's, exact
constexpr double kPoint8 = 0x1.999999999999ap-1;  // 0.8's
constexpr double kPoint6 = 0x1.3333333333334p-1;  // 0.6000000000000001
constexpr double kPoint9 = 0x1.cccccccccccccp-1;  // 0.8999999999999999

// A neuron's weights and bias.
struct State {
  double weight0, weight1, bias;
};

std::unique_ptr<Neuron> neuron_with(bool identity, const State& state) {
  std::unique_ptr<Neuron> neuron = identity
                                       ? std::make_unique<IdentityNeuron>(2)
                                       : std::make_unique<Neuron>(2);
  neuron->weight(0) = state.weight0;
  neuron->weight(1) = state.weight1;
  neuron->bias() = state.bias;
  return neuron;
}

std::string shown(const State& state) {
  return shown(TrainingEpoch{0, 0, {state.weight0, state.weight1}, state.bias});
}

// A double for comparing every bit, the sign of zero too; any not-a-number
// is "nan", as its sign and payload differ by processor.
std::string exact(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  std::ostringstream text;
  text << std::hexfloat << value;
  return text.str();
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each row worked out by hand: the output from the weights and the bias,
// delta = rate * (target - output), weight i + delta * input i, bias + delta;
// refused where one of those would not be finite, the neuron then unchanged.
TEST(PerceptronTraining, OneStepMovesTheWeightsAndBiasOnlyWhenWrongAndFinite) {
  const struct {
    bool identity;  // IdentityNeuron: the output is the sum itself
    State before;
    double rate;
    TrainingExample example;
    double output;
    double delta;
    bool mistake;
    bool refused;
    State after;
  } cases[] = {
      // Right: nothing moves.
      {false, {1, 1, 0}, 1, {{1, 1}, 1}, 1, 0, false, false, {1, 1, 0}},
      // 0 is wrong for either target.
      {false, {1, 1, 0}, 1, {{0, 0}, 1}, 0, 1, true, false, {1, 1, 1}},
      {false, {1, 1, 0}, 1, {{0, 0}, -1}, 0, -1, true, false, {1, 1, -1}},
      // 1 for -1: delta -2.
      {false, {1, 1, 0}, 1, {{1, 0}, -1}, 1, -2, true, false, {-1, 1, -2}},
      // Rate 0.5: sum -1.5, delta 0.5 * 2 = 1; 1 + 1 * -1, 1 + 1 * -0.5.
      {false, {1, 1, 0}, 0.5, {{-1, -0.5}, 1}, -1, 1, true, false, {0, 0.5, 1}},
      // Sum 2 - 2 = 0, delta 0.5; 1 + 0.5 * 2, -4 + 0.5 * 0.5.
      {false,
       {1, -4, 0},
       0.5,
       {{2, 0.5}, 1},
       0,
       0.5,
       true,
       false,
       {2, -3.75, 0.5}},
      // Rate 0.1: delta = -2 * 0.1 = -kPoint2. 1 - kPoint2 in units of 2^-55:
      // 0x80000000000000 - 0x1999999999999a = 0x66666666666666, two bits too
      // many; the dropped 10 is a tie, and the odd 0x19999999999999 rounds
      // up to 0x1999999999999a: kPoint8.
      {false,
       {1, 1, 0},
       0.1,
       {{0, 1}, -1},
       1,
       -kPoint2,
       true,
       false,
       {1, kPoint8, -kPoint2}},
      // delta = kPoint2; kPoint2 * 0.1 rounds to 0x1.47ae147ae147cp-6, which
      // cancels weight 0 exactly. Fused into the addition, the product's
      // rounding error would be left: -0x1.eb851eb851eb8p-60.
      {false,
       {-0x1.47ae147ae147cp-6, 3, 0},
       0.1,
       {{0.1, 0}, 1},
       -1,
       kPoint2,
       true,
       false,
       {0, 3, kPoint2}},
      // The plain neuron's output is the sign, 1: right. The identity's is
      // the sum 0.75: wrong, delta 0.25; 1 + 0.125, 1 + 0.0625.
      {false, {1, 1, 0}, 1, {{0.5, 0.25}, 1}, 1, 0, false, false, {1, 1, 0}},
      {true,
       {1, 1, 0},
       1,
       {{0.5, 0.25}, 1},
       0.75,
       0.25,
       true,
       false,
       {1.125, 1.0625, 0.25}},
      // Output 0.2 + 0.5 = 0x1.6666666666666p-1 (0.7's); 1 - that is
      // 0x1.3333333333334p-2 exactly; times 0.1 it rounds to
      // 0x1.eb851eb851ebap-6 (0.1 - 0.1 * 0.7 would give ...bcp-6). Weight 0
      // gains delta * 0.2, weight 1 delta / 2.
      {true,
       {1, 1, 0},
       0.1,
       {{0.2, 0.5}, 1},
       0x1.6666666666666p-1,
       0x1.eb851eb851ebap-6,
       true,
       false,
       {0x1.0189374bc6a7fp+0, 0x1.03d70a3d70a3dp+0, 0x1.eb851eb851ebap-6}},
      // The sum 2^1024 overflows to an infinity, output 1, delta -2: the
      // weights 2^1023 - 2 round back to 2^1023, all finite, so taken.
      {false,
       {0x1p1023, 0x1p1023, 0},
       1,
       {{1, 1}, -1},
       1,
       -2,
       true,
       false,
       {0x1p1023, 0x1p1023, -2}},
      // Refused: -1e308 - 1e308 overflows, output -1, delta 1e308 * 2 is an
      // infinity, and so would be both weights and the bias.
      {false,
       {-1e308, -1e308, 0},
       1e308,
       {{1, 1}, 1},
       -1,
       kInfinity,
       true,
       true,
       {-1e308, -1e308, 0}},
      // Refused for weight 0 alone: -1.5 * 2^1023 + 1.5 * 2^1023 = 0, delta
      // -2^1022; weight 0 would be -2^1024, an infinity, weight 1 2^1023 and
      // the bias -2^1022.
      {false,
       {-0x1.8p1023, 0x1.8p1023, 0},
       0x1p1022,
       {{1, 1}, -1},
       0,
       -0x1p1022,
       true,
       true,
       {-0x1.8p1023, 0x1.8p1023, 0}},
      // For weight 1 alone, the same mirrored.
      {false,
       {0x1.8p1023, -0x1.8p1023, 0},
       0x1p1022,
       {{1, 1}, -1},
       0,
       -0x1p1022,
       true,
       true,
       {0x1.8p1023, -0x1.8p1023, 0}},
      // For the bias alone: 1.5 * 2^1023 - 1.5 * 2^1023 = 0, delta 2^1022;
      // weight 0 would be -2^1023, weight 1 stay 1, the bias 2^1024.
      {false,
       {-0x1.8p1023, 1, 0x1.8p1023},
       0x1p1022,
       {{1, 0}, 1},
       0,
       0x1p1022,
       true,
       true,
       {-0x1.8p1023, 1, 0x1.8p1023}},
      // The identity's sum 2^600 + 2^600 = 2^601, delta 2^600 * (1 - 2^601)
      // = -2^1201, beyond the doubles: an infinity.
      {true,
       {0x1p600, 0, 0x1p600},
       0x1p600,
       {{1, 0}, 1},
       0x1p601,
       -kInfinity,
       true,
       true,
       {0x1p600, 0, 0x1p600}},
      // 2^1023 * 2 and 2^1023 * -2 overflow: infinity minus infinity, a
      // not-a-number output, so delta is one too.
      {true,
       {0x1p1023, 0x1p1023, 0},
       1,
       {{2, -2}, 1},
       std::numeric_limits<double>::quiet_NaN(),
       std::numeric_limits<double>::quiet_NaN(),
       true,
       true,
       {0x1p1023, 0x1p1023, 0}},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    const std::unique_ptr<Neuron> neuron = neuron_with(c.identity, c.before);
    PerceptronTraining training(*neuron, {c.example}, c.rate);
    const TrainingStep step = training.step();
    EXPECT_EQ(step.example, 0U) << "row " << row;
    EXPECT_EQ(exact(step.output), exact(c.output)) << "row " << row;
    EXPECT_EQ(exact(step.delta), exact(c.delta)) << "row " << row;
    EXPECT_EQ(step.mistake, c.mistake) << "row " << row;
    EXPECT_EQ(step.refused, c.refused) << "row " << row;
    EXPECT_EQ(training.refused(), c.refused) << "row " << row;
    // One example: every step taken ends its epoch.
    EXPECT_EQ(step.ended_epoch, !c.refused) << "row " << row;
    EXPECT_EQ(training.epochs(), c.refused ? 0 : 1) << "row " << row;
    EXPECT_EQ(shown(*neuron), shown(c.after)) << "row " << row;
    EXPECT_EQ(neuron->input(0), c.example.inputs[0]) << "row " << row;
    EXPECT_EQ(neuron->input(1), c.example.inputs[1]) << "row " << row;
  }
}

// Rate 2^1023 from weights 2^1021 and 2^1021, bias 0, on (1, 1) -> 1 and
// (0, 0) -> -1. Epoch 1: (1, 1) sums to 2^1022, right; (0, 0) to 0, wrong,
// delta -2^1023, the bias -2^1023. Epoch 2: (1, 1) sums to -2^1022, wrong,
// and delta 2^1023 * 2 is an infinity: refused, and so is all that follows
// until reset().
TEST(PerceptronTraining, ARefusedStepStopsTrainingAndKeepsTheLastEpochTrue) {
  Neuron neuron(2);
  neuron.weight(0) = 0x1p1021;
  neuron.weight(1) = 0x1p1021;
  const std::vector<TrainingExample> examples = {{{1, 1}, 1}, {{0, 0}, -1}};
  PerceptronTraining training(neuron, examples, 0x1p1023);
  const std::string epoch1 =
      shown(TrainingEpoch{1, 1, {0x1p1021, 0x1p1021}, -0x1p1023});
  std::vector<TrainingEpoch> ended;
  const auto record = [&ended](const TrainingEpoch& epoch) {
    ended.push_back(epoch);
  };

  EXPECT_EQ(shown(training.train(10, record)), epoch1);
  EXPECT_EQ(shown(ended), epoch1);
  EXPECT_TRUE(training.refused());
  EXPECT_EQ(shown(training.last_epoch()), epoch1);
  EXPECT_EQ(shown(neuron), shown(State{0x1p1021, 0x1p1021, -0x1p1023}));
  EXPECT_EQ(neuron.input(0), 1.0);  // the refused step's example
  EXPECT_EQ(neuron.input(1), 1.0);
  EXPECT_EQ(training.next_example(), 0U);

  // Every call after it stops at the same refusal and changes nothing.
  for (int call = 0; call < 2; ++call) {
    const TrainingStep step = training.step();
    EXPECT_EQ(step.example, 0U) << call;
    EXPECT_EQ(step.output, -1.0) << call;
    EXPECT_EQ(step.delta, kInfinity) << call;
    EXPECT_TRUE(step.mistake && step.refused && !step.ended_epoch) << call;
    EXPECT_EQ(shown(training.finish_epoch()), epoch1) << call;
    EXPECT_EQ(shown(training.train(10, record)), epoch1) << call;
    EXPECT_EQ(shown(training.train(10)), epoch1) << call;
  }
  EXPECT_EQ(ended.size(), 1U);
  EXPECT_EQ(shown(neuron), shown(State{0x1p1021, 0x1p1021, -0x1p1023}));

  training.reset();
  EXPECT_FALSE(training.refused());
  EXPECT_EQ(shown(neuron), shown(State{0x1p1021, 0x1p1021, 0}));
  EXPECT_EQ(shown(training.finish_epoch()), epoch1);
  EXPECT_TRUE(training.step().refused);
}

TEST(PerceptronTraining, RefusesANeuronOfOtherThanTwoInputsAndABadRate) {
  const std::vector<TrainingExample> examples = {{{0, 0}, 1}};
  weight_fallback = 0.0;
  input_fallback = 0.0;
  for (const std::int32_t count : {0, 1, 3}) {
    Neuron neuron(count);
    CapturedStdout out;
    EXPECT_THROW(PerceptronTraining(neuron, examples, 1), std::invalid_argument)
        << count;
    EXPECT_EQ(out.take(), "") << count;  // no cell out of domain was asked
  }
  EXPECT_EQ(weight_fallback, 0.0);
  EXPECT_EQ(input_fallback, 0.0);

  Neuron neuron(2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double rate : {0.0, -0.0, -1.0, -kInfinity, kInfinity, nan}) {
    EXPECT_THROW(PerceptronTraining(neuron, examples, rate),
                 std::invalid_argument)
        << rate;
  }
  // The smallest double above zero is a rate: the output 0 is wrong for the
  // target 1, and delta 2^-1074 becomes the bias.
  PerceptronTraining tiny(neuron, examples, 0x1p-1074);
  EXPECT_EQ(tiny.step().delta, 0x1p-1074);
  EXPECT_EQ(neuron.bias(), 0x1p-1074);
}

// Worked out by hand, one line per step: the example, the sum and the
// output, then the weights and the bias after it ("ok" where they stay).
//
// AND, rate 1, from the new neuron's weights 1 and 1 and bias 0:
//   epoch 1: 00 0 0 -> 1 1 -1 | 01 0 0 -> 1 0 -2 | 10 -1 ok | 11 -1 -1 -> 3 2 0
//   epoch 2: 00 0 0 -> 3 2 -1 | 01 1 1 -> 3 0 -3 | 10 0 0 -> 2 0 -4
//            11 -2 -1 -> 4 2 -2
//   epoch 3: 00 ok | 01 0 0 -> 4 1 -3 | 10 1 1 -> 2 1 -5 | 11 -2 -1 -> 4 3 -3
//   epoch 4: 00 ok | 01 0 0 -> 4 2 -4 | 10 0 0 -> 3 2 -5 | 11 0 0 -> 4 3 -4
//   epoch 5: 00 ok | 01 -1 ok | 10 0 0 -> 3 3 -5 | 11 1 ok
//   epoch 6: sums -5 -2 -2 1, all right.
// OR, rate 0.5, from weights -1 and -1 and bias 0:
//   epoch 1: 00 0 0 -> -1 -1 -0.5 | 01 -1.5 -1 -> -1 0 0.5
//            10 -0.5 -1 -> 0 0 1.5 | 11 1.5 ok
//   epoch 2: 00 1.5 1 -> 0 0 0.5 | 01, 10, 11 0.5 ok
//   epoch 3: 00 0.5 1 -> 0 0 -0.5 | 01 -0.5 -1 -> 0 1 0.5 | 10 0.5 ok
//            11 1.5 ok
//   epoch 4: 00 0.5 1 -> 0 1 -0.5 | 01 0.5 ok | 10 -0.5 -1 -> 1 1 0.5
//            11 2.5 ok
//   epoch 5: 00 0.5 1 -> 1 1 -0.5 | 01, 10 0.5 ok | 11 1.5 ok
//   epoch 6: sums -0.5 0.5 0.5 1.5, all right.
// AND, rate 0.1, from 1 1 0. r = 0x1.999999999999ap-4 and 2r are the
// deltas (times 1 and 2: exact). Each sum below, exact as a count of the
// unit shown, has two bits more than a double holds; the two dropped are 10,
// a tie, which goes to the even neighbour (up or down in magnitude):
//   1 - 2r        = 0x66666666666666 * 2^-55 -> 0x1.999999999999ap-1, up
//   -r - 2r       = -0x4cccccccccccce * 2^-56 -> -0x1.3333333333334p-2, up
//   -0.3..04 - 2r = -0x40000000000002 * 2^-55 -> -0.5, down
//   0.8 - 2r      = 0x4cccccccccccce * 2^-55 -> 0x1.3333333333334p-1, up
//   -0.5 - 2r     = -0x5999999999999a * 2^-55 -> -0x1.6666666666666p-1, down
//   -0.7 - 2r     = -0x73333333333332 * 2^-55 -> -0x1.cccccccccccccp-1, down
//   epoch 1: 00 0 0 -> 1 1 -r | 01 0.9 1 -> 1 0.8 -0.3..04
//            10 0.7 1 -> 0.8 0.8 -0.5 | 11 1.1 ok
//   epoch 2: 00 ok | 01 0.3 1 -> 0.8 0.6..01 -0.7
//            10 0.1 1 -> 0.6..01 0.6..01 -0.8999999999999999 | 11 0.3 ok
//   epoch 3: sums -0.9 -0.3 -0.3 0.3, all right.
TEST(PerceptronTraining, GatesConvergeInTheEpochsWorkedOutByHand) {
  const struct {
    const char* what;
    std::vector<TrainingExample> examples;
    State start;
    double rate;
    std::vector<TrainingEpoch> epochs;
  } cases[] = {
      {"AND, rate 1",
       kAnd,
       {1, 1, 0},
       1,
       {{1, 3, {3, 2}, 0},
        {2, 4, {4, 2}, -2},
        {3, 3, {4, 3}, -3},
        {4, 3, {4, 3}, -4},
        {5, 1, {3, 3}, -5},
        {6, 0, {3, 3}, -5}}},
      {"OR, rate 0.5",
       kOr,
       {-1, -1, 0},
       0.5,
       {{1, 3, {0, 0}, 1.5},
        {2, 1, {0, 0}, 0.5},
        {3, 2, {0, 1}, 0.5},
        {4, 2, {1, 1}, 0.5},
        {5, 1, {1, 1}, -0.5},
        {6, 0, {1, 1}, -0.5}}},
      {"AND, rate 0.1",
       kAnd,
       {1, 1, 0},
       0.1,
       {{1, 3, {kPoint8, kPoint8}, -0.5},
        {2, 2, {kPoint6, kPoint6}, -kPoint9},
        {3, 0, {kPoint6, kPoint6}, -kPoint9}}},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<Neuron> neuron = neuron_with(false, c.start);
    PerceptronTraining training(*neuron, c.examples, c.rate);
    EXPECT_EQ(shown(trained(training, 100)), shown(c.epochs)) << c.what;
    EXPECT_TRUE(training.converged()) << c.what;
    const TrainingEpoch& last = c.epochs.back();
    EXPECT_EQ(shown(*neuron),
              shown(State{last.weights[0], last.weights[1], last.bias}))
        << c.what;
  }
}

// By hand, rate 1 from 1 1 0, as above:
//   epoch 1: 00 0 0 -> 1 1 -1 | 01 0 0 -> 1 2 0 | 10 1 ok | 11 3 1 -> -1 0 -2
//   epoch 2: 00 ok | 01 -2 -1 -> -1 2 0 | 10 -1 -1 -> 1 2 2 | 11 5 1 -> -1 0 0
//   epoch 3: 00 0 0 -> -1 0 -1 | 01 -1 -1 -> -1 2 1 | 10 0 0 -> 0 2 2
//            11 4 1 -> -2 0 0
//   epoch 4: 00 0 0 -> -2 0 -1 | 01 -1 -1 -> -2 2 1 | 10 -1 -1 -> 0 2 3
//            11 5 1 -> -2 0 1
// and from -2 0 1 every step is wrong again, through the same weights: each
// epoch from the 5th ends where it began.
TEST(PerceptronTraining, XorNeverConvergesWithinItsLimit) {
  Neuron neuron(2);
  PerceptronTraining training(neuron, kXor, 1);
  std::vector<TrainingEpoch> expected = {
      {1, 3, {-1, 0}, -2}, {2, 3, {-1, 0}, 0}, {3, 4, {-2, 0}, 0}};
  for (std::int32_t number = 4; number <= 100; ++number) {
    expected.push_back({number, 4, {-2, 0}, 1});
  }
  EXPECT_EQ(shown(trained(training, 100)), shown(expected));
  EXPECT_FALSE(training.converged());
  EXPECT_EQ(training.epochs(), 100);
  EXPECT_TRUE(trained(training, 100).empty());  // the limit is reached
  EXPECT_EQ(training.epochs(), 100);
}

// XOR as above for a million epochs: the epochs reach the callback in order,
// one call each, and train() returns the last; none is kept.
TEST(PerceptronTraining, AMillionEpochsReachTheCallbackOneByOne) {
  const std::string last = shown(TrainingEpoch{1000000, 4, {-2, 0}, 1});
  Neuron neuron(2);
  PerceptronTraining training(neuron, kXor, 1);
  EXPECT_EQ(shown(training.train(1000000)), last);
  EXPECT_EQ(shown(neuron), shown(State{-2, 0, 1}));
  EXPECT_EQ(neuron.input(0), 1.0);  // the last example's inputs
  EXPECT_EQ(neuron.input(1), 1.0);

  training.reset();
  std::int32_t calls = 0;
  bool in_order = true;
  EXPECT_EQ(shown(training.train(1000000,
                                 [&](const TrainingEpoch& epoch) {
                                   ++calls;
                                   // The neuron as the epoch left it.
                                   in_order =
                                       in_order && epoch.number == calls &&
                                       neuron.weight(0) == epoch.weights[0] &&
                                       neuron.bias() == epoch.bias &&
                                       neuron.input(0) == 1.0;
                                 })),
            last);
  EXPECT_EQ(calls, 1000000);
  EXPECT_TRUE(in_order);
}

// OR at rate 1 from weights 2 and -3, bias 0.5, each start value its own:
//   epoch 1: 00 0.5 1 -> 2 -3 -1.5 | 01 -4.5 -1 -> 2 -1 0.5 | 10, 11 ok
//   epoch 2: 00 0.5 1 -> 2 -1 -1.5 | 01 -2.5 -1 -> 2 1 0.5 | 10, 11 ok
//   epoch 3: 00 0.5 1 -> 2 1 -1.5 | 01 -0.5 -1 -> 2 3 0.5 | 10, 11 ok
//   epoch 4: 00 0.5 1 -> 2 3 -1.5 | 01 1.5, 10 0.5, 11 3.5 ok
//   epoch 5: sums -1.5 1.5 0.5 3.5, all right.
TEST(PerceptronTraining, LastEpochAndResetGiveEachStartValueBack) {
  const std::string start = shown(TrainingEpoch{0, 0, {2, -3}, 0.5});
  Neuron neuron(2);
  neuron.weight(0) = 2;
  neuron.weight(1) = -3;
  neuron.bias() = 0.5;
  PerceptronTraining training(neuron, kOr, 1);
  EXPECT_EQ(shown(training.last_epoch()), start);
  EXPECT_FALSE(training.converged());
  EXPECT_EQ(shown(trained(training, 100)),
            shown(std::vector<TrainingEpoch>{{1, 2, {2, -1}, 0.5},
                                             {2, 2, {2, 1}, 0.5},
                                             {3, 2, {2, 3}, 0.5},
                                             {4, 1, {2, 3}, -1.5},
                                             {5, 0, {2, 3}, -1.5}}));
  for (int again = 0; again < 2; ++again) {
    training.reset();
    EXPECT_EQ(shown(neuron), shown(State{2, -3, 0.5})) << again;
    EXPECT_EQ(shown(training.last_epoch()), start) << again;
    EXPECT_EQ(training.epochs(), 0) << again;
    training.step();  // an epoch under way is dropped too
  }
  training.reset();
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{1, 2, {2, -1}, 0.5}));
}

// IdentityNeuron on (1, 0) -> 1 at rate 0.25 from 0, 0, 0: its output is
// weight 0 + bias, and each epoch adds delta = 0.25 * (1 - output) to both,
// so epoch k ends with both at 0.5 - 2^-(k+1). Epoch 54 adds 2^-55 to
// 0.5 - 2^-54, a tie between it (odd) and 0.5 (even): 0.5. Epoch 55's output
// is then 1, no mistake. Through train() the rule must ask the derived
// activation at each step, as step() does.
TEST(PerceptronTraining, TrainingHonoursADerivedActivation) {
  IdentityNeuron neuron(2);
  neuron.weight(0) = 0;
  neuron.weight(1) = 0;
  PerceptronTraining training(neuron, {{{1, 0}, 1}}, 0.25);
  std::vector<TrainingEpoch> ended;
  EXPECT_EQ(shown(training.train(100,
                                 [&ended](const TrainingEpoch& epoch) {
                                   ended.push_back(epoch);
                                 })),
            shown(TrainingEpoch{55, 0, {0.5, 0}, 0.5}));
  ASSERT_EQ(ended.size(), 55U);
  EXPECT_EQ(shown(ended[0]), shown(TrainingEpoch{1, 1, {0.25, 0}, 0.25}));
  EXPECT_EQ(shown(ended[1]), shown(TrainingEpoch{2, 1, {0.375, 0}, 0.375}));
  EXPECT_EQ(shown(ended[52]),
            shown(TrainingEpoch{53, 1, {0.5 - 0x1p-54, 0}, 0.5 - 0x1p-54}));
  EXPECT_EQ(shown(ended[53]), shown(TrainingEpoch{54, 1, {0.5, 0}, 0.5}));
  EXPECT_EQ(shown(neuron), shown(State{0.5, 0, 0.5}));

  training.reset();
  training.step();
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{2, 1, {0.375, 0}, 0.375}));
}

// Neuron's threshold in a derived class: every cell through output(), not the
// plain neuron's fast path, so the two paths can be compared.
class SignNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override {
    return Neuron::activation(net);
  }
};

// Each call of the training on a plain neuron leaves what the same call on
// a derived one with the same threshold leaves, through output().
TEST(PerceptronTraining, ThePlainNeuronsFastPathMatchesTheDerivedPath) {
  const struct {
    const char* what;
    std::vector<TrainingExample> examples;
    State start;
    double rate;
  } cases[] = {
      {"AND, rate 0.1", kAnd, {1, 1, 0}, 0.1},
      {"XOR, rate 0.3", kXor, {0.7, -0.2, 0.1}, 0.3},
      {"OR, rate 1e-3", kOr, {-1, 0.5, 2}, 1e-3},
      // 1e308 * 10 and -1e308 * 10 overflow: each sum is not a number, its
      // output -1, right for the first example and wrong for the second.
      {"sums not a number",
       {{{10, 10}, -1}, {{10, 10}, 1}},
       {1e308, -1e308, 0},
       1},
      // Sums of exactly zero, the output 0 wrong for either target.
      {"zero sums", {{{1, -1}, 1}, {{-1, 1}, -1}}, {0.5, 0.5, 0}, 0.25},
  };
  for (const auto& c : cases) {
    Neuron plain(2);
    SignNeuron derived(2);
    std::string shown_by[2];
    Neuron* const neurons[2] = {&plain, &derived};
    for (int n = 0; n < 2; ++n) {
      Neuron& neuron = *neurons[n];
      neuron.weight(0) = c.start.weight0;
      neuron.weight(1) = c.start.weight1;
      neuron.bias() = c.start.bias;
      PerceptronTraining training(neuron, c.examples, c.rate);
      std::string& text = shown_by[n];
      const auto take_step = [&] {
        const TrainingStep step = training.step();
        std::ostringstream line;
        line << std::hexfloat << step.example << " " << step.output << " "
             << step.delta << " " << step.mistake << step.ended_epoch << "\n";
        text += line.str() + shown(neuron);
      };
      take_step();
      take_step();
      text += shown(training.finish_epoch()) + shown(neuron);
      take_step();
      text += shown(trained(training, 5)) + shown(neuron);
      text += shown(training.train(4000)) + shown(neuron);
      std::ostringstream inputs;
      inputs << std::hexfloat << neuron.input(0) << " " << neuron.input(1);
      text += inputs.str();
    }
    EXPECT_EQ(shown_by[0], shown_by[1]) << c.what;
  }
}

// Epochs worked out by hand, as above (rate 1, from 1 1 0), each stopped at
// the first epoch whose end repeats an earlier epoch's end:
// - XOR: epochs 4 and 5 end at -2 0 1 (see above): 5 repeats 4.
// - (1, 0) -> -1, (0, 0) -> 1, (2, 0) -> 1 (weight 1 stays 1):
//   epoch 1: 10 1 1 -> -1 1 -2 | 00 -2 -1 -> -1 1 0 | 20 -2 -1 -> 3 1 2
//   epoch 2: 10 5 1 -> 1 1 0 | 00 0 0 -> 1 1 1 | 20 3 ok
//   epoch 3: 10 2 1 -> -1 1 -1 | 00 -1 -1 -> -1 1 1 | 20 -1 -1 -> 3 1 3
//   epoch 4: 10 6 1 -> 1 1 1 | 00 1 ok | 20 3 ok: 4 repeats 2.
// - (2, -1) -> 1, (0, 1) -> -1, (-1, 2) -> 1:
//   epoch 1: 2-1 1 ok | 01 1 1 -> 1 -1 -2 | -12 -5 -1 -> -1 3 0
//   epoch 2: 2-1 -5 -1 -> 3 1 2 | 01 3 1 -> 3 -1 0 | -12 -5 -1 -> 1 3 2
//   epoch 3: 2-1 1 ok | 01 5 1 -> 1 1 0 | -12 1 ok
//   Epoch 3 ends where training started, which is no ended epoch; epoch 4
//   is epoch 1 again: 4 repeats 1.
// - AND converges (see above): epoch 6 ends as epoch 5 did, learning done.
TEST(PerceptronTraining, WatchedTrainingStopsAtTheFirstRepeatedEpoch) {
  const struct {
    const char* what;
    std::vector<TrainingExample> examples;
    std::vector<TrainingEpoch> epochs;
    std::int32_t repeated;
  } cases[] = {
      {"XOR",
       kXor,
       {{1, 3, {-1, 0}, -2},
        {2, 3, {-1, 0}, 0},
        {3, 4, {-2, 0}, 0},
        {4, 4, {-2, 0}, 1},
        {5, 4, {-2, 0}, 1}},
       4},
      {"two apart",
       {{{1, 0}, -1}, {{0, 0}, 1}, {{2, 0}, 1}},
       {{1, 3, {3, 1}, 2},
        {2, 2, {1, 1}, 1},
        {3, 3, {3, 1}, 3},
        {4, 1, {1, 1}, 1}},
       2},
      {"three apart, through the start",
       {{{2, -1}, 1}, {{0, 1}, -1}, {{-1, 2}, 1}},
       {{1, 2, {-1, 3}, 0},
        {2, 3, {1, 3}, 2},
        {3, 1, {1, 1}, 0},
        {4, 2, {-1, 3}, 0}},
       1},
      {"AND, learned",
       kAnd,
       {{1, 3, {3, 2}, 0},
        {2, 4, {4, 2}, -2},
        {3, 3, {4, 3}, -3},
        {4, 3, {4, 3}, -4},
        {5, 1, {3, 3}, -5},
        {6, 0, {3, 3}, -5}},
       0},
  };
  for (const auto& c : cases) {
    Neuron neuron(2);
    PerceptronTraining training(neuron, c.examples, 1);
    training.watch_for_repeats();
    EXPECT_EQ(training.repeated_epoch(), 0) << c.what;
    EXPECT_EQ(shown(trained(training, 1000)), shown(c.epochs)) << c.what;
    EXPECT_EQ(training.repeated_epoch(), c.repeated) << c.what;
    EXPECT_EQ(training.converged(), c.repeated == 0) << c.what;
    const TrainingEpoch& last = c.epochs.back();
    EXPECT_EQ(shown(neuron),
              shown(State{last.weights[0], last.weights[1], last.bias}))
        << c.what;
    EXPECT_EQ(neuron.input(0), c.examples.back().inputs[0]) << c.what;
    EXPECT_EQ(neuron.input(1), c.examples.back().inputs[1]) << c.what;
    EXPECT_TRUE(trained(training, 1000).empty()) << c.what;  // stays stopped

    // Step by step, the same epoch is the first repeat, and only that one.
    training.reset();
    std::vector<std::int32_t> repeats;
    for (std::size_t i = 0; i < (c.epochs.size() + 1) * c.examples.size();
         ++i) {
      if (training.step().ended_epoch) {
        repeats.push_back(training.repeated_epoch());
      }
    }
    std::vector<std::int32_t> expected(c.epochs.size() + 1, 0);
    expected[c.epochs.size() - 1] = c.repeated;
    EXPECT_EQ(repeats, expected) << c.what;
  }
}

// XOR as above: watching from an epoch of a training under way tells the
// same first repeat; once past it, there is no first repeat to stop at.
TEST(PerceptronTraining, RepeatsWatchedFromAnyEpochNameTheFirstOnly) {
  for (const std::int32_t before : {0, 2, 4, 5, 6}) {
    Neuron neuron(2);
    PerceptronTraining training(neuron, kXor, 1);
    training.train(before);
    training.watch_for_repeats();
    EXPECT_EQ(training.repeated_epoch(), before == 5 ? 4 : 0) << before;
    EXPECT_EQ(training.train(100).number, before <= 5 ? 5 : 100) << before;
    EXPECT_EQ(shown(neuron), shown(State{-2, 0, 1})) << before;
    training.reset();
    EXPECT_EQ(training.repeated_epoch(), 0) << before;
    EXPECT_EQ(training.train(100).number, 5) << before;  // still watched
    EXPECT_EQ(training.repeated_epoch(), 4) << before;
  }
}

// A threshold half a unit up: output 1 above 0.5, 0 at it, -1 below.
class RaisedThresholdNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override {
    return Neuron::activation(net - 0.5);
  }
};

// The first repeat as a training that keeps every epoch's end finds it.
std::int32_t first_repeat_kept(PerceptronTraining& training,
                               std::int32_t limit) {
  std::vector<TrainingEpoch> ends;
  while (training.epochs() < limit) {
    const TrainingEpoch epoch = training.finish_epoch();
    if (epoch.mistakes == 0) {
      return 0;
    }
    for (const TrainingEpoch& earlier : ends) {
      if (shown(State{earlier.weights[0], earlier.weights[1], earlier.bias}) ==
          shown(State{epoch.weights[0], epoch.weights[1], epoch.bias})) {
        return earlier.number;
      }
    }
    ends.push_back(epoch);
  }
  return 0;
}

// Examples drawn at random (inputs -2 to 2, rates 1 and 0.5), on the plain
// neuron and on one whose activation differs, which the look-ahead must
// take through the neuron: the watched training stops where a training that
// keeps every end finds the first repeat, and its look-ahead leaves the
// neuron as it was.
TEST(PerceptronTraining, RepeatsFoundAsByKeepingEveryEpochsEnd) {
  std::mt19937 random(20261231);
  const auto draw = [&random](int values) {
    return static_cast<double>(static_cast<int>(random() % values)) - 2;
  };
  int repeats_found = 0;
  std::int32_t longest_cycle = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<TrainingExample> examples(1 + random() % 4);
    for (TrainingExample& example : examples) {
      example = {{draw(5), draw(5)}, random() % 2 == 0 ? 1.0 : -1.0};
    }
    const double rate = round % 2 == 0 ? 1.0 : 0.5;
    const State start = {draw(5), draw(5), draw(5)};
    for (const bool raised : {false, true}) {
      std::unique_ptr<Neuron> neuron =
          raised ? std::make_unique<RaisedThresholdNeuron>(2)
                 : std::make_unique<Neuron>(2);
      neuron->weight(0) = start.weight0;
      neuron->weight(1) = start.weight1;
      neuron->bias() = start.bias;
      PerceptronTraining kept(*neuron, examples, rate);
      const std::int32_t expected = first_repeat_kept(kept, 200);
      kept.reset();
      neuron->input(0) = 7;
      neuron->input(1) = 8;
      PerceptronTraining watched(*neuron, examples, rate);
      watched.watch_for_repeats();
      EXPECT_EQ(shown(*neuron), shown(start)) << round << raised;
      EXPECT_EQ(neuron->input(0), 7) << round << raised;
      EXPECT_EQ(neuron->input(1), 8) << round << raised;
      const TrainingEpoch last = watched.train(200);
      EXPECT_EQ(watched.repeated_epoch(), expected) << round << raised;
      if (expected != 0) {
        ++repeats_found;
        longest_cycle = std::max(longest_cycle, last.number - expected);
        EXPECT_GT(last.number, expected) << round << raised;
      }
    }
  }
  // The draws give repeats, and cycles of many epochs among them.
  EXPECT_GE(repeats_found, 40);
  EXPECT_GE(longest_cycle, 8);
}

// Ends that differ only in a zero's sign are not the same: from -0, -2, -1
// at rate 1, epoch 1 ends at -0 2 1 (-0 plus 2 times -0), epoch 2 at 0 2 1
// (-0 plus -2 times -0 is 0), and epoch 3 is the first repeat.
TEST(PerceptronTraining, EndsThatDifferInAZerosSignAreNoRepeat) {
  const std::vector<TrainingExample> examples = {
      {{-0.0, 2}, -1}, {{-1, -1}, 1}, {{-0.0, 2}, 1}};
  Neuron neuron(2);
  neuron.weight(0) = -0.0;
  neuron.weight(1) = -2;
  neuron.bias() = -1;
  PerceptronTraining training(neuron, examples, 1);
  training.watch_for_repeats();
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{1, 1, {-0.0, 2}, 1}));
  EXPECT_EQ(shown(training.train(100)), shown(TrainingEpoch{3, 2, {0, 2}, 1}));
  EXPECT_EQ(training.repeated_epoch(), 2);
}

// Watched, the look-ahead runs a few epochs for each epoch that ends, so no
// call waits for it to catch up many: AND at rate 2^-40 from 1, 1, 0 makes
// mistakes for over a million epochs and repeats none, so the search runs
// all along.
TEST(PerceptronTraining, TheLookAheadRunsAFewEpochsForEachThatEnds) {
  Neuron neuron(2);
  neuron.weight(0) = 1;
  neuron.weight(1) = 1;
  PerceptronTraining training(neuron, kAnd, std::ldexp(1.0, -40));
  training.watch_for_repeats();
  std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
  std::int64_t most = 0;
  for (int epoch = 0; epoch < 5000; ++epoch) {
    const std::int64_t before =
        neuron_internal::TrainingProbe::scouted(training);
    training.finish_epoch();
    const std::int64_t ran =
        neuron_internal::TrainingProbe::scouted(training) - before;
    fewest = std::min(fewest, ran);
    most = std::max(most, ran);
  }
  EXPECT_EQ(training.repeated_epoch(), 0);
  EXPECT_GE(fewest, 1);
  EXPECT_LE(most, 8);
}

// XOR from its 5th epoch ends every epoch at -2 0 1 with 4 mistakes (see
// above), so the epochs near the largest number are known.
TEST(PerceptronTraining, TheLastEpochIsNumbered2147483647AndNoneBeginsAfter) {
  constexpr std::int32_t kLargest = 2147483647;
  const std::string largest = shown(TrainingEpoch{kLargest, 4, {-2, 0}, 1});
  Neuron neuron(2);
  PerceptronTraining training(neuron, kXor, 1);
  training.train(5);
  neuron_internal::TrainingProbe::set_epochs(training, kLargest - 2);
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{kLargest - 1, 4, {-2, 0}, 1}));
  training.step();  // the largest epoch under way is finished first
  EXPECT_EQ(shown(training.train(kLargest)), largest);
  EXPECT_EQ(shown(training.train(kLargest)), largest);  // its limit

  EXPECT_THROW(training.step(), std::overflow_error);
  EXPECT_THROW(training.finish_epoch(), std::overflow_error);
  EXPECT_FALSE(training.epoch_under_way());
  EXPECT_EQ(shown(training.last_epoch()), largest);
  EXPECT_EQ(shown(neuron), shown(State{-2, 0, 1}));

  training.watch_for_repeats();  // the look-ahead counts past it
  EXPECT_EQ(training.repeated_epoch(), 0);
  training.reset();
  EXPECT_EQ(training.train(100).number, 5);
  EXPECT_EQ(training.repeated_epoch(), 4);
}

// A derived neuron whose activation throws at its `fail_at`-th call.
class FailingNeuron : public Neuron {
 public:
  FailingNeuron(std::int32_t count, int fail_at)
      : Neuron(count), calls_left_(fail_at) {}
  double activation(double net) const override {
    if (--calls_left_ == 0) {
      throw std::runtime_error("activation failed");
    }
    return Neuron::activation(net);
  }

 private:
  mutable int calls_left_;
};

// The training that an activation's exception interrupts is where the steps
// before it left it, and goes on from there as if nothing had happened:
// XOR's 7th step is epoch 2's third.
TEST(PerceptronTraining, AnActivationThatThrowsLeavesTheStepsBeforeIt) {
  Neuron plain(2);
  PerceptronTraining expected(plain, kXor, 1);
  for (int step = 0; step < 6; ++step) {
    expected.step();
  }
  const std::string after_six = shown(plain);
  const std::string epoch2 = shown(expected.finish_epoch());
  for (const int call : {0, 1, 2}) {  // finish_epoch(), train(), step()
    FailingNeuron neuron(2, 7);
    PerceptronTraining training(neuron, kXor, 1);
    if (call == 0) {
      training.finish_epoch();
      EXPECT_THROW(training.finish_epoch(), std::runtime_error);
    } else if (call == 1) {
      EXPECT_THROW(training.train(100), std::runtime_error);
    } else {
      for (int step = 0; step < 6; ++step) {
        training.step();
      }
      EXPECT_THROW(training.step(), std::runtime_error);
    }
    EXPECT_EQ(training.epochs(), 1) << call;
    EXPECT_EQ(training.next_example(), 2U) << call;
    EXPECT_EQ(shown(neuron), after_six) << call;
    EXPECT_EQ(shown(training.finish_epoch()), epoch2) << call;
  }
}

// AND at rate 1 as worked out above, driven as a page would: a step at a
// time, the rest of an epoch, a few epochs, then to the end, and back.
TEST(PerceptronTraining, StepsEpochsAndTrainingKeepTheirPlaceBetweenCalls) {
  Neuron neuron(2);
  PerceptronTraining training(neuron, kAnd, 1);
  EXPECT_FALSE(training.epoch_under_way());

  const TrainingStep first = training.step();
  EXPECT_EQ(first.example, 0U);
  EXPECT_EQ(first.output, 0.0);
  EXPECT_TRUE(first.mistake);
  EXPECT_FALSE(first.ended_epoch);
  EXPECT_TRUE(training.epoch_under_way());  // from its first step
  EXPECT_EQ(training.step().example, 1U);
  EXPECT_TRUE(training.epoch_under_way());
  EXPECT_EQ(training.next_example(), 2U);
  EXPECT_EQ(training.epochs(), 0);

  // The two mistakes already made count in the epoch they began.
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{1, 3, {3, 2}, 0}));
  EXPECT_FALSE(training.epoch_under_way());
  EXPECT_EQ(training.next_example(), 0U);
  // Epoch 2 under way is finished first, its first mistake counted in it.
  EXPECT_TRUE(training.step().mistake);
  EXPECT_EQ(shown(trained(training, 3)),
            shown(std::vector<TrainingEpoch>{{2, 4, {4, 2}, -2},
                                             {3, 3, {4, 3}, -3}}));
  EXPECT_EQ(training.epochs(), 3);
  EXPECT_FALSE(training.converged());

  // So is epoch 4, and it counts towards the limit.
  EXPECT_FALSE(training.step().mistake);
  EXPECT_EQ(shown(trained(training, 4)),
            shown(std::vector<TrainingEpoch>{{4, 3, {4, 3}, -4}}));
  EXPECT_EQ(shown(trained(training, 100)),
            shown(std::vector<TrainingEpoch>{{5, 1, {3, 3}, -5},
                                             {6, 0, {3, 3}, -5}}));
  EXPECT_TRUE(training.converged());
  EXPECT_TRUE(trained(training, 100).empty());  // learned: nothing more to do

  // Steps after that are right and change nothing; the last ends epoch 7.
  for (std::size_t i = 0; i < 3; ++i) {
    const TrainingStep step = training.step();
    EXPECT_FALSE(step.mistake || step.ended_epoch) << i;
  }
  EXPECT_TRUE(training.step().ended_epoch);
  EXPECT_EQ(shown(training.last_epoch()),
            shown(TrainingEpoch{7, 0, {3, 3}, -5}));

  training.reset();
  EXPECT_EQ(shown(neuron), shown(State{1, 1, 0}));
  EXPECT_EQ(shown(training.last_epoch()),
            shown(TrainingEpoch{0, 0, {1, 1}, 0}));
  EXPECT_EQ(training.epochs(), 0);
  EXPECT_FALSE(training.converged());
  training.step();
  training.reset();
  EXPECT_FALSE(training.epoch_under_way());
  EXPECT_EQ(shown(training.finish_epoch()),
            shown(TrainingEpoch{1, 3, {3, 2}, 0}));
}

TEST(PerceptronTraining, RefusesNoExamplesAndTargetsOtherThanOneAndMinusOne) {
  Neuron neuron(2);
  EXPECT_THROW(PerceptronTraining(neuron, {}, 1), std::invalid_argument);
  for (const double target :
       {0.0, -0.5, 2.0, std::numeric_limits<double>::quiet_NaN()}) {
    const std::vector<TrainingExample> examples = {{{0, 0}, 1},
                                                   {{1, 1}, target}};
    EXPECT_THROW(PerceptronTraining(neuron, examples, 1), std::invalid_argument)
        << target;
  }
  EXPECT_EQ(shown(neuron), shown(State{1, 1, 0}));
}

}  // namespace
