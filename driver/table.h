#ifndef DRIVER_TABLE_H_
#define DRIVER_TABLE_H_

#include <cstddef>
#include <ostream>

#include "driver/sweep.h"
#include "neuron/neuron.h"

// Column values the table holds at most at once, and the columns of a row
// written between two looks at the stream: a longer row keeps every second,
// fourth, ... column, so memory never grows with the sweep.
constexpr std::size_t kMaxHeldColumns = std::size_t{1} << 16;

// Writes `neuron`'s table (two inputs, a sweep that advances) as output() at
// every cell would: same bytes, writes and inputs left. Once `out` fails it
// stops at the end of that row, or of its block of kMaxHeldColumns columns.
void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out);

// write_table holding at most `held_columns` column values (at least 2) and
// writing blocks of that many columns (at least 1), so that tests can take
// short rows as a wide row is taken.
void write_table_in_blocks(Neuron& neuron, const SweepRange& range,
                           std::ostream& out, std::size_t held_columns);

#endif  // DRIVER_TABLE_H_
