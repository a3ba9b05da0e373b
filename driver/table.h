#ifndef DRIVER_TABLE_H_
#define DRIVER_TABLE_H_

#include <cstddef>
#include <ostream>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// Column products the table holds at most at once: a longer row is taken
// block by block, so memory never grows with the sweep.
constexpr std::size_t kMaxHeldProducts = std::size_t{1} << 16;

// Writes the response table of `neuron` to `out`: a row per value of input 0,
// a cell per value of input 1, each row flushed at its end. Stops early once
// `out` fails: at the end of that row, or of its block of kMaxHeldProducts
// columns if the row is longer. The neuron has two inputs and the sweep must
// advance. The bytes, the writes and the inputs left in the neuron are those of
// calling output() at every cell; for a plain Neuron each row is found as a few
// runs, from the weights and bias it holds when the table starts.
void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out);

// write_table holding at most `held_products` (at least 1) column products,
// so that tests can take short rows block by block.
void write_table_in_blocks(Neuron& neuron, const SweepRange& range,
                           std::ostream& out, std::size_t held_products);

#endif  // DRIVER_TABLE_H_
