#include "web/bridge/picture.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "neuron/neuron.h"
#include "web/bridge/fields.h"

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

// A number as a term of a sum: a negative one in parentheses.
std::string term(double value) {
  const std::string text = number_text(value);
  return text.front() == '-' ? "(" + text + ")" : text;
}

// bias + weight(0) x input 0 + weight(1) x input 1 = 0, with the numbers.
std::string equation(const NeuronValues& neuron) {
  return term(neuron[2]) + " + " + term(neuron[0]) + " \u00d7 input 0 + " +
         term(neuron[1]) + " \u00d7 input 1 = 0";
}

// Where the line crosses the axis on which input `other` is 0: the value
// of input `along` there, in words.
std::string axis_crossing(const NeuronValues& neuron, int along) {
  const int other = 1 - along;
  const std::string axis = "input " + std::to_string(other) + " = 0";
  const double weight = neuron[along];
  if (weight == 0) {
    return neuron[2] == 0 ? "it is the line " + axis : "it never meets " + axis;
  }
  return "it crosses " + axis + " where input " + std::to_string(along) +
         " is " + number_text(-neuron[2] / weight + 0.0);
}

// Where a line that misses the square lies from it, as the page shows the
// square: input 0 grows downwards, input 1 to the right.
std::string side_of(const NeuronValues& neuron, double low, double high) {
  const double centre = low / 2 + high / 2;
  const double sum = cell_sum(neuron, {centre, centre});
  // From the centre towards the line, against (weight(0), weight(1)) where
  // the sum is above zero there.
  const double down = sum > 0 ? -neuron[0] : neuron[0];
  const double across = sum > 0 ? -neuron[1] : neuron[1];
  std::string side;
  if (down != 0) {
    side = down > 0 ? "below" : "above";
  }
  if (across != 0) {
    side += std::string(side.empty() ? "" : " and ") +
            (across > 0 ? "to the right of" : "to the left of");
  }
  return side;
}

}  // namespace

std::vector<double> sweep_values(const SweepRange& range, std::size_t count) {
  std::vector<double> values;
  for (const double value : SweepValues(range)) {
    if (values.size() == count) {
      break;
    }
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

std::string line_words(const NeuronValues& neuron, double low, double high) {
  if (neuron[0] == 0 && neuron[1] == 0) {
    return "No line: both weights are 0, so the sum is the bias, " +
           number_text(neuron[2]) + ", at every cell.";
  }
  const std::string line = "The line " + equation(neuron);
  if (!decision_line(neuron, low, high).drawn) {
    const double centre = low / 2 + high / 2;
    const double output = cell_output(neuron, {centre, centre});
    return line + " passes " + side_of(neuron, low, high) +
           " the picture, so every cell of it is on the side where the sum "
           "is " +
           (output > 0 ? "above" : "below") + " zero.";
  }
  return line + ": " + axis_crossing(neuron, 0) + ", and " +
         axis_crossing(neuron, 1) + ".";
}

WeightArrow weight_arrow(const NeuronValues& neuron, double low, double high) {
  const DecisionLine line = decision_line(neuron, low, high);
  if (!line.drawn) {
    return {};
  }
  const Inputs from = {line.from[0] / 2 + line.to[0] / 2,
                       line.from[1] / 2 + line.to[1] / 2};
  const double length = std::hypot(neuron[0], neuron[1]);
  const double reach = (high - low) / 10;
  return {true,
          from,
          {from[0] + neuron[0] / length * reach,
           from[1] + neuron[1] / length * reach}};
}

std::vector<double> fine_outputs(const NeuronValues& neuron, double low,
                                 double high, std::size_t side) {
  std::vector<double> outputs;
  outputs.reserve(side * side);
  Neuron plain(kInputCount);
  const double width = (high - low) / static_cast<double>(side);
  for (std::size_t row = 0; row < side; ++row) {
    const double input0 = low + (static_cast<double>(row) + 0.5) * width;
    for (std::size_t column = 0; column < side; ++column) {
      const double input1 = low + (static_cast<double>(column) + 0.5) * width;
      outputs.push_back(evaluate(plain, neuron, {input0, input1}));
    }
  }
  return outputs;
}
