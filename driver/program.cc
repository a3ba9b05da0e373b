#include "driver/program.h"

#include <new>

#include "driver/simulation.h"

namespace {

int report_failure(std::ostream& out, std::ostream& err, const char* text) {
  out.flush();
  err << text;
  return 1;
}

}  // namespace

int run_program(std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    const RunOutcome outcome = run_simulation(in, out);
    if (outcome == RunOutcome::kOutputFailed) {
      return report_failure(out, err,
                            "neuron-sim: cannot write to standard output\n");
    }
    return outcome == RunOutcome::kCompleted ? 0 : 1;
  } catch (const char* text) {
    // The neuron's own allocation failure: its exception is the message.
    return report_failure(out, err, text);
  } catch (const std::bad_alloc&) {
    return report_failure(out, err, "memory allocation failure\n");
  }
}
