#ifndef DRIVER_TABLE_H_
#define DRIVER_TABLE_H_

#include <cstddef>
#include <ostream>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// Column products the table holds at most at once: a longer row is taken
// block by block, so memory never grows with the sweep.
constexpr std::size_t kMaxHeldProducts = std::size_t{1} << 16;

// Writes `neuron`'s table (two inputs, a sweep that advances) as output() at
// every cell would: same bytes, writes and inputs left. Once `out` fails it
// stops at the end of that row, or of its block of kMaxHeldProducts columns.
void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out);

// write_table holding at most `held_products` (at least 1) column products,
// so that tests can take short rows block by block.
void write_table_in_blocks(Neuron& neuron, const SweepRange& range,
                           std::ostream& out, std::size_t held_products);

#endif  // DRIVER_TABLE_H_
