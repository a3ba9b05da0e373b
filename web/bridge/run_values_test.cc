#include "web/bridge/run_values.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/program.h"
#include "testutil/reference/dialogue_text.h"

namespace {

TEST(HeldValues, AreWhatTheProgramsReadsStore) {
  const struct {
    const char* answers;
    HeldValues held;
  } kCases[] = {
      {"-1 1.5 0.5\n1\n1\n0\n",
       {{-1, 1.5, 0.5, 1, 1, 0}, {true, true, true, true, true, true}}},
      // A failed read stores nothing, and every later read fails.
      {"0 2 1\n2,5\n3\n4\n",
       {{0, 2, 1, 2, 1, 0}, {true, true, true, true, false, false}}},
      {"", {{0, 0, 0, 1, 1, 0}, {false, false, false, false, false, false}}},
  };
  for (const auto& c : kCases) {
    const HeldValues held = held_values(c.answers);
    EXPECT_EQ(held.values, c.held.values) << c.answers;
    EXPECT_EQ(held.read, c.held.read) << c.answers;
  }
}

// The worker reads the table from here on in what the program wrote.
TEST(TableStart, IsWhereTheProgramsTableBegins) {
  std::istringstream in("-1 1.5 0.5\n1\n1\n0\n");
  std::ostringstream out;
  std::ostringstream err;
  run_program(in, out, err);
  EXPECT_EQ(out.str().substr(0, table_start()), kDialogue);
  EXPECT_EQ(out.str().substr(table_start()), kWorkedExampleTable);
}

}  // namespace
