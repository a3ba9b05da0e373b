#ifndef WEB_BRIDGE_RUN_VALUES_H_
#define WEB_BRIDGE_RUN_VALUES_H_

#include <array>
#include <cstddef>
#include <string_view>

// The six answers, in the order the program asks them: minimum, maximum,
// increment, weight(0), weight(1), bias.
constexpr std::size_t kAnswerCount = 6;

// The values a run holds after reading its answers, and which were read; a
// failed read stores nothing, so the range and the bias keep 0, the weights 1.
struct HeldValues {
  std::array<double, kAnswerCount> values{};
  std::array<bool, kAnswerCount> read{};
};

// What a run of `answers` (the program's standard input) holds, read as the
// program reads them.
HeldValues held_values(std::string_view answers);

// Where the table, or the line instead of it, starts in a run's standard
// output: just after the dialogue.
std::size_t table_start();

// The error that the page's output device gives a write past its limit, as
// a full file gives it: "File too large".
int output_limit_error();

#endif  // WEB_BRIDGE_RUN_VALUES_H_
