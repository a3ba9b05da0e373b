#ifndef WEB_BRIDGE_PICTURE_H_
#define WEB_BRIDGE_PICTURE_H_

#include <array>
#include <cstddef>
#include <string>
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

// The line in words with the neuron's numbers: its equation and where it
// crosses input 1 = 0 and input 0 = 0, or why there is no line on the
// picture: both weights are zero, or it passes outside the square [low,
// high]^2, on the side the words name.
std::string line_words(const NeuronValues& neuron, double low, double high);

// An arrow that starts on the line, halfway between its ends on the
// picture, and points a tenth of the picture's side across it to where the
// sum is above zero: along (weight(0), weight(1)). Not drawn without a line.
struct WeightArrow {
  bool drawn = false;
  Inputs from{};
  Inputs to{};
};
WeightArrow weight_arrow(const NeuronValues& neuron, double low, double high);

// The neuron's output at `side` by `side` points of the square [low,
// high]^2, row by row (input 0 down, input 1 across), each at the centre of
// its part of the square: the two sides of the line, finely.
std::vector<double> fine_outputs(const NeuronValues& neuron, double low,
                                 double high, std::size_t side);

#endif  // WEB_BRIDGE_PICTURE_H_
