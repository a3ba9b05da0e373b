#ifndef FUZZ_NEURON_CHECKS_H_
#define FUZZ_NEURON_CHECKS_H_

#include <string_view>

// What one input was checked on beyond the number reader, which every input
// is checked on.
struct InputChecks {
  bool sweep_decision = false;  // the sweep was short enough to walk
  bool run = false;             // its table was small enough to check
};

// Takes the bytes as the console input of the program and checks the reader,
// the sweep decision and the whole run against the harness's own reading of
// them. Any disagreement prints what went wrong and aborts.
InputChecks check_input(std::string_view input);

#endif  // FUZZ_NEURON_CHECKS_H_
