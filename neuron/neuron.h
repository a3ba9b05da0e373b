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
//
// Threads: distinct neurons may be used from distinct threads at once; one
// neuron from one thread at a time (reading a const neuron too, as an index
// out of domain writes to std::cout). The fallback cells are shared by all
// neurons, so an index out of domain is a write to state every thread shares.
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
  // standard output and returns the matching fallback cell instead. The
  // reference to an element stays valid as long as the neuron.
  double& weight(std::int32_t index);
  double& input(std::int32_t index);
  // The same values read from a const neuron; out of domain, the message line
  // and then the fallback cell's value.
  double weight(std::int32_t index) const;
  double input(std::int32_t index) const;

  // The bias, 0.0 until set.
  double& bias();
  double bias() const;

  // The number of inputs, fixed at construction; the indices in domain are 0
  // to input_count() - 1.
  std::int32_t input_count() const;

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
  std::int32_t input_count_value;
};

#endif  // NEURON_NEURON_H_
