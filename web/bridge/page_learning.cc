// The page's training: the library's perceptron rule on a neuron of the
// page's own, a step, an epoch or a slice of epochs per call, so that the
// page can show each step and keep a long training from freezing it. Called
// from the page's script through WebAssembly; the page holds each training
// by the handle page_training_new gives until it passes it to
// page_training_delete.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/perceptron.h"

namespace {

constexpr std::int32_t kInputCount = 2;
// An epoch's end as the page reads it: its number, its mistakes, the two
// weights and the bias after it.
constexpr std::size_t kEpochDoubles = 5;

// Weight 0, weight 1 and the bias.
using Weights = std::array<double, 3>;

// Why a training cannot go on; the page shows each in its own words.
enum class Halt : int {
  kNone = 0,
  kBeyondDoubles = 1,    // a step would take a weight or the bias past them
  kLastEpochNumber = 2,  // epochs are numbered up to the largest int32
};

Neuron& with_weights(Neuron& neuron, const Weights& weights) {
  neuron.weight(0) = weights[0];
  neuron.weight(1) = weights[1];
  neuron.bias() = weights[2];
  return neuron;
}

void write_epoch(const TrainingEpoch& epoch, double* out) {
  out[0] = epoch.number;
  out[1] = static_cast<double>(epoch.mistakes);
  out[2] = epoch.weights[0];
  out[3] = epoch.weights[1];
  out[4] = epoch.bias;
}

}  // namespace

// A training of the page's: its neuron and the rule's training of it. A
// step that would take a weight or the bias to an infinity or a
// not-a-number is undone and halts the training until reset(), so that the
// page never shows such a value as learned.
class PageTraining {
 public:
  PageTraining(const Weights& start, std::vector<TrainingExample> examples,
               double rate)
      : training_(with_weights(neuron_, start), std::move(examples), rate) {}

  // One step of the rule into `taken`, unless the training has halted.
  Halt step(TrainingStep& taken) {
    if (halt_ != Halt::kNone) {
      return halt_;
    }
    // The rule throws rather than begin an epoch it cannot number; asked
    // first, as a try block here would slow every step of the wasm.
    if (!training_.epoch_under_way() &&
        training_.epochs() == std::numeric_limits<std::int32_t>::max()) {
      halt_ = Halt::kLastEpochNumber;
      return halt_;
    }
    taken = training_.step();
    if (taken.refused) {  // the library kept the weights and the bias
      halt_ = Halt::kBeyondDoubles;
    }
    return halt_;
  }

  // The steps left in the epoch under way, or a whole epoch when none is.
  Halt finish_epoch() {
    TrainingStep taken{};
    do {
      if (step(taken) != Halt::kNone) {
        return halt_;
      }
    } while (!taken.ended_epoch);
    return halt_;
  }

  // Ends epochs as the rule's train(limit) does, the one under way first,
  // but at most `most` of them, and stops at a halt; the epochs it ended,
  // kept until the next call.
  const std::vector<TrainingEpoch>& train(std::int32_t limit,
                                          std::size_t most) {
    ended_.clear();
    while (ended_.size() < most && !training_.converged() &&
           training_.epochs() < limit && finish_epoch() == Halt::kNone) {
      ended_.push_back(training_.last_epoch());
    }
    return ended_;
  }

  void reset() {
    training_.reset();
    halt_ = Halt::kNone;
  }

  Weights weights() {
    return {neuron_.weight(0), neuron_.weight(1), neuron_.bias()};
  }
  const PerceptronTraining& training() const { return training_; }
  Halt halt() const { return halt_; }

 private:
  Neuron neuron_{kInputCount};  // before training_, which keeps a reference
  PerceptronTraining training_;
  Halt halt_ = Halt::kNone;
  std::vector<TrainingEpoch> ended_;  // train()'s, its memory kept for the next
};

// A training from these weights and bias at `rate` on `count` examples,
// each three doubles at `examples`: input 0, input 1 and the target, 1 or
// -1. Null when it cannot be made (no example, another target, no memory).
extern "C" EMSCRIPTEN_KEEPALIVE PageTraining* page_training_new(
    double weight0, double weight1, double bias, double rate,
    const double* examples, int count) {
  std::vector<TrainingExample> list;
  try {
    for (int i = 0; i < count; ++i) {
      const double* example = examples + 3 * i;
      list.push_back({{example[0], example[1]}, example[2]});
    }
    return std::make_unique<PageTraining>(Weights{weight0, weight1, bias},
                                          std::move(list), rate)
        .release();
  } catch (const std::invalid_argument&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const char*) {  // the neuron's own allocation failure
    return nullptr;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_training_delete(
    PageTraining* training) {
  const std::unique_ptr<PageTraining> owned(training);
}

// One step into `step`: its example's index, the output before any change,
// whether that was a mistake and whether the step ended its epoch (1 or 0);
// returns the halt (a Halt), 0 when the step was taken.
extern "C" EMSCRIPTEN_KEEPALIVE int page_training_step(PageTraining* training,
                                                       double* step) {
  TrainingStep taken{};
  const Halt halt = training->step(taken);
  if (halt == Halt::kNone) {
    step[0] = static_cast<double>(taken.example);
    step[1] = taken.output;
    step[2] = taken.mistake ? 1 : 0;
    step[3] = taken.ended_epoch ? 1 : 0;
  }
  return static_cast<int>(halt);
}

// The steps left in the epoch under way, or a whole epoch; the halt.
extern "C" EMSCRIPTEN_KEEPALIVE int page_training_finish_epoch(
    PageTraining* training) {
  return static_cast<int>(training->finish_epoch());
}

// At most `most` epochs towards `limit`, each into `epochs` (five doubles
// an epoch: number, mistakes, weight 0, weight 1, bias); how many ended.
// The halt, if any, is page_training_halt's.
extern "C" EMSCRIPTEN_KEEPALIVE int page_training_train(PageTraining* training,
                                                        int limit, int most,
                                                        double* epochs) {
  const std::vector<TrainingEpoch>& ended =
      training->train(limit, most > 0 ? static_cast<std::size_t>(most) : 0);
  for (std::size_t i = 0; i < ended.size(); ++i) {
    write_epoch(ended[i], epochs + kEpochDoubles * i);
  }
  return static_cast<int>(ended.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_training_reset(
    PageTraining* training) {
  training->reset();
}

extern "C" EMSCRIPTEN_KEEPALIVE int page_training_halt(PageTraining* training) {
  return static_cast<int>(training->halt());
}

// Where the training stands, into `state`: the two weights and the bias
// now, the index of the next example (0 when no epoch is under way), and
// whether the last epoch ended made no mistake (1 or 0); into `last` that
// epoch (five doubles, as page_training_train writes them), epoch 0 with the
// weights training started from before any.
extern "C" EMSCRIPTEN_KEEPALIVE void page_training_state(PageTraining* training,
                                                         double* state,
                                                         double* last) {
  const Weights weights = training->weights();
  state[0] = weights[0];
  state[1] = weights[1];
  state[2] = weights[2];
  state[3] = static_cast<double>(training->training().next_example());
  state[4] = training->training().converged() ? 1 : 0;
  write_epoch(training->training().last_epoch(), last);
}
