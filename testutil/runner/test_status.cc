/*
 * Maps a GoogleTest run to an exit status; one skip among several tests run still gives 0.
 */
#include "testutil/runner/test_status.h"

#include <gtest/gtest.h>

int run_tests() {
  if (RUN_ALL_TESTS() != 0) {
    return 1;
  }
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  const bool one_skipped =
      tests.test_to_run_count() == 1 && tests.skipped_test_count() == 1;
  return one_skipped ? kSkippedStatus : 0;
}
