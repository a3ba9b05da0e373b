#include "neuron/perceptron.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "neuron/threshold.h"

namespace {

Neuron& with_two_inputs(Neuron& neuron) {
  if (neuron.input_count() != 2) {
    throw std::invalid_argument("training needs a neuron of 2 inputs");
  }
  return neuron;
}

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

double checked_rate(double rate) {
  if (!std::isfinite(rate) || !(rate > 0.0)) {
    throw std::invalid_argument(
        "a training rate must be finite and above zero");
  }
  return rate;
}

}  // namespace

namespace neuron_internal {

namespace {

// Weight 0, weight 1 and the bias.
using Values = std::array<double, 3>;

// The look-ahead's steps for each epoch that ends while repeats are watched:
// Brent's search has cleared at least a quarter of the ends its hare reached.
constexpr int kLookAheadPerEpoch = 4;

// The same doubles, a zero's sign included; the values compared are those
// that epochs without a refused step ended with, so finite.
bool same(double a, double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

bool same(const Values& a, const Values& b) {
  return same(a[0], b[0]) && same(a[1], b[1]) && same(a[2], b[2]);
}

// Exact: false when one of the values is an infinity or a not-a-number.
bool all_finite(const Values& values) {
  // x - x is 0 for a finite x, and not a number for an infinity or a
  // not-a-number: one comparison for the three.
  return (values[0] - values[0]) + (values[1] - values[1]) +
             (values[2] - values[2]) ==
         0.0;
}

// Cheap: true only when all three values are finite; also false for some
// finite ones, whose sum overflows.
bool surely_finite(const Values& values) {
  return std::isfinite(values[0] + values[1] + values[2]);
}

// A plain Neuron's output, computed as Neuron::output() computes it (the
// bias, then each rounded product added, then the threshold) with no call.
struct ThresholdOutput {
  static constexpr bool kCallsNeuron = false;

  double operator()(const Values& values,
                    const TrainingExample& example) const {
    double sum = values[2];
    sum = values[0] * example.inputs[0] + sum;
    sum = values[1] * example.inputs[1] + sum;
    return threshold(sum);
  }
};

// A derived neuron's output: the values and the example's inputs set in its
// cells first, so that its activation sees them as a step would leave them.
struct NeuronOutput {
  static constexpr bool kCallsNeuron = true;

  double operator()(const Values& values,
                    const TrainingExample& example) const {
    weights[0] = values[0];
    weights[1] = values[1];
    *bias = values[2];
    inputs[0] = example.inputs[0];
    inputs[1] = example.inputs[1];
    return neuron.output();
  }

  const Neuron& neuron;
  double* weights;
  double* inputs;
  double* bias;
};

// What the rule made of one example.
struct Taken {
  double output;
  double delta;
  bool mistake;
  bool refused;
};

// The rule on one example from `values`: a wrong output adds delta =
// rate * (target - output) to the bias and delta * input i to weight i.
// Checked, it refuses a step that would leave one of them not finite.
template <bool kChecked, typename Output>
inline Taken learn(const Output& output, const TrainingExample& example,
                   double rate, Values& values) {
  Taken taken{output(values, example), 0.0, false, false};
  // The targets are 1 and -1, so an output of 0 (or not a number) is wrong.
  if (taken.output == example.target) {
    return taken;
  }
  taken.mistake = true;
  taken.delta = rate * (example.target - taken.output);
  // Rounded product, then rounded sum: the build forbids fusing the two.
  const Values after = {values[0] + taken.delta * example.inputs[0],
                        values[1] + taken.delta * example.inputs[1],
                        values[2] + taken.delta};
  if constexpr (kChecked) {
    taken.refused = !surely_finite(after) && !all_finite(after);
    if (taken.refused) {
      return taken;
    }
  }
  values = after;
  return taken;
}

// One unchecked step of the rule on a plain neuron, whose output is the
// sign of the sum: with a target of 1 or -1, sum * target (exact) is above
// zero just when the output is right. Otherwise the output is 0 for a zero
// sum (delta = rate * target) and -target for one of the other sign (delta
// = 2 rate * target), the same doubles as rate * (target - output); a
// not-a-number sum's output is -1, right for the target -1.
inline bool plain_step(const TrainingExample& example, double rate,
                       double twice_rate, Values& values) {
  double sum = values[2];
  sum = values[0] * example.inputs[0] + sum;
  sum = values[1] * example.inputs[1] + sum;
  const double signed_sum = sum * example.target;
  if (signed_sum > 0.0) {
    return false;
  }
  double delta = twice_rate;
  if (signed_sum == 0.0) {
    delta = rate * example.target;
  } else if (signed_sum < 0.0) {
    delta = twice_rate * example.target;
  } else if (example.target < 0.0) {
    return false;
  }
  // Rounded product, then rounded sum: the build forbids fusing the two.
  values = {values[0] + delta * example.inputs[0],
            values[1] + delta * example.inputs[1], values[2] + delta};
  return true;
}

// The plain neuron's steps from example `from` to the end of the epoch,
// unchecked; the mistakes made, added to `mistakes`.
inline void run_unchecked(const TrainingExample* examples, std::size_t from,
                          std::size_t count, double rate, Values& values,
                          std::size_t& mistakes) {
  const double twice_rate = rate * 2.0;
  for (std::size_t next = from; next < count; ++next) {
    mistakes += plain_step(examples[next], rate, twice_rate, values) ? 1 : 0;
  }
}

// Puts the neuron's cells back as they were when it was made.
class CellsKept {
 public:
  CellsKept(double* weights, double* inputs, double* bias)
      : weights_(weights),
        inputs_(inputs),
        bias_(bias),
        kept_{weights[0], weights[1], inputs[0], inputs[1], *bias} {}
  ~CellsKept() {
    weights_[0] = kept_[0];
    weights_[1] = kept_[1];
    inputs_[0] = kept_[2];
    inputs_[1] = kept_[3];
    *bias_ = kept_[4];
  }
  CellsKept(const CellsKept&) = delete;
  CellsKept& operator=(const CellsKept&) = delete;

 private:
  double* weights_;
  double* inputs_;
  double* bias_;
  std::array<double, 5> kept_;
};

}  // namespace

// The rule's work on a training's state, with the neuron's output computed
// in place for a plain Neuron (ThresholdOutput) or asked of it (NeuronOutput).
// The hot loops hold the weights and the bias in locals and store them into
// the neuron when they return, or before they call out.
struct TrainingRule {
  using Training = PerceptronTraining;
  using Search = PerceptronTraining::RepeatSearch;

  template <typename Work>
  static auto with_output(Training& training, const Work& work) {
    if (training.plain_) {
      return work(ThresholdOutput{});
    }
    return work(NeuronOutput{training.neuron_, training.weights_,
                             training.inputs_, training.bias_});
  }

  static Values values_of(const Training& training) {
    return {training.weights_[0], training.weights_[1], *training.bias_};
  }

  // The neuron's weights and bias, and the inputs of the example last taken.
  static void store(Training& training, const Values& values,
                    std::size_t example) {
    training.weights_[0] = values[0];
    training.weights_[1] = values[1];
    *training.bias_ = values[2];
    training.inputs_[0] = training.examples_[example].inputs[0];
    training.inputs_[1] = training.examples_[example].inputs[1];
  }

  static void begin_epoch(const Training& training) {
    if (training.next_example_ == 0 &&
        training.last_epoch_.number ==
            std::numeric_limits<std::int32_t>::max()) {
      throw std::overflow_error(
          "the epochs of a training are numbered up to 2147483647");
    }
  }

  template <typename Output>
  static void end_epoch(Training& training, const Output& output,
                        const Values& values, std::size_t mistakes) {
    training.last_epoch_ = {training.last_epoch_.number + 1,
                            mistakes,
                            {values[0], values[1]},
                            values[2]};
    training.next_example_ = 0;
    training.mistakes_ = 0;
    if (training.search_.phase != Search::kOff) {
      training.repeated_epoch_ = repeated_by_last_epoch(training, output);
    }
  }

  static void refuse(Training& training, std::size_t example,
                     const Taken& taken) {
    training.refused_ = true;
    training.refusal_ = {example, taken.output, taken.delta, true, false, true};
  }

  template <typename Output>
  static TrainingStep step(Training& training, const Output& output) {
    if (training.refused_) {
      return training.refusal_;
    }
    begin_epoch(training);
    const std::size_t index = training.next_example_;
    Values values = values_of(training);
    const Taken taken =
        learn<true>(output, training.examples_[index], training.rate_, values);
    store(training, values, index);
    if (taken.refused) {
      refuse(training, index, taken);
      return training.refusal_;
    }
    training.mistakes_ += taken.mistake ? 1 : 0;
    ++training.next_example_;
    const bool ended = training.next_example_ == training.examples_.size();
    if (ended) {
      end_epoch(training, output, values, training.mistakes_);
    }
    return {index, taken.output, taken.delta, taken.mistake, ended, false};
  }

  using OnEpoch = std::function<void(const TrainingEpoch&)>;

  // Ends the epoch under way, then (for a whole training) more until
  // training_goes_on() says no; stops at a refused step. The neuron as the
  // steps left it, at the end and for each call of `on_epoch`.
  template <typename Output>
  static void run_epochs(Training& training, const Output& output,
                         bool whole_training, std::int32_t limit,
                         const OnEpoch* on_epoch) {
    if constexpr (!Output::kCallsNeuron) {
      run_plain_epochs(training, whole_training, limit, on_epoch);
    } else {
      const std::size_t count = training.examples_.size();
      Values values = values_of(training);
      do {
        begin_epoch(training);
        if (!finish_checked(training, output, values)) {
          break;
        }
        if (on_epoch != nullptr) {
          store(training, values, count - 1);
          (*on_epoch)(training.last_epoch_);
          values = values_of(training);
        }
      } while (whole_training && training_goes_on(training, limit));
      store(training, values,
            training.refused_ ? training.refusal_.example : count - 1);
    }
  }

  // Where a training stands: the last epoch ended, and the place and the
  // mistakes of the one under way.
  struct Place {
    TrainingEpoch last;
    std::size_t next;
    std::size_t mistakes;
  };

  static Place place_of(const Training& training) {
    return {training.last_epoch_, training.next_example_, training.mistakes_};
  }

  static void set_place(Training& training, const Place& place) {
    training.last_epoch_ = place.last;
    training.next_example_ = place.next;
    training.mistakes_ = place.mistakes;
  }

  // run_epochs for a plain neuron, whose steps call nothing: the values and
  // the place in locals, the training's own fields set when it stops or
  // before anything else looks (the callback, the look-ahead). Each epoch's
  // values are checked once, at its end: an infinity or a not-a-number, once
  // in a value, stays there through any additions, so they tell whether a
  // step on the way would have been refused. Only then does the epoch go
  // again from where it began, each step checked, to stop at that step.
  static void run_plain_epochs(Training& training, bool whole_training,
                               std::int32_t limit, const OnEpoch* on_epoch) {
    const ThresholdOutput output;
    const TrainingExample* const examples = training.examples_.data();
    const std::size_t count = training.examples_.size();
    const double rate = training.rate_;
    bool watched = training.search_.phase != Search::kOff;
    begin_epoch(training);
    Values values = values_of(training);
    Place place = place_of(training);
    for (;;) {
      const Values before = values;
      std::size_t mistakes = place.mistakes;
      run_unchecked(examples, place.next, count, rate, values, mistakes);
      if (surely_finite(values)) {
        place = {{place.last.number + 1,
                  mistakes,
                  {values[0], values[1]},
                  values[2]},
                 0,
                 0};
        if (!watched && on_epoch == nullptr) {
          // As training_goes_on(): no step was refused, and the number is
          // below the limit, so the next epoch can begin.
          if (!whole_training || mistakes == 0 || place.last.number >= limit) {
            break;
          }
          continue;
        }
        set_place(training, place);
        if (watched) {
          training.repeated_epoch_ = repeated_by_last_epoch(training, output);
        }
      } else {
        values = before;
        set_place(training, place);
        const bool ended = finish_checked(training, output, values);
        place = place_of(training);
        if (!ended) {
          break;
        }
      }
      // The training's fields are set: on as any call goes on from them.
      if (on_epoch != nullptr) {
        store(training, values, count - 1);
        (*on_epoch)(training.last_epoch_);
        // It may have changed the neuron or the training.
        values = values_of(training);
        place = place_of(training);
        watched = training.search_.phase != Search::kOff;
      }
      if (!(whole_training && training_goes_on(training, limit))) {
        break;
      }
      begin_epoch(training);
    }
    set_place(training, place);
    store(training, values,
          training.refused_ ? training.refusal_.example : count - 1);
  }

  // The steps left in the epoch under way, each checked, its place kept as
  // it goes (should a derived neuron's output() throw, its cells hold the
  // values it was asked with); false at a refused step.
  template <typename Output>
  static bool finish_checked(Training& training, const Output& output,
                             Values& values) {
    const std::size_t count = training.examples_.size();
    for (; training.next_example_ < count; ++training.next_example_) {
      const Taken taken =
          learn<true>(output, training.examples_[training.next_example_],
                      training.rate_, values);
      if (taken.refused) {
        refuse(training, training.next_example_, taken);
        return false;
      }
      training.mistakes_ += taken.mistake ? 1 : 0;
    }
    end_epoch(training, output, values, training.mistakes_);
    return true;
  }

  static bool training_goes_on(const Training& training, std::int32_t limit) {
    return !training.converged() && training.last_epoch_.number < limit &&
           !training.refused_ && training.repeated_epoch_ == 0;
  }

  // The look-ahead: a whole epoch from `values`, without the training's
  // state; false when no repeat can follow, as that epoch makes no mistake
  // (learning is done) or refuses a step (training stops there).
  template <typename Output>
  static bool scout_epoch(Training& training, const Output& output,
                          Values& values) {
    ++training.search_.scouted;
    std::size_t mistakes = 0;
    for (const TrainingExample& example : training.examples_) {
      const Taken taken = learn<true>(output, example, training.rate_, values);
      if (taken.refused) {
        return false;
      }
      mistakes += taken.mistake ? 1 : 0;
    }
    return mistakes != 0;
  }

  static Values start_values(const Training& training) {
    return {training.start_.weights[0], training.start_.weights[1],
            training.start_.bias};
  }

  // Brent's search: the tortoise waits at an end while the hare runs up to
  // `power` ends past it, then jumps there and `power` doubles. The first
  // match gives the cycle's length; a second pass, the hare that length
  // ahead of the tortoise from end 0, finds where it starts.
  template <typename Output>
  static void begin_search(Training& training, const Output& output) {
    Search& search = training.search_;
    search.tortoise = start_values(training);
    search.tortoise_end = 0;
    search.clear_through = 0;  // end 0 has none before it
    search.power = 1;
    search.phase = Search::kNone;
    if (!scout_epoch(training, output, search.tortoise)) {
      return;
    }
    search.hare = search.tortoise;
    search.hare_end = 1;
    if (scout_epoch(training, output, search.hare)) {
      search.phase = Search::kSeekingLength;
    }
  }

  template <typename Output>
  static void advance_search(Training& training, const Output& output) {
    Search& search = training.search_;
    const std::int64_t apart = search.hare_end - search.tortoise_end;
    if (search.phase == Search::kSeekingLength) {
      if (same(search.tortoise, search.hare)) {
        seek_start(training, output, apart);
        return;
      }
      // No match within `apart` of the tortoise: either the cycle starts
      // past the tortoise, or it is longer than `apart`.
      search.clear_through = std::max(search.clear_through,
                                      std::min(search.tortoise_end + 1, apart));
      if (apart == search.power) {
        search.tortoise = search.hare;
        search.tortoise_end = search.hare_end;
        search.power *= 2;
      }
      ++search.hare_end;
      if (!scout_epoch(training, output, search.hare)) {
        search.phase = Search::kNone;
      }
      return;
    }
    // Seeking the start, the hare `length` ahead.
    if (same(search.tortoise, search.hare)) {
      search.first_repeat = search.hare_end;
      search.phase = Search::kFound;
      return;
    }
    search.clear_through = std::max(search.clear_through, search.hare_end);
    ++search.tortoise_end;
    ++search.hare_end;
    // Both ends were reached before, so neither fails here, unless the
    // activation is not the function of its argument it must be.
    if (!scout_epoch(training, output, search.tortoise) ||
        !scout_epoch(training, output, search.hare)) {
      search.phase = Search::kNone;
    }
  }

  template <typename Output>
  static void seek_start(Training& training, const Output& output,
                         std::int64_t length) {
    Search& search = training.search_;
    search.length = length;
    search.tortoise = start_values(training);
    search.tortoise_end = 0;
    search.phase = Search::kNone;  // unless each end is reached again
    if (!scout_epoch(training, output, search.tortoise)) {
      return;
    }
    search.hare = search.tortoise;
    for (search.hare_end = 0; search.hare_end < length; ++search.hare_end) {
      if (!scout_epoch(training, output, search.hare)) {
        return;
      }
    }
    search.phase = Search::kSeekingStart;
  }

  // The earlier epoch whose end the last epoch's end repeats, when that is
  // the first repeat; 0 otherwise. Looks ahead as far as it needs.
  template <typename Output>
  static std::int32_t repeated_by_last_epoch(Training& training,
                                             const Output& output) {
    const TrainingEpoch& last = training.last_epoch_;
    if (last.number == 0 || last.mistakes == 0) {
      return 0;
    }
    const std::int64_t end = last.number - 1;
    Search& search = training.search_;
    const auto seeking = [&search] {
      return search.phase == Search::kSeekingLength ||
             search.phase == Search::kSeekingStart;
    };
    {
      const CellsKept kept(training.weights_, training.inputs_, training.bias_);
      // A few epochs looked ahead for each that ends keep the search clear
      // of the epochs training reaches (its hare at 4 (end + 1) has cleared
      // end), so that it never catches up many epochs at once, which would
      // hold the caller as long as they take.
      for (int i = 0; i < kLookAheadPerEpoch && seeking(); ++i) {
        advance_search(training, output);
      }
      while (seeking() && search.clear_through < end) {
        advance_search(training, output);
        // Brent's search clears end `end` within 16 (end + 1) + 8 epochs
        // run ahead, the second pass included; past that it is at fault,
        // and gives up rather than run on.
        if (search.scouted > 16 * (end + 1) + 8) {
          search.phase = Search::kNone;
        }
      }
    }
    const Values ended = {last.weights[0], last.weights[1], last.bias};
    if (search.phase != Search::kFound || end != search.first_repeat ||
        !same(ended, search.tortoise)) {
      return 0;
    }
    return static_cast<std::int32_t>(search.first_repeat - search.length + 1);
  }

  template <typename Output>
  static void watch_for_repeats(Training& training, const Output& output) {
    if (training.search_.phase == Search::kOff) {
      const CellsKept kept(training.weights_, training.inputs_, training.bias_);
      begin_search(training, output);
    }
    training.repeated_epoch_ = repeated_by_last_epoch(training, output);
  }
};

}  // namespace neuron_internal

using neuron_internal::TrainingRule;

PerceptronTraining::PerceptronTraining(Neuron& neuron,
                                       std::vector<TrainingExample> examples,
                                       double rate)
    : neuron_(with_two_inputs(neuron)),
      weights_(&neuron.weight(0)),
      inputs_(&neuron.input(0)),
      bias_(&neuron.bias()),
      plain_(typeid(neuron) == typeid(Neuron)),
      examples_(checked(std::move(examples))),
      rate_(checked_rate(rate)),
      start_{0, 0, {weights_[0], weights_[1]}, *bias_},
      last_epoch_(start_) {}

TrainingStep PerceptronTraining::step() {
  return TrainingRule::with_output(*this, [this](const auto& output) {
    return TrainingRule::step(*this, output);
  });
}

TrainingEpoch PerceptronTraining::finish_epoch() {
  using neuron_internal::ThresholdOutput;
  if (refused_) {
    return last_epoch_;
  }
  if (!plain_) {
    TrainingRule::run_epochs(
        *this, neuron_internal::NeuronOutput{neuron_, weights_, inputs_, bias_},
        false, 0, nullptr);
    return last_epoch_;
  }
  // One epoch as run_plain_epochs goes through it, with nothing to look at
  // before its end.
  TrainingRule::begin_epoch(*this);
  const std::size_t count = examples_.size();
  neuron_internal::Values values = TrainingRule::values_of(*this);
  const neuron_internal::Values before = values;
  std::size_t mistakes = mistakes_;
  neuron_internal::run_unchecked(examples_.data(), next_example_, count, rate_,
                                 values, mistakes);
  if (neuron_internal::surely_finite(values)) {
    TrainingRule::end_epoch(*this, ThresholdOutput{}, values, mistakes);
  } else {
    values = before;
    TrainingRule::finish_checked(*this, ThresholdOutput{}, values);
  }
  TrainingRule::store(*this, values, refused_ ? refusal_.example : count - 1);
  return last_epoch_;
}

TrainingEpoch PerceptronTraining::train(std::int32_t limit) {
  return train(limit, std::function<void(const TrainingEpoch&)>());
}

TrainingEpoch PerceptronTraining::train(
    std::int32_t limit,
    const std::function<void(const TrainingEpoch&)>& on_epoch) {
  if (TrainingRule::training_goes_on(*this, limit)) {
    TrainingRule::with_output(*this, [&](const auto& output) {
      TrainingRule::run_epochs(*this, output, true, limit,
                               on_epoch ? &on_epoch : nullptr);
    });
  }
  return last_epoch_;
}

void PerceptronTraining::reset() {
  weights_[0] = start_.weights[0];
  weights_[1] = start_.weights[1];
  *bias_ = start_.bias;
  last_epoch_ = start_;
  next_example_ = 0;
  mistakes_ = 0;
  refused_ = false;
  refusal_ = TrainingStep{};
  repeated_epoch_ = 0;
}

void PerceptronTraining::watch_for_repeats() {
  TrainingRule::with_output(*this, [this](const auto& output) {
    TrainingRule::watch_for_repeats(*this, output);
  });
}
