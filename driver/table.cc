#include "driver/table.h"

#include "driver/row_writer.h"

void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out) {
  RowWriter rows(out);
  // The indices are always in domain, so look each input up once. Locals
  // keep the bounds in registers across the calls of the per-cell path.
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  const double minimum = range.minimum;
  const double maximum = range.maximum;
  const double increment = range.increment;
  for (double row = minimum; row < maximum; row += increment) {
    row_input = row;
    rows.begin_row();
    for (double column = minimum; column < maximum; column += increment) {
      column_input = column;
      rows.write_cell(neuron.output());
    }
    if (!rows.end_row()) {
      return;
    }
  }
}
