#include "web/bridge/picture.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;

// A neuron whose output is its weighted sum, computed as Neuron::output()
// computes it.
class SumNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override { return net; }
};

double evaluate(Neuron& neuron, const NeuronValues& values,
                const Inputs& inputs) {
  neuron.weight(0) = values[0];
  neuron.weight(1) = values[1];
  neuron.bias() = values[2];
  neuron.input(0) = inputs[0];
  neuron.input(1) = inputs[1];
  return neuron.output();
}

// Where the line meets the edges of the square, inside it, corners once.
std::vector<Inputs> edge_crossings(const NeuronValues& neuron, double low,
                                   double high) {
  const auto [weight0, weight1, bias] = neuron;
  std::vector<Inputs> points;
  const auto add = [&](double input0, double input1) {
    const bool inside =
        input0 >= low && input0 <= high && input1 >= low && input1 <= high;
    for (const Inputs& point : points) {
      if (point[0] == input0 && point[1] == input1) {
        return;
      }
    }
    if (inside) {
      points.push_back({input0, input1});
    }
  };
  for (const double edge : {low, high}) {
    if (weight1 != 0) {
      add(edge, -(bias + weight0 * edge) / weight1);
    }
    if (weight0 != 0) {
      add(-(bias + weight1 * edge) / weight0, edge);
    }
  }
  return points;
}

}  // namespace

std::vector<double> sweep_values(const SweepRange& range, std::size_t count) {
  std::vector<double> values;
  for (double value = range.minimum;
       values.size() < count && value < range.maximum;
       value += range.increment) {
    values.push_back(value);
  }
  return values;
}

double cell_sum(const NeuronValues& neuron, const Inputs& inputs) {
  SumNeuron sum(kInputCount);
  return evaluate(sum, neuron, inputs);
}

double cell_output(const NeuronValues& neuron, const Inputs& inputs) {
  Neuron plain(kInputCount);
  return evaluate(plain, neuron, inputs);
}

Extent picture_extent(double first, double last, double increment) {
  Extent extent{first - increment / 2, last + increment / 2, false};
  extent.drawn = std::isfinite(extent.low) && std::isfinite(extent.high) &&
                 extent.low < extent.high;
  return extent;
}

DecisionLine decision_line(const NeuronValues& neuron, double low,
                           double high) {
  const std::vector<Inputs> points = edge_crossings(neuron, low, high);
  if (points.size() < 2) {
    return {};  // none, or a corner touched
  }
  // Rounding may put a crossing near a corner on both of its edges: the two
  // farthest apart are the ends.
  DecisionLine line{true, points[0], points[1]};
  double longest = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double length =
          std::hypot(points[i][0] - points[j][0], points[i][1] - points[j][1]);
      if (length > longest) {
        longest = length;
        line.from = points[i];
        line.to = points[j];
      }
    }
  }
  if (line.to < line.from) {
    std::swap(line.from, line.to);
  }
  // A zero reached as -(0 + 0) / w is -0; the ends are points, not signs.
  for (Inputs* end : {&line.from, &line.to}) {
    (*end)[0] += 0.0;
    (*end)[1] += 0.0;
  }
  return line;
}
