#include "neuron/neuron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

#include "testutil/fakes/captured_stdout.h"
#include "testutil/fakes/identity_neuron.h"

namespace {

// A copy would share the arrays and free them twice.
static_assert(!std::is_copy_constructible_v<Neuron>);
static_assert(!std::is_copy_assignable_v<Neuron>);
static_assert(std::has_virtual_destructor_v<Neuron>);

TEST(Neuron, NewNeuronHasUnitWeightsZeroInputsAndZeroBias) {
  Neuron neuron(3);
  CapturedStdout out;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(neuron.weight(i), 1.0) << i;
    EXPECT_EQ(neuron.input(i), 0.0) << i;
  }
  EXPECT_EQ(neuron.bias(), 0.0);
  EXPECT_EQ(neuron.output(), 0.0);
  neuron.bias() = 0.25;
  EXPECT_EQ(neuron.output(), 1.0);
  neuron.bias() = -0.25;
  EXPECT_EQ(neuron.output(), -1.0);
  EXPECT_EQ(out.take(), "");
}

TEST(Neuron, AccessorsReachTheElementsTheyName) {
  Neuron neuron(2);
  neuron.weight(0) = 2.0;
  neuron.weight(1) = 3.0;
  neuron.input(0) = 5.0;
  neuron.input(1) = 7.0;
  neuron.bias() = 1.0;
  EXPECT_EQ(neuron.weight(0), 2.0);
  EXPECT_EQ(neuron.weight(1), 3.0);
  EXPECT_EQ(neuron.input(0), 5.0);
  EXPECT_EQ(neuron.input(1), 7.0);
  // 1 + 10 + 21 = 32: each element took part once.
  EXPECT_EQ(neuron.output(), 1.0);
  neuron.bias() = -31.0;
  EXPECT_EQ(neuron.output(), 0.0);
}

// The fallback cells are process-wide and never reset, and other tests write
// them too, so this one gives both a known value first: it holds in any order.
TEST(Neuron, IndexOutOfDomainWritesItsMessageAndUsesSeparateFallbackCells) {
  weight_fallback = 0.0;
  input_fallback = 0.0;
  Neuron neuron(3);
  CapturedStdout out;

  neuron.weight(-1) = 8.0;
  EXPECT_EQ(out.take(), "  weight index out of domain\n");
  neuron.weight(3) = 9.0;
  EXPECT_EQ(out.take(), "  weight index out of domain\n");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(neuron.weight(i), 1.0) << i;
  }

  neuron.weight(7) = 5.0;
  EXPECT_EQ(neuron.weight(9), 5.0);  // one cell shared by every bad index
  EXPECT_EQ(weight_fallback, 5.0);
  EXPECT_EQ(out.take(),
            "  weight index out of domain\n"
            "  weight index out of domain\n");

  EXPECT_EQ(neuron.input(9), 0.0);  // not the weights' cell
  EXPECT_EQ(out.take(), "  input index out of domain\n");
  neuron.input(-5) = 4.0;
  EXPECT_EQ(Neuron(1).input(1), 4.0);  // shared by all neurons
  EXPECT_EQ(weight_fallback, 5.0);
  EXPECT_EQ(out.take(),
            "  input index out of domain\n"
            "  input index out of domain\n");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(neuron.input(i), 0.0) << i;
  }
  EXPECT_EQ(neuron.output(), 0.0);
  EXPECT_EQ(out.take(), "");
}

// A const neuron reads as the non-const accessors do: in domain the values
// set, out of domain the message line, then the fallback cell's value.
TEST(Neuron, ConstNeuronReadsTheValuesAndTheFallbacksOutOfDomain) {
  weight_fallback = 0.0;
  input_fallback = 0.0;
  Neuron writable(3);
  const Neuron& neuron = writable;
  // Values a narrower type would not hold: 0.1's double, 1e300.
  writable.weight(0) = 0.1;
  writable.weight(2) = -0.0;
  writable.input(1) = 1e300;
  writable.input(2) = 7.0;
  writable.bias() = -0.1;
  CapturedStdout out;
  const double weights[] = {0.1, 1.0, -0.0};
  const double inputs[] = {0.0, 1e300, 7.0};
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(neuron.weight(i), weights[i]) << i;
    EXPECT_EQ(std::signbit(neuron.weight(i)), std::signbit(weights[i])) << i;
    EXPECT_EQ(neuron.input(i), inputs[i]) << i;
  }
  EXPECT_EQ(neuron.bias(), -0.1);
  EXPECT_EQ(neuron.input_count(), 3);
  EXPECT_EQ(out.take(), "");

  writable.weight(3) = 4.0;
  writable.input(-1) = 6.0;
  out.take();
  EXPECT_EQ(neuron.weight(-1), 4.0);
  EXPECT_EQ(out.take(), "  weight index out of domain\n");
  EXPECT_EQ(neuron.weight(3), 4.0);
  EXPECT_EQ(out.take(), "  weight index out of domain\n");
  EXPECT_EQ(neuron.input(3), 6.0);
  EXPECT_EQ(out.take(), "  input index out of domain\n");
  EXPECT_EQ(neuron.input(-2147483647 - 1), 6.0);
  EXPECT_EQ(out.take(), "  input index out of domain\n");

  for (const std::int32_t count : {0, 1, 2, -4}) {
    EXPECT_EQ(static_cast<const Neuron&>(Neuron(count)).input_count(),
              count < 0 ? 0 : count)
        << count;
  }
  EXPECT_EQ(weight_fallback, 4.0);
  EXPECT_EQ(input_fallback, 6.0);
}

TEST(Neuron, ActivationIsTheSignWithPositiveZeroAndNotANumberBelow) {
  const Neuron neuron(2);
  const double denorm_min = std::numeric_limits<double>::denorm_min();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double net;
    double expected;
  } cases[] = {
      {0.0, 0.0},
      {-0.0, 0.0},
      {denorm_min, 1.0},
      {-denorm_min, -1.0},
      {0.5, 1.0},
      {-0.5, -1.0},
      {infinity, 1.0},
      {-infinity, -1.0},
      {std::numeric_limits<double>::quiet_NaN(), -1.0},
      {-std::numeric_limits<double>::quiet_NaN(), -1.0},
  };
  for (const auto& c : cases) {
    const double result = neuron.activation(c.net);
    EXPECT_EQ(result, c.expected) << c.net;
    EXPECT_FALSE(std::signbit(result) && result == 0.0) << c.net;
  }
}

TEST(Neuron, SumStartsAtTheBiasAndAddsEachRoundedProductInOrder) {
  const struct {
    double bias, weight0, weight1, input0, input1, expected;
  } cases[] = {
      // Exactly zero.
      {0.0, 1.0, 1.0, 0.5, -0.5, 0.0},
      // 1 + 1e16 rounds to 1e16, so the bias is lost; added last it would win.
      {1.0, 1.0, 1.0, 1e16, -1e16, 0.0},
      // Overflow to an infinity, then infinity minus infinity: not a number.
      {0.0, 1e308, 1e308, 10.0, -10.0, -1.0},
  };
  for (const auto& c : cases) {
    Neuron neuron(2);
    neuron.bias() = c.bias;
    neuron.weight(0) = c.weight0;
    neuron.weight(1) = c.weight1;
    neuron.input(0) = c.input0;
    neuron.input(1) = c.input1;
    EXPECT_EQ(neuron.output(), c.expected) << c.bias << " " << c.input0;
  }
}

// (1 + 2^-27)^2 rounds to 1 + 2^-26 and cancels the bias exactly; a fused
// multiply-add would keep the 2^-54 and give 1. Compilers fuse only some
// paths of a loop, so the product takes every place in neurons of several
// sizes.
TEST(Neuron, ProductIsRoundedBeforeItIsAdded) {
  const double x = 1.0 + 0x1p-27;
  for (std::int32_t count = 1; count <= 9; ++count) {
    for (std::int32_t place = 0; place < count; ++place) {
      Neuron neuron(count);
      for (std::int32_t i = 0; i < count; ++i) {
        neuron.weight(i) = 0.0;
      }
      neuron.bias() = -(1.0 + 0x1p-26);
      neuron.weight(place) = x;
      neuron.input(place) = x;
      EXPECT_EQ(neuron.output(), 0.0) << count << " inputs, at " << place;
    }
  }
}

TEST(Neuron, WithoutInputsOrWithANegativeCountOutputIsTheBiasActivation) {
  for (const std::int32_t count : {0, -1, -2147483647 - 1}) {
    Neuron neuron(count);
    CapturedStdout out;
    for (const double bias : {2.0, 0.0, -2.0}) {
      neuron.bias() = bias;
      EXPECT_EQ(neuron.output(), neuron.activation(bias)) << count;
    }
    neuron.weight(0) = 3.0;
    neuron.input(0) = 3.0;
    EXPECT_EQ(out.take(),
              "  weight index out of domain\n"
              "  input index out of domain\n")
        << count;
    neuron.bias() = 0.0;
    EXPECT_EQ(neuron.output(), 0.0) << count;
  }
}

TEST(Neuron, OutputCallsTheDerivedActivation) {
  IdentityNeuron identity(2);
  Neuron& neuron = identity;
  neuron.bias() = 1.0;
  neuron.weight(0) = 2.0;
  neuron.weight(1) = 3.0;
  neuron.input(0) = 4.0;
  neuron.input(1) = 5.0;
  EXPECT_EQ(neuron.output(), 24.0);
  neuron.input(1) = -0.5;
  EXPECT_EQ(neuron.output(), 7.5);
}

}  // namespace
