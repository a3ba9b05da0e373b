#ifndef NEURON_THRESHOLD_H_
#define NEURON_THRESHOLD_H_

// Neuron's own activation, the sign of `net`: 1.0 above zero, +0.0 for either
// zero, -1.0 below zero or for a not-a-number. Inline for the library's fast
// paths of a plain Neuron; not installed.
inline double threshold(double net) {
  if (net > 0.0) {
    return 1.0;
  }
  if (net == 0.0) {
    return 0.0;  // +0.0 for -0.0 too, so the table never shows "-0"
  }
  return -1.0;  // below zero, or not a number
}

#endif  // NEURON_THRESHOLD_H_
