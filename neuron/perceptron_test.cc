#include "neuron/perceptron.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testutil/fakes/identity_neuron.h"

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

// Each row worked out by hand: the output from the weights and the bias,
// delta = rate * (target - output), weight i + delta * input i, bias + delta.
TEST(PerceptronTraining, OneStepMovesTheWeightsAndBiasOnlyWhenWrong) {
  const struct {
    bool identity;  // IdentityNeuron: the output is the sum itself
    State before;
    double rate;
    TrainingExample example;
    double output;
    bool mistake;
    State after;
  } cases[] = {
      // Right: nothing moves.
      {false, {1, 1, 0}, 1, {{1, 1}, 1}, 1, false, {1, 1, 0}},
      // 0 is wrong for either target.
      {false, {1, 1, 0}, 1, {{0, 0}, 1}, 0, true, {1, 1, 1}},
      {false, {1, 1, 0}, 1, {{0, 0}, -1}, 0, true, {1, 1, -1}},
      // 1 for -1: delta -2.
      {false, {1, 1, 0}, 1, {{1, 0}, -1}, 1, true, {-1, 1, -2}},
      // Rate 0.5: sum -1.5, delta 0.5 * 2 = 1; 1 + 1 * -1, 1 + 1 * -0.5.
      {false, {1, 1, 0}, 0.5, {{-1, -0.5}, 1}, -1, true, {0, 0.5, 1}},
      // Sum 2 - 2 = 0, delta 0.5; 1 + 0.5 * 2, -4 + 0.5 * 0.5.
      {false, {1, -4, 0}, 0.5, {{2, 0.5}, 1}, 0, true, {2, -3.75, 0.5}},
      // Rate 0.1: delta = -2 * 0.1 = -kPoint2. 1 - kPoint2 in units of 2^-55:
      // 0x80000000000000 - 0x1999999999999a = 0x66666666666666, two bits too
      // many; the dropped 10 is a tie, and the odd 0x19999999999999 rounds
      // up to 0x1999999999999a: kPoint8.
      {false, {1, 1, 0}, 0.1, {{0, 1}, -1}, 1, true, {1, kPoint8, -kPoint2}},
      // delta = kPoint2; kPoint2 * 0.1 rounds to 0x1.47ae147ae147cp-6, which
      // cancels weight 0 exactly. Fused into the addition, the product's
      // rounding error would be left: -0x1.eb851eb851eb8p-60.
      {false,
       {-0x1.47ae147ae147cp-6, 3, 0},
       0.1,
       {{0.1, 0}, 1},
       -1,
       true,
       {0, 3, kPoint2}},
      // The plain neuron's output is the sign, 1: right. The identity's is
      // the sum 0.75: wrong, delta 0.25; 1 + 0.125, 1 + 0.0625.
      {false, {1, 1, 0}, 1, {{0.5, 0.25}, 1}, 1, false, {1, 1, 0}},
      {true, {1, 1, 0}, 1, {{0.5, 0.25}, 1}, 0.75, true, {1.125, 1.0625, 0.25}},
      // Output 0.2 + 0.5 = 0x1.6666666666666p-1 (0.7's); 1 - that is
      // 0x1.3333333333334p-2 exactly; times 0.1 it rounds to
      // 0x1.eb851eb851ebap-6 (0.1 - 0.1 * 0.7 would give ...bcp-6). Weight 0
      // gains delta * 0.2, weight 1 delta / 2.
      {true,
       {1, 1, 0},
       0.1,
       {{0.2, 0.5}, 1},
       0x1.6666666666666p-1,
       true,
       {0x1.0189374bc6a7fp+0, 0x1.03d70a3d70a3dp+0, 0x1.eb851eb851ebap-6}},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    const std::unique_ptr<Neuron> neuron = neuron_with(c.identity, c.before);
    PerceptronTraining training(*neuron, {c.example}, c.rate);
    const TrainingStep step = training.step();
    EXPECT_EQ(step.example, 0U) << "row " << row;
    EXPECT_EQ(step.output, c.output) << "row " << row;
    EXPECT_EQ(step.mistake, c.mistake) << "row " << row;
    EXPECT_EQ(shown(*neuron), shown(c.after)) << "row " << row;
    EXPECT_EQ(neuron->input(0), c.example.inputs[0]) << "row " << row;
    EXPECT_EQ(neuron->input(1), c.example.inputs[1]) << "row " << row;
  }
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
    EXPECT_EQ(shown(training.train(100)), shown(c.epochs)) << c.what;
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
  EXPECT_EQ(shown(training.train(100)), shown(expected));
  EXPECT_FALSE(training.converged());
  EXPECT_EQ(training.epochs(), 100);
  EXPECT_TRUE(training.train(100).empty());  // the limit is reached
  EXPECT_EQ(training.epochs(), 100);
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
  EXPECT_EQ(shown(training.train(3)),
            shown(std::vector<TrainingEpoch>{{2, 4, {4, 2}, -2},
                                             {3, 3, {4, 3}, -3}}));
  EXPECT_EQ(training.epochs(), 3);
  EXPECT_FALSE(training.converged());

  // So is epoch 4, and it counts towards the limit.
  EXPECT_FALSE(training.step().mistake);
  EXPECT_EQ(shown(training.train(4)),
            shown(std::vector<TrainingEpoch>{{4, 3, {4, 3}, -4}}));
  EXPECT_EQ(shown(training.train(100)),
            shown(std::vector<TrainingEpoch>{{5, 1, {3, 3}, -5},
                                             {6, 0, {3, 3}, -5}}));
  EXPECT_TRUE(training.converged());
  EXPECT_TRUE(training.train(100).empty());  // learned: nothing more to do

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
