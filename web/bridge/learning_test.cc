#include "web/bridge/learning.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const std::vector<TrainingExample> kXor = {
    {{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, -1}};

TEST(PageTraining, RefusesWhatTheLibraryRefuses) {
  EXPECT_EQ(PageTraining::make({1, 1, 0}, 0, kXor), nullptr);
  EXPECT_EQ(PageTraining::make({1, 1, 0}, -1, kXor), nullptr);
  EXPECT_EQ(PageTraining::make({1, 1, 0}, 1, {}), nullptr);
  EXPECT_EQ(PageTraining::make({1, 1, 0}, 1, {{{0, 0}, 0.5}}), nullptr);
  EXPECT_NE(PageTraining::make({1, 1, 0}, 1, kXor), nullptr);
}

// XOR from weights 1, 1 and bias 0 at rate 1, worked by hand: the first
// epoch's steps, each with its arithmetic.
TEST(PageTraining, ShowsEachStepsArithmetic) {
  const auto training = PageTraining::make({1, 1, 0}, 1, kXor);
  const struct {
    std::int32_t example;
    double sum, output;
    bool mistake;
    double delta;
    NeuronValues after;
  } kSteps[] = {
      {0, 0, 0, true, -1, {1, 1, -1}},
      {1, 0, 0, true, 1, {1, 2, 0}},
      {2, 1, 1, false, 0, {1, 2, 0}},
      {3, 3, 1, true, -2, {-1, 0, -2}},
  };
  NeuronValues before = {1, 1, 0};
  for (const auto& expected : kSteps) {
    const StepShown step = training->step();
    EXPECT_EQ(step.halt, Halt::kNone) << expected.example;
    EXPECT_EQ(step.epoch, 1) << expected.example;
    EXPECT_EQ(step.example, expected.example);
    EXPECT_EQ(step.inputs, kXor[expected.example].inputs);
    EXPECT_EQ(step.target, kXor[expected.example].target);
    EXPECT_EQ(step.sum, expected.sum) << expected.example;
    EXPECT_EQ(step.output, expected.output) << expected.example;
    EXPECT_EQ(step.mistake, expected.mistake) << expected.example;
    EXPECT_EQ(step.delta, expected.delta) << expected.example;
    EXPECT_EQ(step.before, before) << expected.example;
    EXPECT_EQ(step.after, expected.after) << expected.example;
    EXPECT_EQ(step.ended_epoch, expected.example == 3);
    before = expected.after;
  }
  const TrainingState state = training->state();
  EXPECT_EQ(state.last.number, 1);
  EXPECT_EQ(state.last.mistakes, 3);
  EXPECT_EQ(state.last.after, (NeuronValues{-1, 0, -2}));
  EXPECT_EQ(state.next_example, 0);
  EXPECT_EQ(training->step().epoch, 2);
}

// The epochs end (-1, 0, -2), (-1, 0, 0), (-2, 0, 0), (-2, 0, 1) and again
// (-2, 0, 1): training stops at epoch 5, which repeats epoch 4.
TEST(PageTraining, StopsAtTheFirstEpochThatRepeatsAnEarlierOne) {
  const auto training = PageTraining::make({1, 1, 0}, 1, kXor);
  const std::vector<EpochShown> ended = training->train(1000, 1000);
  ASSERT_EQ(ended.size(), 5u);
  const NeuronValues kEnds[] = {
      {-1, 0, -2}, {-1, 0, 0}, {-2, 0, 0}, {-2, 0, 1}, {-2, 0, 1}};
  const std::int32_t kMistakes[] = {3, 3, 4, 4, 4};
  for (std::size_t i = 0; i < ended.size(); ++i) {
    EXPECT_EQ(ended[i].number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(ended[i].mistakes, kMistakes[i]) << i;
    EXPECT_EQ(ended[i].after, kEnds[i]) << i;
  }
  const TrainingState state = training->state();
  EXPECT_EQ(state.repeats, 4);
  EXPECT_FALSE(state.converged);
  // Epoch 5 from (-2, 0, 1): its last step, taken again, is (1, 1).
  const StepShown last = training->last_step();
  EXPECT_EQ(last.epoch, 5);
  EXPECT_EQ(last.example, 3);
  EXPECT_EQ(last.sum, 5);
  EXPECT_EQ(last.output, 1);
  EXPECT_TRUE(last.mistake);
  EXPECT_EQ(last.delta, -2);
  EXPECT_EQ(last.before, (NeuronValues{0, 2, 3}));
  EXPECT_EQ(last.after, (NeuronValues{-2, 0, 1}));
  EXPECT_TRUE(last.ended_epoch);
  // A slice ends at most `most` epochs, and not past the limit.
  const auto sliced = PageTraining::make({1, 1, 0}, 1, kXor);
  EXPECT_EQ(sliced->train(1000, 2).size(), 2u);
  EXPECT_EQ(sliced->train(3, 2).size(), 1u);
  EXPECT_EQ(sliced->state().last.number, 3);
  EXPECT_EQ(sliced->state().repeats, 0);
}

// An epoch finished after a step: its last step is taken again from the
// epoch's start, not from where the step left it.
TEST(PageTraining, TellsTheLastStepOfAnEpochFinishedPartWay) {
  const auto training = PageTraining::make({1, 1, 0}, 1, kXor);
  EXPECT_EQ(training->last_step().epoch, 0);
  training->step();
  EXPECT_EQ(training->finish_epoch(), Halt::kNone);
  const StepShown last = training->last_step();
  EXPECT_EQ(last.epoch, 1);
  EXPECT_EQ(last.example, 3);
  EXPECT_EQ(last.before, (NeuronValues{1, 2, 0}));
  EXPECT_EQ(last.after, (NeuronValues{-1, 0, -2}));
  EXPECT_EQ(training->finish_epoch(), Halt::kNone);
  EXPECT_EQ(training->last_step().epoch, 2);
  EXPECT_EQ(training->last_step().after, (NeuronValues{-1, 0, 0}));
  // AND from 1 1 1 at rate 1/4 takes (0, 0) twice to put right: taken again
  // from where the step left it, the epoch would end otherwise. By hand:
  // (0, 0) sum 1 -> bias 0.5; (0, 1) 1.5 -> 1 0.5 0; (1, 0) 1 -> 0.5 0.5
  // -0.5; (1, 1) sum 0.5, right.
  const auto learned = PageTraining::make(
      {1, 1, 1}, 0.25, {{{0, 0}, -1}, {{0, 1}, -1}, {{1, 0}, -1}, {{1, 1}, 1}});
  learned->step();
  EXPECT_EQ(learned->finish_epoch(), Halt::kNone);
  const StepShown fourth = learned->last_step();
  EXPECT_EQ(fourth.example, 3);
  EXPECT_EQ(fourth.sum, 0.5);
  EXPECT_FALSE(fourth.mistake);
  EXPECT_EQ(fourth.before, (NeuronValues{0.5, 0.5, -0.5}));
}

// AND learns: the slice ends with the epoch that made no mistake.
TEST(PageTraining, EndsWhenAnEpochMakesNoMistake) {
  const auto training = PageTraining::make(
      {1, 1, 0}, 1, {{{0, 0}, -1}, {{0, 1}, -1}, {{1, 0}, -1}, {{1, 1}, 1}});
  const std::vector<EpochShown> ended = training->train(100, 100);
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back().mistakes, 0);
  EXPECT_TRUE(training->state().converged);
  EXPECT_TRUE(training->train(100, 100).empty());
}

// A step past the largest double is refused: nothing changes, the last
// epoch stays the true one, and the training halts until reset.
TEST(PageTraining, HaltsAtARefusedStepUntilReset) {
  const auto training =
      PageTraining::make({-1e308, -1e308, 0}, 1e308, {{{1, 1}, 1}});
  const StepShown step = training->step();
  EXPECT_EQ(step.halt, Halt::kRefused);
  EXPECT_EQ(step.before, (NeuronValues{-1e308, -1e308, 0}));
  EXPECT_EQ(step.after, (NeuronValues{-1e308, -1e308, 0}));
  EXPECT_EQ(training->finish_epoch(), Halt::kRefused);
  EXPECT_EQ(training->last_step().halt, Halt::kRefused);
  EXPECT_EQ(training->last_step().epoch, 1);
  EXPECT_TRUE(training->train(10, 10).empty());
  const TrainingState state = training->state();
  EXPECT_EQ(state.halt, Halt::kRefused);
  EXPECT_EQ(state.last.number, 0);
  EXPECT_EQ(state.last.after, (NeuronValues{-1e308, -1e308, 0}));
  EXPECT_EQ(state.values, (NeuronValues{-1e308, -1e308, 0}));
  training->reset();
  EXPECT_EQ(training->state().halt, Halt::kNone);
}

}  // namespace
