// Time per step of the perceptron rule, each case against a plain
// hand-written loop of the same rule from the same start:
// - XOR (which never converges) for a million epochs by finish_epoch(), by
//   train(), and by step();
// - AND to convergence (6 epochs) repeated 100,000 times by reset() and
//   train(), against the loop started afresh each time.
// Two more show what a call per epoch or per step costs by itself: the
// plain loop's epoch or step called through a pointer. Every case checks
// that it ends with the plain loop's weights and bias, bit for bit.
// bench/training_ratios.sh runs rounds of it and gives the medians of the
// per-round ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/perceptron.h"

namespace {

const std::vector<TrainingExample> kXor = {
    {{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, -1}};
const std::vector<TrainingExample> kAnd = {
    {{0, 0}, -1}, {{0, 1}, -1}, {{1, 0}, -1}, {{1, 1}, 1}};
constexpr std::int32_t kXorEpochs = 1000000;
constexpr int kAndTrainings = 100000;

// Weight 0, weight 1 and the bias.
struct Values {
  double weight0, weight1, bias;
};

// Bit for bit, a zero's sign included.
bool same(const Values& a, const Values& b) {
  std::uint64_t bits_a[3];
  std::uint64_t bits_b[3];
  std::memcpy(bits_a, &a, sizeof(bits_a));
  std::memcpy(bits_b, &b, sizeof(bits_b));
  return bits_a[0] == bits_b[0] && bits_a[1] == bits_b[1] &&
         bits_a[2] == bits_b[2];
}

Values values_of(Neuron& neuron) {
  return {neuron.weight(0), neuron.weight(1), neuron.bias()};
}

// The rule as one would write it by hand: the neuron's sum and threshold
// inline, epochs until one makes no mistake or `limit` have ended.
struct PlainRun {
  Values values;
  std::int32_t epochs;
  std::int64_t steps;
};

// One step of the rule; true for a mistake.
bool plain_step(const TrainingExample& example, double rate, Values& values) {
  double sum = values.bias;
  sum = values.weight0 * example.inputs[0] + sum;
  sum = values.weight1 * example.inputs[1] + sum;
  const double output = sum > 0 ? 1.0 : sum == 0 ? 0.0 : -1.0;
  if (output == example.target) {
    return false;
  }
  const double delta = rate * (example.target - output);
  values.weight0 = values.weight0 + delta * example.inputs[0];
  values.weight1 = values.weight1 + delta * example.inputs[1];
  values.bias = values.bias + delta;
  return true;
}

// One epoch of the rule; its mistakes.
std::size_t plain_epoch(const std::vector<TrainingExample>& examples,
                        double rate, Values& values) {
  std::size_t mistakes = 0;
  for (const TrainingExample& example : examples) {
    mistakes += plain_step(example, rate, values) ? 1 : 0;
  }
  return mistakes;
}

PlainRun plain_training(const std::vector<TrainingExample>& examples,
                        double rate, Values values, std::int32_t limit) {
  std::int32_t epochs = 0;
  std::int64_t steps = 0;
  while (epochs < limit) {
    const std::size_t mistakes = plain_epoch(examples, rate, values);
    steps += static_cast<std::int64_t>(examples.size());
    ++epochs;
    if (mistakes == 0) {
      break;
    }
  }
  return {values, epochs, steps};
}

constexpr Values kStart = {1, 1, 0};

// What the plain loop ends with, for the cases to match.
const PlainRun& plain_xor() {
  static const PlainRun run = plain_training(kXor, 1, kStart, kXorEpochs);
  return run;
}
const PlainRun& plain_and() {
  static const PlainRun run = plain_training(kAnd, 1, kStart, 100);
  return run;
}

void check(benchmark::State& state, const Values& ended,
           const PlainRun& plain) {
  if (!same(ended, plain.values)) {
    state.SkipWithError("the weights differ from the plain loop's");
  }
}

void count_steps(benchmark::State& state, std::int64_t steps) {
  state.SetItemsProcessed(state.iterations() * steps);
}

void xor_plain_loop(benchmark::State& state) {
  std::vector<TrainingExample> examples = kXor;
  PlainRun run{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(examples.data());
    run = plain_training(examples, 1, kStart, kXorEpochs);
    benchmark::DoNotOptimize(run);
  }
  check(state, run.values, plain_xor());
  count_steps(state, plain_xor().steps);
}

// The plain loop's epoch and step called through a pointer the compiler
// cannot see through, as a library's are: what a call by itself costs.
void xor_plain_epoch_calls(benchmark::State& state) {
  std::size_t (*volatile epoch_call)(const std::vector<TrainingExample>&,
                                     double, Values&) = plain_epoch;
  std::vector<TrainingExample> examples = kXor;
  Values values{};
  for (auto _ : state) {
    values = kStart;
    for (std::int32_t epoch = 0; epoch < kXorEpochs; ++epoch) {
      epoch_call(examples, 1, values);
    }
    benchmark::DoNotOptimize(values);
  }
  check(state, values, plain_xor());
  count_steps(state, plain_xor().steps);
}

void xor_plain_step_calls(benchmark::State& state) {
  bool (*volatile step_call)(const TrainingExample&, double, Values&) =
      plain_step;
  std::vector<TrainingExample> examples = kXor;
  Values values{};
  for (auto _ : state) {
    values = kStart;
    for (std::int32_t epoch = 0; epoch < kXorEpochs; ++epoch) {
      for (const TrainingExample& example : examples) {
        step_call(example, 1, values);
      }
    }
    benchmark::DoNotOptimize(values);
  }
  check(state, values, plain_xor());
  count_steps(state, plain_xor().steps);
}

template <typename Train>
void xor_training(benchmark::State& state, Neuron& neuron, Train train) {
  neuron.weight(0) = kStart.weight0;
  neuron.weight(1) = kStart.weight1;
  neuron.bias() = kStart.bias;
  PerceptronTraining training(neuron, kXor, 1);
  for (auto _ : state) {
    training.reset();
    train(training);
    benchmark::DoNotOptimize(training.last_epoch());
  }
  check(state, values_of(neuron), plain_xor());
  count_steps(state, plain_xor().steps);
}

void xor_finish_epoch(benchmark::State& state) {
  Neuron neuron(2);
  xor_training(state, neuron, [](PerceptronTraining& training) {
    for (std::int32_t epoch = 0; epoch < kXorEpochs; ++epoch) {
      training.finish_epoch();
    }
  });
}

void xor_train(benchmark::State& state) {
  Neuron neuron(2);
  xor_training(state, neuron, [](PerceptronTraining& training) {
    training.train(kXorEpochs);
  });
}

void xor_step(benchmark::State& state) {
  Neuron neuron(2);
  // The count read once: the loop calls nothing but step().
  const std::int64_t steps = plain_xor().steps;
  xor_training(state, neuron, [steps](PerceptronTraining& training) {
    for (std::int64_t step = 0; step < steps; ++step) {
      training.step();
    }
  });
}

// A derived neuron, every step through its virtual activation: not held to
// the plain loop, shown for what the call costs.
class SameThreshold : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override {
    return Neuron::activation(net);
  }
};

void xor_train_derived(benchmark::State& state) {
  SameThreshold neuron(2);
  xor_training(state, neuron, [](PerceptronTraining& training) {
    training.train(kXorEpochs);
  });
}

void and_plain_loop(benchmark::State& state) {
  std::vector<TrainingExample> examples = kAnd;
  PlainRun run{};
  for (auto _ : state) {
    for (int i = 0; i < kAndTrainings; ++i) {
      benchmark::DoNotOptimize(examples.data());
      run = plain_training(examples, 1, kStart, 100);
      benchmark::DoNotOptimize(run);
    }
  }
  check(state, run.values, plain_and());
  count_steps(state, plain_and().steps * kAndTrainings);
}

void and_train(benchmark::State& state) {
  Neuron neuron(2);
  PerceptronTraining training(neuron, kAnd, 1);
  for (auto _ : state) {
    for (int i = 0; i < kAndTrainings; ++i) {
      training.reset();
      training.train(100);
      benchmark::DoNotOptimize(training.last_epoch());
    }
  }
  if (training.epochs() != plain_and().epochs) {
    state.SkipWithError("the epochs differ from the plain loop's");
  }
  check(state, values_of(neuron), plain_and());
  count_steps(state, plain_and().steps * kAndTrainings);
}

}  // namespace

BENCHMARK(xor_plain_loop)->Name("training/xor/plain_loop");
BENCHMARK(xor_finish_epoch)->Name("training/xor/finish_epoch");
BENCHMARK(xor_train)->Name("training/xor/train");
BENCHMARK(xor_step)->Name("training/xor/step");
BENCHMARK(xor_plain_epoch_calls)->Name("training/xor/plain_epoch_calls");
BENCHMARK(xor_plain_step_calls)->Name("training/xor/plain_step_calls");
BENCHMARK(xor_train_derived)->Name("training/xor/train_derived");
BENCHMARK(and_plain_loop)->Name("training/and/plain_loop");
BENCHMARK(and_train)->Name("training/and/train");

BENCHMARK_MAIN();
