#include "testutil/reference/table_paths.h"

#include <cstring>
#include <ostream>

#include "driver/table.h"
#include "testutil/fakes/full_device.h"
#include "testutil/fakes/write_log.h"
#include "testutil/runner/failure_text.h"

namespace {

// Writes the table of `neuron` set to `grid` into `sink`; returns the bits
// of the two inputs the neuron holds afterwards.
std::string inputs_after_table(Neuron& neuron, const Grid& grid,
                               std::streambuf& sink,
                               std::size_t held_products) {
  neuron.weight(0) = grid.weight0;
  neuron.weight(1) = grid.weight1;
  neuron.bias() = grid.bias;
  std::ostream out(&sink);
  write_table_in_blocks(neuron, grid.range, out, held_products);
  std::string bits(2 * sizeof(double), '\0');
  std::memcpy(&bits[0], &neuron.input(0), sizeof(double));
  std::memcpy(&bits[sizeof(double)], &neuron.input(1), sizeof(double));
  return bits;
}

}  // namespace

std::string describe(const Grid& grid) {
  return "range " + shown(grid.range.minimum) + " " +
         shown(grid.range.maximum) + " " + shown(grid.range.increment) +
         ", weights " + shown(grid.weight0) + " " + shown(grid.weight1) +
         ", bias " + shown(grid.bias);
}

std::string table_paths_difference(const Grid& grid,
                                   std::size_t held_products) {
  std::string difference;
  Neuron plain(2);
  SameThreshold per_cell(2);
  WriteLog plain_log;
  WriteLog per_cell_log;
  if (inputs_after_table(plain, grid, plain_log, held_products) !=
      inputs_after_table(per_cell, grid, per_cell_log, held_products)) {
    difference += "inputs left differ; ";
  }
  if (plain_log.events != per_cell_log.events) {
    difference += "writes differ; ";
  }
  Neuron plain_again(2);
  SameThreshold per_cell_again(2);
  FullDevice plain_device;
  FullDevice per_cell_device;
  if (inputs_after_table(plain_again, grid, plain_device, held_products) !=
      inputs_after_table(per_cell_again, grid, per_cell_device,
                         held_products)) {
    difference += "inputs left after a failed write differ; ";
  }
  return difference.empty() ? difference : difference + describe(grid);
}
