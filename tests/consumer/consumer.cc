// Uses the installed library with an activation of its own: prints the
// rectified weighted sum of a few points, and one index message; then trains
// a plain neuron to OR by the perceptron rule.
#include <algorithm>
#include <iostream>

#include "neuron/neuron.h"
#include "neuron/perceptron.h"

#ifdef NEURON_CONSUMER_CXX11
static_assert(__cplusplus == 201103L,
              "the package compiles its users as newer than C++11");
#endif

namespace {

class RectifiedNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override { return std::max(net, 0.0); }
};

}  // namespace

int main() {
  RectifiedNeuron neuron(2);
  neuron.weight(0) = 2.0;
  neuron.weight(1) = -1.0;
  neuron.bias() = 0.5;
  for (const double x : {-1.0, 0.0, 1.0, 2.0}) {
    neuron.input(0) = x;
    neuron.input(1) = 1.0;
    std::cout << neuron.output() << ' ';
  }
  neuron.weight(2) = 1.0;
  std::cout << "plain " << Neuron(2).output() << '\n';

  Neuron plain(2);
  PerceptronTraining training(
      plain, {{{0, 0}, -1}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, 1}}, 1.0);
  const TrainingEpoch last = training.train(100);
  std::cout << "OR in " << last.number << " epochs: " << last.weights[0] << ' '
            << last.weights[1] << ' ' << last.bias << '\n';
  return 0;
}
