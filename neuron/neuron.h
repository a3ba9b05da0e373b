#ifndef NEURON_NEURON_H_
#define NEURON_NEURON_H_

#include <cstdint>
#include <memory>

#include "neuron/neuron_export.h"

// Cells that absorb reads and writes through an index out of domain: one for
// weights, one for inputs, shared by all neurons and never reset. Being data,
// a Windows DLL must export them and its users import them (NEURON_EXPORT).
NEURON_EXPORT extern double weight_fallback;
NEURON_EXPORT extern double input_fallback;

// One artificial neuron: output() is activation(bias + sum of weight[i] *
// input[i]), `activation` virtual so that a derived class may replace it.
class NEURON_EXPORT Neuron {
 public:
  // Throws a `char*` to "memory allocation failure\n", having released what
  // it had, when the arrays cannot be allocated. A negative count is taken as
  // zero: no inputs, every index out of domain, output() of the bias alone.
  explicit Neuron(std::int32_t input_count);
  virtual ~Neuron();

  // A member-wise copy would share the arrays and free them twice.
  Neuron(const Neuron&) = delete;
  Neuron& operator=(const Neuron&) = delete;

  // The weight or input at `index`. Out of domain, writes a message line to
  // standard output and returns the matching fallback cell instead.
  double& weight(std::int32_t index);
  double& input(std::int32_t index);

  // The bias, 0.0 until set.
  double& bias();

  // activation(sum): the sum starts at the bias and adds each rounded product
  // in increasing index order. Prints nothing and changes nothing.
  double output() const;

  // Neuron's own activation is the sign of `net`: 1.0 above zero, +0.0 for
  // either zero, -1.0 below zero or for a not-a-number.
  virtual double activation(double net) const;

 private:
  std::unique_ptr<double[]> weights;
  std::unique_ptr<double[]> inputs;
  double bias_value = 0.0;
  std::int32_t input_count;
};

#endif  // NEURON_NEURON_H_
