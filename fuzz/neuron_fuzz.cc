// The libFuzzer entry: each input it makes goes through the checks of
// neuron_checks.cc, whose abort on a disagreement it reports as a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/neuron_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  check_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
