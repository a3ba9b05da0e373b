#ifndef WEB_BRIDGE_PICTURE_H_
#define WEB_BRIDGE_PICTURE_H_

#include <array>
#include <cstddef>
#include <vector>

#include "driver/sweep.h"

// A neuron's weight(0), weight(1) and bias, and the two inputs of a cell.
using NeuronValues = std::array<double, 3>;
using Inputs = std::array<double, 2>;

// The sweep's first `count` values at most, each the previous one plus the
// increment, as the table adds them.
std::vector<double> sweep_values(const SweepRange& range, std::size_t count);

// The weighted sum at `inputs` as the neuron computes it (the bias first,
// then each rounded product), and the neuron's output there.
double cell_sum(const NeuronValues& neuron, const Inputs& inputs);
double cell_output(const NeuronValues& neuron, const Inputs& inputs);

// The picture's extent in input values, its cells centred on the sweep's
// values from `first` to `last`; not drawn when it has none.
struct Extent {
  double low = 0.0;
  double high = 0.0;
  bool drawn = false;
};
Extent picture_extent(double first, double last, double increment);

// Where bias + weight(0) x0 + weight(1) x1 = 0 crosses the square
// [low, high]^2: its two ends as (input 0, input 1), the end of smaller input
// 0 (then input 1) first; not drawn when it does not cross it.
struct DecisionLine {
  bool drawn = false;
  Inputs from{};
  Inputs to{};
};
DecisionLine decision_line(const NeuronValues& neuron, double low, double high);

#endif  // WEB_BRIDGE_PICTURE_H_
