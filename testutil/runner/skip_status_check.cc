// Tests run only by skip_status_check.cmake, under a CTest of their own,
// which must count each as failed, skipped or passed, as its name says.
#include <gtest/gtest.h>

#include <string>

#include "testutil/runner/failure_text.h"

namespace {

// What a failing comparison of bytes from memory once printed raw.
const std::string kSkipLine = "[  SKIPPED ] RowWriter.Example (0 ms)\n";

TEST(SkipStatus, FailureQuotingTheSkipLine) {
  ADD_FAILURE() << kSkipLine;
  EXPECT_EQ(Bytes(kSkipLine), Bytes(""));
}

// What the program of skipped tests prints, from a test that fails.
TEST(SkipStatus, FailurePrintingASkipReason) {
  std::cout << "skipped: a reason, then a failure\n";
  ADD_FAILURE() << "skipped: a reason in the failure message";
}

TEST(SkipStatus, Skipped) { GTEST_SKIP() << "as the check asks"; }

TEST(SkipStatus, PassingAfterPrintingTheSkipLine) {
  std::cout << kSkipLine;
  EXPECT_EQ(escaped(kSkipLine),
            "\"\\x5b  SKIPPED \\x5d RowWriter.Example (0 ms)\\x0a\"");
}

}  // namespace
