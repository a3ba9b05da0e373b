#include "driver/simulation.h"

#include <cstdint>

#include "driver/number_reader.h"
#include "driver/table_writer.h"
#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;

// Reads one number into `target`; a failed read leaves `target` as it was.
bool read_into(std::istream& in, double& target) {
  const std::optional<double> value = read_number(in);
  if (value) {
    target = *value;
  }
  return value.has_value();
}

// False when some sweep value below `maximum` would not grow by adding
// `increment` (zero, negative, or lost in rounding), so the sweep would never
// end. Walks the values once, as the table will.
bool sweep_advances(double minimum, double maximum, double increment) {
  for (double value = minimum; value < maximum;) {
    const double next = value + increment;
    if (!(next > value)) {
      return false;
    }
    value = next;
  }
  return true;
}

// Rows take input 0 and columns input 1 through the same sequence of values,
// each the previous one plus `increment`. Stops early once `out` fails.
void write_table(Neuron& neuron, double minimum, double maximum,
                 double increment, std::ostream& out) {
  TableWriter table(out);
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  for (double row = minimum; row < maximum; row += increment) {
    row_input = row;
    table.begin_row();
    for (double column = minimum; column < maximum; column += increment) {
      column_input = column;
      table.write_cell(neuron.output());
    }
    if (!table.end_row()) {
      return;
    }
  }
}

}  // namespace

RunOutcome run_simulation(std::istream& in, std::ostream& out) {
  out << "  Simulation of a Basic Neuron  \n"
      << " ============================== \n\n"
      << "  There are two inputs\n"
      << "  please enter minimum, maximun, increment input values: ";
  // A failed read leaves these at 0.0, never indeterminate.
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
  bool all_read = read_into(in, minimum);
  all_read &= read_into(in, maximum);
  all_read &= read_into(in, increment);

  Neuron neuron(kInputCount);
  for (std::int32_t i = 0; i < kInputCount; ++i) {
    out << "  weight(" << i << "): ";
    all_read &= read_into(in, neuron.weight(i));
  }
  out << "  please enter bias: ";
  all_read &= read_into(in, neuron.bias());

  RunOutcome outcome =
      all_read ? RunOutcome::kCompleted : RunOutcome::kReadFailed;
  if (sweep_advances(minimum, maximum, increment)) {
    write_table(neuron, minimum, maximum, increment, out);
  } else {
    out << "  increment does not advance the sweep\n";
    outcome = RunOutcome::kSweepStalled;
  }
  out.flush();
  return out ? outcome : RunOutcome::kOutputFailed;
}
