// Runs the built program as a child over pipes and answers each prompt only
// once it has arrived. Over a pipe standard output is fully buffered, so a
// prompt that is not flushed before its read never arrives and the test fails
// on its deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/child_process.h"
#include "testutil/dialogue_text.h"

namespace {

TEST(NeuronSim, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer) {
  ignore_broken_pipes();
  Child child({});
  ASSERT_TRUE(child.started());
  const struct {
    std::string prompt;
    const char* answer;
  } steps[] = {
      {kOpening, "-1 1.5 0.5\n"},
      {"  weight(0): ", "1\n"},
      {"  weight(1): ", "1\n"},
      {"  please enter bias: ", "0\n"},
  };
  const Clock::time_point deadline = Clock::now() + kDeadline;
  std::string received;
  for (const auto& step : steps) {
    ASSERT_TRUE(child.read_until(step.prompt, received, deadline))
        << "no prompt \"" << step.prompt << "\"; received so far:\n"
        << received;
    ASSERT_TRUE(child.send(step.answer));
  }
  child.close_input();
  ASSERT_TRUE(child.read_to_end(received, deadline)) << received;
  EXPECT_EQ(received, kDialogue + kWorkedExampleTable);
  EXPECT_EQ(child.wait_status(), 0);
}

TEST(NeuronSim, AFailedAnswerIsExplainedBeforeTheNextPrompt) {
  ignore_broken_pipes();
  // Both streams share one pipe, so what arrives is in the order written.
  Child child({}, Sink::kOnePipe);
  ASSERT_TRUE(child.started());
  const Clock::time_point deadline = Clock::now() + kDeadline;
  std::string received;
  ASSERT_TRUE(child.read_until(kOpening, received, deadline)) << received;
  ASSERT_TRUE(child.send("-1 1.5 0.5\n"));
  ASSERT_TRUE(child.read_until("  weight(0): ", received, deadline))
      << received;
  ASSERT_TRUE(child.send("x\n"));  // the input stays open
  std::string errors;
  ASSERT_TRUE(child.read_to_end(received, errors, deadline)) << received;
  EXPECT_EQ(received,
            kOpening + "  weight(0): " +
                "neuron-sim: weight(0): not a number: \"x\"\n" +
                "  weight(1):   please enter bias: " + kWorkedExampleTable);
  EXPECT_EQ(child.wait_status(), 1);
}

// The writer keeps the input open: neither the rest of the bias's line nor
// the quote of a bad answer may wait for more.
TEST(NeuronSim, NothingWaitsForInputPastWhatItNeeds) {
  ignore_broken_pipes();
  const struct {
    const char* input;
    const char* errors;
    int status;
  } cases[] = {
      {"-1 1.5 0.5 1 1 0\n", "", 0},
      {"-1 1.5 0.5 1 1 0 \r\n", "", 0},
      {"-1 1.5 0.5 1 1 0 7\n",
       "neuron-sim: bias: text after the number: \"7\"\n", 1},
      {"-1 1.5 0.5 1 1 x", "neuron-sim: bias: not a number: \"x\"\n", 1},
  };
  for (const auto& c : cases) {
    Child child({});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send(c.input));
    const Clock::time_point deadline = Clock::now() + kDeadline;
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline)) << c.input;
    EXPECT_EQ(output, kDialogue + kWorkedExampleTable) << c.input;
    EXPECT_EQ(errors, c.errors) << c.input;
    EXPECT_EQ(child.wait_status(), c.status) << c.input;
  }
}

// The input stays open and empty: an option that read it would never end.
TEST(NeuronSim, OptionsAnswerWithoutReadingTheInput) {
  ignore_broken_pipes();
  const struct {
    std::vector<std::string> arguments;
    const char* output_start;
    const char* errors;
    int status;
  } cases[] = {
      {{"--help"}, "Usage: neuron-sim [--help | --version]\n", "", 0},
      {{"--version"}, "neuron-sim " NEURON_SIM_VERSION "\n", "", 0},
      {{"--verbose"},
       "",
       "neuron-sim: unexpected argument \"--verbose\"; see neuron-sim --help\n",
       2},
  };
  for (const auto& c : cases) {
    Child child(c.arguments);
    ASSERT_TRUE(child.started());
    const Clock::time_point deadline = Clock::now() + kDeadline;
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline))
        << c.arguments.front();
    EXPECT_EQ(output.rfind(c.output_start, 0), 0U) << c.arguments.front();
    EXPECT_EQ(output.empty(), c.status != 0) << c.arguments.front();
    EXPECT_EQ(errors, c.errors) << c.arguments.front();
    EXPECT_EQ(child.wait_status(), c.status) << c.arguments.front();
  }
}

TEST(NeuronSim, AFailedWriteNamesItsCause) {
  ignore_broken_pipes();
  const struct {
    Sink sink;
    const char* errors;
  } cases[] = {
      {Sink::kFullDevice,
       "neuron-sim: cannot write to standard output: No space left on "
       "device\n"},
      {Sink::kClosed,
       "neuron-sim: cannot write to standard output: Bad file descriptor\n"},
  };
  bool unsupported = false;
  for (const auto& c : cases) {
    if (!Child::supports(c.sink)) {
      unsupported = true;
      continue;
    }
    Child child({}, c.sink);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send("-1 1.5 0.5 1 1 0\n"));
    child.close_input();
    const Clock::time_point deadline = Clock::now() + kDeadline;
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline)) << c.errors;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(child.wait_status(), 1) << c.errors;
  }
  if (unsupported) {
    GTEST_SKIP() << "no full device on this platform; the other cases passed";
  }
}

}  // namespace
