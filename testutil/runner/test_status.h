#ifndef TESTUTIL_RUNNER_TEST_STATUS_H_
#define TESTUTIL_RUNNER_TEST_STATUS_H_

// What CTest takes as a skip (SKIP_RETURN_CODE): a test program's status, so
// that no text in its output, a failure message included, can make one.
constexpr int kSkippedStatus = NEURON_SKIPPED_STATUS;

// Runs the tests GoogleTest was initialized with. The status is 0 when all
// passed, kSkippedStatus when the one test asked for was skipped and nothing
// failed, and 1 otherwise.
int run_tests();

#endif  // TESTUTIL_RUNNER_TEST_STATUS_H_
