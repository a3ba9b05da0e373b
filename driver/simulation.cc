#include "driver/simulation.h"

#include <cstdint>

#include "driver/number_reader.h"
#include "driver/sweep.h"
#include "driver/table.h"
#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;

// Reads one number into `target`; a failed read leaves `target` as it was.
bool read_into(std::istream& in, double& target) {
  const std::optional<double> value = read_number(in).value;
  if (value) {
    target = *value;
  }
  return value.has_value();
}

}  // namespace

RunOutcome run_simulation(std::istream& in, std::ostream& out) {
  out << "  Simulation of a Basic Neuron  \n"
      << " ============================== \n\n"
      << "  There are two inputs\n"
      << "  please enter minimum, maximun, increment input values: ";
  // A failed read leaves a value at 0.0, never indeterminate.
  SweepRange range;
  bool all_read = read_into(in, range.minimum);
  all_read &= read_into(in, range.maximum);
  all_read &= read_into(in, range.increment);

  Neuron neuron(kInputCount);
  for (std::int32_t i = 0; i < kInputCount; ++i) {
    out << "  weight(" << i << "): ";
    all_read &= read_into(in, neuron.weight(i));
  }
  out << "  please enter bias: ";
  all_read &= read_into(in, neuron.bias());

  RunOutcome outcome =
      all_read ? RunOutcome::kCompleted : RunOutcome::kReadFailed;
  if (sweep_advances(range)) {
    write_table(neuron, range, out);
  } else {
    out << "  increment does not advance the sweep\n";
    outcome = RunOutcome::kSweepStalled;
  }
  out.flush();
  return out ? outcome : RunOutcome::kOutputFailed;
}
