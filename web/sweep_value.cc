// The value of the sweep at a given index, for the page's axis labels: the
// range read from the answers by the program's own reader, and the value
// reached by adding the increment, as the table does.
#include <emscripten/emscripten.h>

#include <cmath>
#include <sstream>
#include <string>

#include "driver/number_reader.h"

// The index-th value (0 is the minimum) of the sweep that the first three
// numbers of `answers` give, or a not-a-number when one of them fails to
// read. Past the sweep's end it stays at the first value not below the
// maximum.
extern "C" EMSCRIPTEN_KEEPALIVE double sweep_value(const char* answers,
                                                   double index) {
  std::istringstream in{std::string(answers)};
  double range[3] = {};
  for (double& number : range) {
    const NumberRead read = read_number(in);
    if (!read.value) {
      return std::nan("");
    }
    number = *read.value;
  }
  double value = range[0];
  for (double step = 0; step < index && value < range[1]; ++step) {
    value += range[2];
  }
  return value;
}
