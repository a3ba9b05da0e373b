#ifndef NEURON_PERCEPTRON_H_
#define NEURON_PERCEPTRON_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/neuron_export.h"

// One example to learn: the neuron's two inputs and the output wanted for
// them, 1 or -1.
struct TrainingExample {
  std::array<double, 2> inputs;
  double target;
};

// The end of an epoch: its number (the first is 1), the steps in it whose
// output was wrong, and the neuron's weights and bias after it.
struct TrainingEpoch {
  std::int32_t number;
  std::size_t mistakes;
  std::array<double, 2> weights;
  double bias;
};

// One step: the index of its example, the neuron's output for it before any
// change, whether that was a mistake, and whether the step ended its epoch.
struct TrainingStep {
  std::size_t example;
  double output;
  bool mistake;
  bool ended_epoch;
};

// Teaches a two-input neuron its weights and bias by the perceptron rule, a
// step, an epoch or a run of epochs per call, keeping its place in between.
// It works through the neuron's accessors and output(), so a derived
// activation is honoured; the neuron must outlive it.
class NEURON_EXPORT PerceptronTraining {
 public:
  // Throws std::invalid_argument when there is no example or a target is
  // neither 1 nor -1. The neuron's weights and bias now are where training
  // starts, and where reset() returns.
  PerceptronTraining(Neuron& neuron, std::vector<TrainingExample> examples,
                     double rate);

  // Sets the next example's inputs and takes output(); a wrong output (0 is
  // wrong for either target) moves the weights and the bias towards the
  // target. Begins an epoch when none is under way. Throws
  // std::overflow_error rather than begin an epoch past the largest number.
  TrainingStep step();

  // The steps left in the epoch under way, or a whole epoch when none is.
  TrainingEpoch finish_epoch();

  // Ends epochs, the one under way first, until one makes no mistake or
  // epoch `limit` has ended; returns those epochs. Nothing once an epoch has
  // made no mistake, or epoch `limit` has ended.
  std::vector<TrainingEpoch> train(std::int32_t limit);

  // The weights and bias training started from; no epoch ended or under way.
  void reset();

  const std::vector<TrainingExample>& examples() const { return examples_; }
  // Epochs ended since the start or the last reset().
  std::int32_t epochs() const { return last_epoch_.number; }
  // The index of the example the next step takes; 0 when no epoch is under
  // way.
  std::size_t next_example() const { return next_example_; }
  bool epoch_under_way() const { return next_example_ != 0; }
  // The last epoch ended; before any, epoch 0 with the weights and bias
  // training starts from.
  const TrainingEpoch& last_epoch() const { return last_epoch_; }
  // The last epoch ended made no mistake: the examples are learned.
  bool converged() const {
    return last_epoch_.number != 0 && last_epoch_.mistakes == 0;
  }

 private:
  void end_epoch();

  Neuron& neuron_;
  std::vector<TrainingExample> examples_;
  double rate_;
  TrainingEpoch start_;
  TrainingEpoch last_epoch_;
  std::size_t next_example_ = 0;
  std::size_t mistakes_ = 0;  // in the epoch under way
};

#endif  // NEURON_PERCEPTRON_H_
