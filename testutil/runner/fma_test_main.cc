// The main of the tests against the code built with fused multiply-add
// enabled (testutil/CMakeLists.txt). Where the processor lacks the
// instruction every test is skipped, saying why, before any of that code
// runs. The test list (which test discovery asks for) is always given.
#include <gtest/gtest.h>

#include <iostream>

#include "testutil/runner/test_status.h"

namespace {

bool processor_has_fma() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_cpu_init();
  return static_cast<bool>(__builtin_cpu_supports("fma"));
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!GTEST_FLAG_GET(list_tests) && !processor_has_fma()) {
    std::cout << "skipped: this processor has no fused multiply-add "
                 "instruction, which the library under test was built to use\n";
    return kSkippedStatus;
  }
  return run_tests();
}
