#include "driver/program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/full_device.h"

namespace {

TEST(RunProgram, ExitStatusIsZeroOnlyWhenEveryReadSucceeded) {
  const struct {
    const char* input;
    int status;
  } cases[] = {
      {"-1 1.5 0.5 1 1 0", 0},
      {"2 2 1 1 1 1", 0},
      {"-1 1.5 0.5 1 1 0 trailing text is never read", 0},
      {"-1 1.5 0.5 1 1", 1},
      {"-1 1.5 0.5 1 x 0", 1},
      {"", 1},
      {"0 1 0 1 1 0", 1},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    std::ostringstream err;
    in.tie(&out);
    EXPECT_EQ(run_program(in, out, err), c.status) << c.input;
    EXPECT_EQ(err.str(), "") << c.input;
  }
}

TEST(RunProgram, AnOutputThatCannotBeWrittenFailsWithAMessage) {
  std::istringstream in("-1 1.5 0.5 1 1 0");
  FullDevice device;
  std::ostream out(&device);
  std::ostringstream err;
  in.tie(&out);
  EXPECT_EQ(run_program(in, out, err), 1);
  EXPECT_EQ(err.str(), "neuron-sim: cannot write to standard output\n");
}

}  // namespace
