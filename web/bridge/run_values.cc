/*
 * Replays a run's answers through the driver's number reader, and gives the table's offset and the
 * output limit's error code.
 */
#include "web/bridge/run_values.h"

#include <cerrno>
#include <sstream>
#include <string>

#include "driver/number_reader.h"
#include "driver/simulation.h"

namespace {

// What a failed read leaves: the range and the bias 0, the weights 1.
constexpr std::array<double, kAnswerCount> kUnreadValues = {0, 0, 0, 1, 1, 0};

}  // namespace

HeldValues held_values(std::string_view answers) {
  std::istringstream in{std::string(answers)};
  HeldValues held;
  for (std::size_t i = 0; i < kAnswerCount; ++i) {
    // All six reads share one stream, so a failure carries forward: "2,5" gives weight(0) 2, then
    // the comma leaves weight(1) at 1 and the bias at 0.
    const NumberRead read = read_number(in);
    held.values[i] = read.value ? *read.value : kUnreadValues[i];
    held.read[i] = read.value.has_value();
  }
  return held;
}

std::size_t table_start() { return dialogue_size(); }

// The number behind EFBIG depends on the platform's C library.
int output_limit_error() { return EFBIG; }
