#ifndef NEURON_PERCEPTRON_H_
#define NEURON_PERCEPTRON_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/neuron_export.h"

namespace neuron_internal {
struct TrainingRule;
struct TrainingProbe;
}  // namespace neuron_internal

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
// change, and for a mistake delta = rate * (target - output), which the step
// adds to the bias and, times input i, to weight i (0 for a right output).
// A refused step is a mistake whose change would have left a weight or the
// bias not finite: it changed nothing and ended no epoch.
struct TrainingStep {
  std::size_t example;
  double output;
  double delta;
  bool mistake;
  bool ended_epoch;
  bool refused;
};

// Teaches a two-input neuron its weights and bias by the perceptron rule, a
// step, an epoch or a run of epochs per call, keeping its place in between.
// After each call the neuron holds what the steps so far left: the weights,
// the bias and the last example's inputs. A derived activation is honoured
// (called through output()); the neuron must outlive the training.
//
// Threads: distinct trainings, of distinct neurons, may be used from distinct
// threads at once; one training and its neuron from one thread at a time.
class NEURON_EXPORT PerceptronTraining {
 public:
  // Throws std::invalid_argument for a neuron whose input_count() is not 2,
  // no example, a target neither 1 nor -1, or a rate that is not finite or
  // not above zero. The neuron's weights and bias now are where training
  // starts, and where reset() returns.
  PerceptronTraining(Neuron& neuron, std::vector<TrainingExample> examples,
                     double rate);

  // Sets the next example's inputs and takes output(); a wrong output (0 is
  // wrong for either target) moves the weights and the bias towards the
  // target, unless that would leave one of them not finite: then the step is
  // refused, and so is every step after it until reset(). Begins an epoch
  // when none is under way; throws std::overflow_error rather than begin one
  // past the largest number, 2147483647.
  TrainingStep step();

  // The steps left in the epoch under way, or a whole epoch when none is;
  // stops early at a refused step. Returns last_epoch().
  TrainingEpoch finish_epoch();

  // Ends epochs, the one under way first, until one makes no mistake, epoch
  // `limit` has ended, a step is refused, or (when watched) an epoch repeats
  // an earlier one; nothing when one of these already holds. Calls
  // `on_epoch` with each epoch as it ends. Returns last_epoch(). Its memory
  // does not grow with the epochs.
  TrainingEpoch train(std::int32_t limit);
  TrainingEpoch train(
      std::int32_t limit,
      const std::function<void(const TrainingEpoch&)>& on_epoch);

  // The weights and bias training started from; no epoch ended or under way,
  // no step refused. Repeats stay watched.
  void reset();

  // A step was refused since the start or the last reset().
  bool refused() const { return refused_; }

  // The rule is deterministic, so once an epoch ends with the weights and
  // bias (the same doubles) that an earlier one ended with, the epochs would
  // repeat forever. From this call on, repeated_epoch() tells when the last
  // epoch ended is the first to do so, and train() stops there. It looks
  // ahead on the same neuron, putting its values back, and costs only while
  // watched; it assumes the activation depends on its argument alone and the
  // weights and bias change only through the training.
  void watch_for_repeats();
  // The earlier epoch that the last epoch ended repeats, when that is the
  // first repeat since the start (watched); 0 otherwise. An epoch without a
  // mistake is learning done (converged()), not a repeat.
  std::int32_t repeated_epoch() const { return repeated_epoch_; }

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
  // Weight 0, weight 1 and the bias.
  using Values = std::array<double, 3>;

  // The look-ahead for repeats: Brent's cycle search over the ends of the
  // epochs from the start. Epoch k + 1 ends at end k; the first end that
  // repeats an earlier one is end first_repeat.
  struct RepeatSearch {
    enum Phase { kOff, kSeekingLength, kSeekingStart, kFound, kNone };
    Phase phase;
    Values tortoise;
    Values hare;
    std::int64_t tortoise_end;
    std::int64_t hare_end;
    std::int64_t power;
    std::int64_t length;
    // No end up to this one repeats an earlier end.
    std::int64_t clear_through;
    std::int64_t first_repeat;
    std::int64_t scouted;  // epochs run ahead
  };

  // The rule itself, in perceptron.cc.
  friend struct neuron_internal::TrainingRule;
  // The tests', to set the number of epochs ended: reaching the largest by
  // training would take 2^31 epochs.
  friend struct neuron_internal::TrainingProbe;

  Neuron& neuron_;
  // The neuron's cells, valid as long as it is: its weights 0 and 1, its
  // inputs 0 and 1, its bias.
  double* weights_;
  double* inputs_;
  double* bias_;
  // Neuron's own activation, computed in place instead of called.
  bool plain_;
  std::vector<TrainingExample> examples_;
  double rate_;
  TrainingEpoch start_;
  TrainingEpoch last_epoch_;
  std::size_t next_example_ = 0;
  std::size_t mistakes_ = 0;  // in the epoch under way
  bool refused_ = false;
  TrainingStep refusal_{};  // the refused step, given again until reset()
  std::int32_t repeated_epoch_ = 0;
  RepeatSearch search_{};
};

#endif  // NEURON_PERCEPTRON_H_
