#ifndef WEB_BRIDGE_LEARNING_H_
#define WEB_BRIDGE_LEARNING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/perceptron.h"
#include "web/bridge/picture.h"

// Why a training of the page's cannot go on.
enum class Halt {
  kNone,
  kRefused,          // the next step would take a weight or the bias past
                     // the doubles, so the library refused it
  kLastEpochNumber,  // the epochs are numbered up to the largest int32
};

// One step as the page shows it, its arithmetic included: the example, the
// sum and the output before any change, and for a mistake delta = rate *
// (target - output) and the values before and after it.
struct StepShown {
  Halt halt = Halt::kNone;  // when not kNone, no step was taken
  std::int32_t epoch = 0;   // the epoch the step belongs to
  std::int32_t example = 0;
  Inputs inputs{};
  double target = 0.0;
  double sum = 0.0;
  double output = 0.0;
  bool mistake = false;
  double delta = 0.0;
  NeuronValues before{};
  NeuronValues after{};
  bool ended_epoch = false;
};

// An epoch's end: its number, its mistakes, the values after it.
struct EpochShown {
  std::int32_t number = 0;
  std::int32_t mistakes = 0;
  NeuronValues after{};
};

// Where a training stands: the values now, the next example (0 when no
// epoch is under way), whether the last epoch made no mistake, its halt, the
// epoch the last epoch repeats (0 when it is not the first repeat), and that
// last epoch (epoch 0 with the start's values before any).
struct TrainingState {
  NeuronValues values{};
  std::int32_t next_example = 0;
  bool converged = false;
  Halt halt = Halt::kNone;
  std::int32_t repeats = 0;
  EpochShown last{};
};

// The library's perceptron rule on a neuron of the page's own, watched for
// the first epoch that repeats an earlier one, a step, the rest of an epoch
// or a slice of epochs per call, so that the page can show each step and
// keep a long training from freezing it.
class PageTraining {
 public:
  // Null when the library refuses the training (no example, a target
  // neither 1 nor -1, a rate not finite or not above zero) or there is no
  // memory for it.
  static std::unique_ptr<PageTraining> make(
      const NeuronValues& start, double rate,
      std::vector<TrainingExample> examples);

  StepShown step();
  // The last step taken, by step(), finish_epoch() or train(); epoch 0
  // before any. Those of an epoch or a training are taken again by the
  // library's rule on a neuron of its own from the start of their epoch.
  StepShown last_step() const;
  // The steps left in the epoch under way, or a whole epoch; its halt.
  Halt finish_epoch();
  // Ends epochs as the library's train(limit) does, but at most `most` of
  // them; those it ended, kept until the next call.
  const std::vector<EpochShown>& train(std::int32_t limit, std::int32_t most);
  void reset();
  TrainingState state() const;

  PageTraining(const NeuronValues& start, double rate,
               std::vector<TrainingExample> examples);

 private:
  NeuronValues values() const;
  Halt halt() const;

  Neuron neuron_;  // before training_, which keeps a reference to it
  PerceptronTraining training_;
  double rate_;
  bool last_epoch_number_reached_ = false;
  std::vector<EpochShown> ended_;
  // The last step when step() took it; otherwise it is taken again from the
  // start of its epoch: the values the last ended epoch started from.
  StepShown last_step_;
  bool last_step_known_ = true;
  NeuronValues last_ended_start_{};
};

#endif  // WEB_BRIDGE_LEARNING_H_
