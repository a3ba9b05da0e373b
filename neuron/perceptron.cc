/*
 * Trains a neuron's two weights and bias in place, one example per step, with every larger unit of
 * work built on step(). A step that takes the last example calls end_epoch(), which records the
 * result and rewinds to the first example. train() reads that record to decide whether to go on,
 * and reset() puts back the values saved at construction.
 */
#include "neuron/perceptron.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// The examples, if the rule can learn from them: at least one, and each
// target 1 or -1, so that an output of 0 is wrong for every target.
std::vector<TrainingExample> checked(std::vector<TrainingExample> examples) {
  if (examples.empty()) {
    throw std::invalid_argument("training needs at least one example");
  }
  for (const TrainingExample& example : examples) {
    if (example.target != 1.0 && example.target != -1.0) {
      throw std::invalid_argument("a training target must be 1 or -1");
    }
  }
  return examples;
}

}  // namespace

PerceptronTraining::PerceptronTraining(Neuron& neuron,
                                       std::vector<TrainingExample> examples,
                                       double rate)
    : neuron_(neuron),
      examples_(checked(std::move(examples))),
      rate_(rate),
      start_{0, 0, {neuron.weight(0), neuron.weight(1)}, neuron.bias()},
      last_epoch_(start_) {}

TrainingStep PerceptronTraining::step() {
  // Tested before anything changes, so a throw leaves the neuron and the place in training as they
  // were.
  if (next_example_ == 0 &&
      last_epoch_.number == std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error(
        "the epochs of a training are numbered up to 2147483647");
  }
  // Kept for the result, since end_epoch() sets next_example_ back to 0.
  const std::size_t index = next_example_;
  const TrainingExample& example = examples_[index];
  neuron_.input(0) = example.inputs[0];
  neuron_.input(1) = example.inputs[1];
  const double output = neuron_.output();
  // The targets are 1 and -1, so an output of 0 (or not a number) is wrong.
  const bool mistake = output != example.target;
  if (mistake) {
    // With rate 0.5, target 1 and output -1, delta is 1: inputs {1, -1} move the weights by 1 and
    // -1, and the bias by 1.
    const double delta = rate_ * (example.target - output);
    for (std::int32_t i = 0; i < 2; ++i) {
      // Rounded product, then rounded sum: the build forbids fusing the two.
      const double change = delta * example.inputs[i];
      neuron_.weight(i) = neuron_.weight(i) + change;
    }
    neuron_.bias() = neuron_.bias() + delta;
    ++mistakes_;
  }
  ++next_example_;
  const bool ended_epoch = next_example_ == examples_.size();
  if (ended_epoch) {
    end_epoch();
  }
  return {index, output, mistake, ended_epoch};
}

TrainingEpoch PerceptronTraining::finish_epoch() {
  while (!step().ended_epoch) {
  }
  return last_epoch_;
}

std::vector<TrainingEpoch> PerceptronTraining::train(std::int32_t limit) {
  std::vector<TrainingEpoch> ended;
  // The limit is an epoch number, not a count: after epoch 3, a limit of 5 allows two more.
  while (!converged() && last_epoch_.number < limit) {
    ended.push_back(finish_epoch());
  }
  return ended;
}

// The neuron's inputs keep the last example's values.
void PerceptronTraining::reset() {
  neuron_.weight(0) = start_.weights[0];
  neuron_.weight(1) = start_.weights[1];
  neuron_.bias() = start_.bias;
  last_epoch_ = start_;
  next_example_ = 0;
  mistakes_ = 0;
}

void PerceptronTraining::end_epoch() {
  last_epoch_ = {last_epoch_.number + 1,
                 mistakes_,
                 {neuron_.weight(0), neuron_.weight(1)},
                 neuron_.bias()};
  next_example_ = 0;
  mistakes_ = 0;
}
