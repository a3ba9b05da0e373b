#include "neuron/neuron.h"

#include <algorithm>
#include <cfloat>
#include <iostream>
#include <new>

#include "neuron/threshold.h"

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

bool in_domain(std::int32_t index, std::int32_t count) {
  return index >= 0 && index < count;
}

double& weight_out_of_domain() {
  std::cout << "  weight index out of domain\n";
  return weight_fallback;
}

double& input_out_of_domain() {
  std::cout << "  input index out of domain\n";
  return input_fallback;
}

}  // namespace

// Members are built in declaration order: weights, then inputs. If the inputs
// cannot be allocated, the weights already built are released by unwinding.
Neuron::Neuron(std::int32_t count)
    : weights(make_array(std::max(count, 0), 1.0)),
      inputs(make_array(std::max(count, 0), 0.0)),
      input_count_value(std::max(count, 0)) {}

// The weights first, then the inputs, each pointer left null: the order in
// which the class has always released them. Left to the members' own
// destructors, the inputs, declared last, would go first.
Neuron::~Neuron() {
  weights.reset();
  inputs.reset();
}

double& Neuron::weight(std::int32_t index) {
  return in_domain(index, input_count_value) ? weights[index]
                                             : weight_out_of_domain();
}

double Neuron::weight(std::int32_t index) const {
  return in_domain(index, input_count_value) ? weights[index]
                                             : weight_out_of_domain();
}

double& Neuron::input(std::int32_t index) {
  return in_domain(index, input_count_value) ? inputs[index]
                                             : input_out_of_domain();
}

double Neuron::input(std::int32_t index) const {
  return in_domain(index, input_count_value) ? inputs[index]
                                             : input_out_of_domain();
}

double& Neuron::bias() { return bias_value; }

double Neuron::bias() const { return bias_value; }

std::int32_t Neuron::input_count() const { return input_count_value; }

// driver/table.cc and the training's fast path (perceptron.cc) mirror this
// arithmetic for a plain Neuron (the bias, then each rounded product added,
// then the threshold) to skip the virtual call: change them together. Their
// tests compare the paths.
double Neuron::output() const {
  double sum = bias_value;
  for (std::int32_t i = 0; i < input_count_value; ++i) {
    // Rounded product, then rounded sum: the build forbids fusing the two.
    const double product = weights[i] * inputs[i];
    sum = product + sum;
  }
  return activation(sum);
}

double Neuron::activation(double net) const { return threshold(net); }
