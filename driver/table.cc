#include "driver/table.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "driver/cell_runs.h"
#include "driver/row_writer.h"

namespace {

// Every cell through output(), as a derived activation may return anything.
// A row whose output has failed stops at the end of its block of
// `held_products` columns, where the runs below stop too.
void write_cell_by_cell(Neuron& neuron, const SweepRange& range,
                        RowWriter& rows, std::size_t held_products) {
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
    std::size_t in_block = 0;
    for (double column = minimum; column < maximum; column += increment) {
      column_input = column;
      rows.write_cell(neuron.output());
      if (++in_block == held_products) {
        in_block = 0;
        if (rows.failed()) {
          break;
        }
      }
    }
    if (!rows.end_row()) {
      return;
    }
  }
}

// The rounded products weight * column of consecutive columns of a sweep,
// in an array sized once, so that a long row allocates nothing per block.
struct ProductBlock {
  std::vector<double> products;
  std::size_t count = 0;     // products of this block
  double last_column = 0.0;  // the column of the last one
  double next_column = 0.0;  // the column after it, or the first not in the
                             // sweep
};

// Columns in the sweep, counted up to `limit`.
std::size_t count_columns(const SweepRange& range, std::size_t limit) {
  std::size_t count = 0;
  for (double column = range.minimum; column < range.maximum && count < limit;
       column += range.increment) {
    ++count;
  }
  return count;
}

void fill_block(ProductBlock& block, double first_column,
                const SweepRange& range, double weight) {
  // The loop's bounds, count and column are locals, so they stay in
  // registers: the stores into the block could otherwise alias the range.
  const double maximum = range.maximum;
  const double increment = range.increment;
  double* const products = block.products.data();
  const std::size_t capacity = block.products.size();
  std::size_t count = 0;
  double last_column = block.last_column;
  double column = first_column;
  for (; column < maximum && count < capacity; column += increment) {
    products[count++] = weight * column;
    last_column = column;
  }
  block.count = count;
  block.last_column = last_column;
  block.next_column = column;
}

void write_runs(RowWriter& rows, const CellRuns& runs) {
  for (const CellRun& run : runs) {
    rows.write_cells(run.cell, run.count);
  }
}

// Neuron's own output() at (row, column) is the sign of
// fl(fl(w1 * column) + fl(fl(w0 * row) + bias)). Rounding is monotone, so
// along a row (columns strictly increasing) the products never fall when w1
// has no sign bit and never rise when it has, and so neither do the sums;
// zeros of either sign all give 0. A not-a-number comes only from
// infinities, and always where its -1 fits: -inf + inf at the low end; a row
// part of -inf, or a w1 that is nan, makes every cell -1; w1 = +-inf gives
// nan at a zero column, beside the -inf products whose cells are -1 too.
// Each row is therefore at most three runs, found by binary search on the
// very sums output() would take.
void write_threshold_runs(Neuron& neuron, const SweepRange& range,
                          RowWriter& rows, std::size_t held_products) {
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  const double weight0 = neuron.weight(0);
  const double weight1 = neuron.weight(1);
  const double bias = neuron.bias();
  const CellOrder order =
      std::signbit(weight1) ? CellOrder::kFalling : CellOrder::kRising;

  ProductBlock block;
  block.products.resize(count_columns(range, held_products));
  fill_block(block, range.minimum, range, weight1);
  // A row that fits is computed once; a longer one block by block each time.
  const bool whole_row_held = !(block.next_column < range.maximum);
  for (double row = range.minimum; row < range.maximum;
       row += range.increment) {
    row_input = row;
    rows.begin_row();
    // In output()'s order: product first, then added to the sum so far.
    const double row_part = weight0 * row + bias;
    const auto cell_at = [&](std::size_t k) {
      return neuron.Neuron::activation(block.products[k] + row_part);
    };
    double column = range.minimum;
    do {
      if (!whole_row_held) {
        fill_block(block, column, range, weight1);
      }
      write_runs(rows, find_cell_runs(block.count, order, cell_at));
      column = block.next_column;
      // A failed output ends even a row of 2^53 cells at once.
    } while (column < range.maximum && !rows.failed());
    column_input = block.last_column;
    if (!rows.end_row()) {
      return;
    }
  }
}

}  // namespace

void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out) {
  write_table_in_blocks(neuron, range, out, kMaxHeldProducts);
}

void write_table_in_blocks(Neuron& neuron, const SweepRange& range,
                           std::ostream& out, std::size_t held_products) {
  RowWriter rows(out);
  // Only Neuron's own activation is known to be the sign of the sum.
  held_products = std::max(held_products, std::size_t{1});
  if (typeid(neuron) == typeid(Neuron)) {
    write_threshold_runs(neuron, range, rows, held_products);
  } else {
    write_cell_by_cell(neuron, range, rows, held_products);
  }
}
