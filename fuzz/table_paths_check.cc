// The two ways the table is written, compared on answers taken from the
// bytes: each answer is one byte that picks a value of kEdgeDoubles,
// or, for a byte past them, the next eight bytes as the bits of a
// double, so that the fuzzer reaches every double, infinities and
// not-a-numbers included.

#include "fuzz/table_paths_check.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "driver/table.h"
#include "testutil/reference/answers.h"
#include "testutil/reference/edge_doubles.h"
#include "testutil/reference/sweep_walk.h"
#include "testutil/reference/table_paths.h"

namespace {

// Grids of more values take too long for one input.
constexpr std::size_t kMaxSweepValues = 64;

// Takes one answer from the front of `bytes`; false when they run out.
bool take_value(std::string_view& bytes, double& value) {
  if (bytes.empty()) {
    return false;
  }
  const auto pick = static_cast<unsigned char>(bytes.front());
  bytes.remove_prefix(1);
  if (pick < kEdgeDoubleCount) {
    value = kEdgeDoubles[pick];
    return true;
  }
  if (bytes.size() < sizeof value) {
    return false;
  }
  std::memcpy(&value, bytes.data(), sizeof value);
  bytes.remove_prefix(sizeof value);
  return true;
}

}  // namespace

void check_table_paths(std::string_view input) {
  Answers answers;
  for (double* answer : in_asked_order(answers)) {
    if (!take_value(input, *answer)) {
      return;
    }
  }
  if (!is_short_sweep(answers.range, kMaxSweepValues)) {
    return;
  }
  // A byte left over picks a short block of held columns as well.
  const std::size_t held =
      input.empty() ? kMaxHeldColumns
                    : 1 + static_cast<unsigned char>(input.front()) % 8;
  const std::string difference = table_paths_difference(answers, held);
  if (!difference.empty()) {
    std::fprintf(stderr,
                 "neuron_fuzz: the plain neuron's table differs from the "
                 "per-cell path's\n%s, %zu columns held\n",
                 difference.c_str(), held);
    std::abort();
  }
}
