/*
 * Writes the table of one set of answers with a plain Neuron and with SameThreshold, first into a
 * log of the writes and then into a full device, and gathers what differs between the two as text.
 */
#include "testutil/reference/table_paths.h"

#include <cstring>
#include <ostream>

#include "driver/table.h"
#include "testutil/fakes/full_device.h"
#include "testutil/fakes/write_log.h"

namespace {

// Writes the table of `neuron` set to `answers` into `sink`; returns the bits
// of the two inputs the neuron holds afterwards.
std::string inputs_after_table(Neuron& neuron, const Answers& answers,
                               std::streambuf& sink, std::size_t held_columns) {
  neuron.weight(0) = answers.weight0;
  neuron.weight(1) = answers.weight1;
  neuron.bias() = answers.bias;
  std::ostream out(&sink);
  write_table_in_blocks(neuron, answers.range, out, held_columns);
  // Kept as raw bytes because comparing doubles with == would take 0.0 and -0.0 as equal and a NaN
  // as different from itself.
  std::string bits(2 * sizeof(double), '\0');
  std::memcpy(&bits[0], &neuron.input(0), sizeof(double));
  std::memcpy(&bits[sizeof(double)], &neuron.input(1), sizeof(double));
  return bits;
}

}  // namespace

std::string table_paths_difference(const Answers& answers,
                                   std::size_t held_columns) {
  std::string difference;
  Neuron plain(2);
  SameThreshold per_cell(2);
  WriteLog plain_log;
  WriteLog per_cell_log;
  if (inputs_after_table(plain, answers, plain_log, held_columns) !=
      inputs_after_table(per_cell, answers, per_cell_log, held_columns)) {
    difference += "inputs left differ; ";
  }
  if (plain_log.events != per_cell_log.events) {
    difference += "writes differ; ";
  }
  // New neurons, so that inputs left by the first pair of tables cannot pass for those left after
  // a failed write.
  Neuron plain_again(2);
  SameThreshold per_cell_again(2);
  FullDevice plain_device;
  FullDevice per_cell_device;
  if (inputs_after_table(plain_again, answers, plain_device, held_columns) !=
      inputs_after_table(per_cell_again, answers, per_cell_device,
                         held_columns)) {
    difference += "inputs left after a failed write differ; ";
  }
  // The answers are added only to a difference, so that agreement stays an empty string.
  return difference.empty() ? difference : difference + describe(answers);
}
