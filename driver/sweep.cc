#include "driver/sweep.h"

#include "driver/table_writer.h"

bool sweep_advances(const SweepRange& range) {
  for (double value = range.minimum; value < range.maximum;) {
    const double next = value + range.increment;
    if (!(next > value)) {
      return false;
    }
    value = next;
  }
  return true;
}

void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out) {
  TableWriter table(out);
  // The indices are always in domain, so look each input up once. Locals
  // keep the bounds in registers across the calls of the per-cell path.
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  const double minimum = range.minimum;
  const double maximum = range.maximum;
  const double increment = range.increment;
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
