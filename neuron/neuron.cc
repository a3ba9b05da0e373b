#include "neuron/neuron.h"

#include <algorithm>
#include <cfloat>
#include <iostream>
#include <new>

// The sum must round each product and each addition to double. Arithmetic
// in a wider type (the x87 unit of 32-bit x86) rounds twice and changes the
// sign of sums near zero.
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic is evaluated in a wider type here; on 32-bit "
              "x86 build with -msse2 -mfpmath=sse");

double weight_fallback = 0.0;
double input_fallback = 0.0;

namespace {

// The text thrown when an array cannot be allocated; callers catch a char*.
char allocation_failure[] = "memory allocation failure\n";

std::unique_ptr<double[]> make_array(std::int32_t count, double value) {
  try {
    auto array = std::make_unique<double[]>(static_cast<std::size_t>(count));
    std::fill_n(array.get(), count, value);
    return array;
  } catch (const std::bad_alloc&) {
    throw allocation_failure;
  }
}

}  // namespace

// Members are built in declaration order: weights, then inputs. If the inputs
// cannot be allocated, the weights already built are released by unwinding.
Neuron::Neuron(std::int32_t count)
    : weights(make_array(std::max(count, 0), 1.0)),
      inputs(make_array(std::max(count, 0), 0.0)),
      input_count(std::max(count, 0)) {}

// The weights first, then the inputs, each pointer left null: the order in
// which the class has always released them. Left to the members' own
// destructors, the inputs, declared last, would go first.
Neuron::~Neuron() {
  weights.reset();
  inputs.reset();
}

double& Neuron::weight(std::int32_t index) {
  if (index < 0 || index >= input_count) {
    std::cout << "  weight index out of domain\n";
    return weight_fallback;
  }
  return weights[index];
}

double& Neuron::input(std::int32_t index) {
  if (index < 0 || index >= input_count) {
    std::cout << "  input index out of domain\n";
    return input_fallback;
  }
  return inputs[index];
}

double& Neuron::bias() { return bias_value; }

// driver/table.cc mirrors this arithmetic for a plain Neuron (the bias, then
// each rounded product added, then Neuron::activation) to write whole runs
// of cells at once: change both together. Its tests compare the two paths.
double Neuron::output() const {
  double sum = bias_value;
  for (std::int32_t i = 0; i < input_count; ++i) {
    // Rounded product, then rounded sum: the build forbids fusing the two.
    const double product = weights[i] * inputs[i];
    sum = product + sum;
  }
  return activation(sum);
}

double Neuron::activation(double net) const {
  if (net > 0.0) {
    return 1.0;
  }
  if (net == 0.0) {
    return 0.0;  // +0.0 for -0.0 too, so the table never shows "-0"
  }
  return -1.0;  // below zero, or not a number
}
