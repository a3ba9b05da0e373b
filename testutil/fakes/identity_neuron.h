#ifndef TESTUTIL_FAKES_IDENTITY_NEURON_H_
#define TESTUTIL_FAKES_IDENTITY_NEURON_H_

#include "neuron/neuron.h"

// A derived neuron whose activation passes the weighted sum through, so its
// output is the sum itself and a table shows it in general notation.
class IdentityNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override { return net; }
};

#endif  // TESTUTIL_FAKES_IDENTITY_NEURON_H_
