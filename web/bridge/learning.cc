/*
 * Drives a perceptron's training of one neuron for the page and reports its progress as plain
 * values. Single steps are recorded as they are taken; whole epochs are run without a record, and
 * the last step is rebuilt on request by replaying its epoch on a second neuron. Methods that
 * advance the training must therefore keep the start of the last ended epoch and the known-step
 * flag current. Once halted, the training is not advanced further.
 */
#include "web/bridge/learning.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::int32_t kInputCount = 2;

// Returns the neuron it was given, so that a constructor's argument can set the values before the
// training is built on it.
Neuron& with_values(Neuron& neuron, const NeuronValues& values) {
  neuron.weight(0) = values[0];
  neuron.weight(1) = values[1];
  neuron.bias() = values[2];
  return neuron;
}

NeuronValues values_of(const Neuron& neuron) {
  return {neuron.weight(0), neuron.weight(1), neuron.bias()};
}

NeuronValues values_after(const TrainingEpoch& epoch) {
  return {epoch.weights[0], epoch.weights[1], epoch.bias};
}

EpochShown shown(const TrainingEpoch& epoch) {
  return {epoch.number, static_cast<std::int32_t>(epoch.mistakes),
          values_after(epoch)};
}

// The next step of `training`, which teaches `neuron`, as the page shows it;
// `overflowed` set when the library will number no more epochs.
StepShown take_step(PerceptronTraining& training, const Neuron& neuron,
                    bool& overflowed) {
  StepShown step;
  const std::size_t index = training.next_example();
  const TrainingExample& example = training.examples()[index];
  step.epoch = training.epochs() + 1;
  step.example = static_cast<std::int32_t>(index);
  step.inputs = example.inputs;
  step.target = example.target;
  // The values and sum are taken before training.step(), which may change the neuron.
  step.before = values_of(neuron);
  step.sum = cell_sum(step.before, example.inputs);
  // Zeroed, so that a step that throws reports no output, mistake or ended epoch.
  TrainingStep taken{};
  try {
    taken = training.step();
  } catch (const std::overflow_error&) {
    overflowed = true;
    step.halt = Halt::kLastEpochNumber;
  }
  if (taken.refused) {
    step.halt = Halt::kRefused;
  }
  step.output = taken.output;
  step.mistake = taken.mistake;
  step.delta = taken.delta;
  step.after = values_of(neuron);
  step.ended_epoch = taken.ended_epoch;
  return step;
}

}  // namespace

std::unique_ptr<PageTraining> PageTraining::make(
    const NeuronValues& start, double rate,
    std::vector<TrainingExample> examples) {
  try {
    return std::make_unique<PageTraining>(start, rate, std::move(examples));
  } catch (const std::invalid_argument&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const char*) {  // the neuron's own allocation failure
    return nullptr;
  }
}

// training_ is built on neuron_, so the class must declare neuron_ first: members are initialized
// in declaration order.
PageTraining::PageTraining(const NeuronValues& start, double rate,
                           std::vector<TrainingExample> examples)
    : neuron_(kInputCount),
      training_(with_values(neuron_, start), std::move(examples), rate),
      rate_(rate) {
  training_.watch_for_repeats();
}

StepShown PageTraining::step() {
  if (halt() != Halt::kNone) {
    StepShown none;
    none.halt = halt();
    return none;
  }
  // Read before the step, since a step that ends the epoch replaces last_epoch().
  const NeuronValues epoch_start = values_after(training_.last_epoch());
  last_step_ = take_step(training_, neuron_, last_epoch_number_reached_);
  last_step_known_ = true;
  if (last_step_.ended_epoch) {
    last_ended_start_ = epoch_start;
  }
  return last_step_;
}

StepShown PageTraining::last_step() const {
  if (last_step_known_) {
    return last_step_;
  }
  // The epoch under way, up to a refused step, or else the last one ended.
  NeuronValues from = values_after(training_.last_epoch());
  // With next_example() at 2, two steps are replayed, or three if the third was refused. At 0 no
  // step of a new epoch was taken, so the whole previous epoch is replayed.
  std::size_t steps = training_.next_example() + (training_.refused() ? 1 : 0);
  if (steps == 0) {
    from = last_ended_start_;
    steps = training_.examples().size();
  }
  Neuron neuron(kInputCount);
  // The same start, examples and rate give the same steps, while neuron_ stays untouched.
  PerceptronTraining again(with_values(neuron, from), training_.examples(),
                           rate_);
  bool overflowed = false;
  StepShown step;
  for (std::size_t i = 0; i < steps; ++i) {
    step = take_step(again, neuron, overflowed);
  }
  // The replay numbers its epochs from 1, so the real number is put back: with 4 epochs ended, 4
  // for a step that ended its epoch, otherwise 5.
  step.epoch = training_.epochs() + (step.ended_epoch ? 0 : 1);
  return step;
}

Halt PageTraining::finish_epoch() {
  if (halt() == Halt::kNone) {
    const NeuronValues epoch_start = values_after(training_.last_epoch());
    const std::int32_t epochs = training_.epochs();
    try {
      training_.finish_epoch();
    } catch (const std::overflow_error&) {
      last_epoch_number_reached_ = true;
    }
    last_step_known_ = false;
    // A refusal or an overflow may leave the epoch unfinished; the kept start then still belongs
    // to the last one ended.
    if (training_.epochs() != epochs) {
      last_ended_start_ = epoch_start;
    }
  }
  return halt();
}

const std::vector<EpochShown>& PageTraining::train(std::int32_t limit,
                                                   std::int32_t most) {
  ended_.clear();
  // The library numbers epochs up to the largest int32, which `limit` is
  // at most, so no epoch past it begins.
  const std::int64_t until = std::min<std::int64_t>(
      limit, std::int64_t{training_.epochs()} + std::max(most, 0));
  // With 10 epochs done, a limit of 50 and most 100, `until` is 50; a negative most leaves it at
  // 10 or less and nothing runs.
  if (halt() == Halt::kNone && training_.epochs() < until) {
    NeuronValues previous_end = values_after(training_.last_epoch());
    training_.train(static_cast<std::int32_t>(until),
                    [&](const TrainingEpoch& epoch) {
                      ended_.push_back(shown(epoch));
                      // Each epoch starts where the one before ended: after three epochs, this
                      // holds the values after the second.
                      last_ended_start_ = previous_end;
                      previous_end = values_after(epoch);
                    });
    // A refusal can come before any epoch ends, and it too makes the recorded step stale.
    if (!ended_.empty() || halt() != Halt::kNone) {
      last_step_known_ = false;
    }
  }
  return ended_;
}

void PageTraining::reset() {
  training_.reset();
  last_epoch_number_reached_ = false;
  last_step_ = StepShown{};
  // Marks the blank step as known, so last_step() returns it instead of replaying.
  last_step_known_ = true;
}

TrainingState PageTraining::state() const {
  return {values(),
          static_cast<std::int32_t>(training_.next_example()),
          training_.converged(),
          halt(),
          training_.repeated_epoch(),
          shown(training_.last_epoch())};
}

NeuronValues PageTraining::values() const { return values_of(neuron_); }

Halt PageTraining::halt() const {
  if (training_.refused()) {
    return Halt::kRefused;
  }
  return last_epoch_number_reached_ ? Halt::kLastEpochNumber : Halt::kNone;
}
