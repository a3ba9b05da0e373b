// Tests run only by skip_status_check.cmake, each under a CTest of its own,
// which must count them as failed, skipped and passed in that order.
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

TEST(SkipStatus, Skipped) { GTEST_SKIP() << "as the check asks"; }

TEST(SkipStatus, PassingAfterPrintingTheSkipLine) {
  std::cout << kSkipLine;
  EXPECT_EQ(escaped(kSkipLine),
            "\"\\x5b  SKIPPED \\x5d RowWriter.Example (0 ms)\\x0a\"");
}

}  // namespace
