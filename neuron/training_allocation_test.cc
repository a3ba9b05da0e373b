// A training's memory does not grow with its epochs: this binary replaces the
// global allocation functions and counts what a training allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "neuron/neuron.h"
#include "neuron/perceptron.h"
#include "testutil/fakes/replaced_allocation.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* test_allocate(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}

void test_release(void* block) noexcept { std::free(block); }

namespace {

// XOR never converges at rate 1 (its epochs from the 4th end at -2, 0, 1),
// so each call runs to its limit; watched, it stops at epoch 5, which
// repeats epoch 4.
TEST(TrainingAllocation, TrainingAllocatesNothingWhateverItsEpochs) {
  Neuron neuron(2);
  PerceptronTraining training(
      neuron, {{{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, -1}}, 1);
  std::int32_t calls = 0;
  const std::function<void(const TrainingEpoch&)> count =
      [&calls](const TrainingEpoch&) { ++calls; };
  for (const std::int32_t limit : {10, 100000}) {
    const long before = allocations;
    training.reset();
    training.train(limit);
    training.reset();
    training.train(limit, count);
    for (std::int32_t epoch = 0; epoch < 10; ++epoch) {
      training.finish_epoch();
      training.step();
    }
    EXPECT_EQ(allocations - before, 0) << limit;
  }
  EXPECT_EQ(calls, 100010);

  const long before = allocations;
  training.reset();
  training.watch_for_repeats();
  EXPECT_EQ(training.train(100000).number, 5);
  EXPECT_EQ(training.repeated_epoch(), 4);
  EXPECT_EQ(allocations - before, 0);
}

}  // namespace
