// The main of the test programs: GoogleTest's, except that a test that was
// skipped says so in the status (see test_status.h).
#include <gtest/gtest.h>

#include "testutil/runner/test_status.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return run_tests();
}
