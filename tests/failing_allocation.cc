// Linked into a test build of the program: with NEURON_SIM_FAILING_ALLOCATION
// set to K in the environment, the allocation numbered K (from 0) and every
// one after it fail, as when memory runs out for good. Unset, nothing fails.
#include <atomic>
#include <cstdlib>

#include "testutil/fakes/replaced_allocation.h"

namespace {

long first_failing_allocation() {
  static const long first = [] {
    const char* const text = std::getenv("NEURON_SIM_FAILING_ALLOCATION");
    return text == nullptr ? -1L : std::strtol(text, nullptr, 10);
  }();
  return first;
}

std::atomic<long> allocations{0};

}  // namespace

void* test_allocate(std::size_t size) noexcept {
  const long first = first_failing_allocation();
  if (first >= 0 && allocations++ >= first) {
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void test_release(void* block) noexcept { std::free(block); }
