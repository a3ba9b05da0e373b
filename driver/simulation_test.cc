#include "driver/simulation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "driver/descriptor_streams.h"
#include "driver/number_reader.h"
#include "testutil/fakes/bounded_output.h"
#include "testutil/fakes/full_device.h"
#include "testutil/fakes/terminal_input.h"
#include "testutil/fakes/trickle_input.h"
#include "testutil/reference/dialogue_text.h"

namespace {

const char* name(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted:
      return "completed";
    case RunOutcome::kReadFailed:
      return "read failed";
    case RunOutcome::kTextAfterBias:
      return "text after bias";
    case RunOutcome::kSweepStalled:
      return "sweep stalled";
    case RunOutcome::kOutputFailed:
      return "output failed";
  }
  return "?";
}

struct Transcript {
  std::string output;
  const char* outcome;
  std::string error;
};

// One run from a string, with the input tied to the output as std::cin is
// to std::cout; the output is what was flushed to a bounded device.
Transcript run(const std::string& input) {
  std::istringstream in(input);
  BoundedOutput out;
  std::ostringstream err;
  in.tie(&out.stream());
  const RunOutcome outcome = run_simulation(in, out.stream(), err);
  return {out.received(), name(outcome), err.str()};
}

TEST(RunSimulation, TranscriptsMatchByteForByte) {
  const struct {
    const char* input;
    std::string output;
    RunOutcome outcome;
  } cases[] = {
      {"-1 1.5 0.5\n1\n1\n0\n", kDialogue + kWorkedExampleTable,
       RunOutcome::kCompleted},
      // The last number ends at the end of input and is still stored.
      {"\t-1 1.5\r\n0.5 1 1 0", kDialogue + kWorkedExampleTable,
       RunOutcome::kCompleted},
      {"0 1 0.25 1 1 -1",
       kDialogue + "  -1-1-1-1\n"
                   "  -1-1-1 0\n"
                   "  -1-1 0 1\n"
                   "  -1 0 1 1\n",
       RunOutcome::kCompleted},
      // Eleven values by repeated addition, the last 0.9999999999999999.
      {"0 1 0.1 1 -1 0",
       kDialogue + "   0-1-1-1-1-1-1-1-1-1-1\n"
                   "   1 0-1-1-1-1-1-1-1-1-1\n"
                   "   1 1 0-1-1-1-1-1-1-1-1\n"
                   "   1 1 1 0-1-1-1-1-1-1-1\n"
                   "   1 1 1 1 0-1-1-1-1-1-1\n"
                   "   1 1 1 1 1 0-1-1-1-1-1\n"
                   "   1 1 1 1 1 1 0-1-1-1-1\n"
                   "   1 1 1 1 1 1 1 0-1-1-1\n"
                   "   1 1 1 1 1 1 1 1 0-1-1\n"
                   "   1 1 1 1 1 1 1 1 1 0-1\n"
                   "   1 1 1 1 1 1 1 1 1 1 0\n",
       RunOutcome::kCompleted},
      // An empty grid: nothing after the bias prompt, whatever the increment.
      {"2 2 1 1 1 1", kDialogue, RunOutcome::kCompleted},
      {"3 2 0 1 1 1", kDialogue, RunOutcome::kCompleted},
      // Bias 1 is lost in 1 + 1e16 and in 1 + -1e16, so the cells where the
      // inputs cancel, the last of the first row and the first of the last,
      // are 0.
      {"-1e16 1.5e16 1e16 1 1 1",
       kDialogue + "  -1-1 0\n"
                   "  -1 1 1\n"
                   "   0 1 1\n",
       RunOutcome::kCompleted},
  };
  for (const auto& c : cases) {
    const Transcript transcript = run(c.input);
    EXPECT_EQ(transcript.output, c.output) << c.input;
    EXPECT_STREQ(transcript.outcome, name(c.outcome)) << c.input;
    EXPECT_EQ(transcript.error, "") << c.input;
  }
}

TEST(RunSimulation, AFailedReadStoresNothingAndEveryLaterReadFails) {
  const struct {
    const char* input;
    std::string output;
  } cases[] = {
      // The weights keep 1.0 and the bias 0.0: the worked example's table.
      {"-1 1.5 0.5 x 2 2", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 1x 2 2", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 1e400 2 2", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 -1e400", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 1 1e-400 -3", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 1 1 1e", kDialogue + kWorkedExampleTable},
      {"-1 1.5 0.5 1 1 inf", kDialogue + kWorkedExampleTable},
      // Hexadecimal reads its 0, then fails on the x: the bias stays 0.
      {"-1 1.5 0.5 1 0x1p3 5", kDialogue + "  -1-1-1-1-1\n"
                                           "  -1-1-1-1-1\n"
                                           "   0 0 0 0 0\n"
                                           "   1 1 1 1 1\n"
                                           "   1 1 1 1 1\n"},
      // The bias's read fails at the end of input: it keeps 0.0.
      {"-1 1.5 0.5 1 1", kDialogue + kWorkedExampleTable},
      {"", kDialogue},
      {"2 x", kDialogue},
  };
  for (const auto& c : cases) {
    const Transcript transcript = run(c.input);
    EXPECT_EQ(transcript.output, c.output) << c.input;
    EXPECT_STREQ(transcript.outcome, name(RunOutcome::kReadFailed)) << c.input;
  }
}

TEST(RunSimulation, AnIncrementThatDoesNotAdvanceReplacesTheTable) {
  const char* const inputs[] = {
      "0 1 0 1 1 0",
      "0 1 -0.5 1 1 0",
      "1e16 2e16 1 1 1 0",
      "9999999999999990 10000000000000100 1 1 1 0",
      "0 1",  // the increment's read fails and leaves 0.0
      // Decided at once, though the walk would take months: 1e16 + 1 stalls
      // at 2^53, and 1e-17 is lost in rounding from 0.125 on.
      "0 1e16 1 1 1 0",
      "0 1 1e-17 1 1 0",
  };
  for (const char* input : inputs) {
    const Transcript transcript = run(input);
    EXPECT_EQ(transcript.output, kDialogue + kStalled) << input;
    EXPECT_STREQ(transcript.outcome, name(RunOutcome::kSweepStalled)) << input;
  }
}

TEST(RunSimulation, AnOutputThatCannotBeWrittenIsReported) {
  for (const char* input : {"-1 1.5 0.5 1 1 0", "2 2 1 1 1 1", "0 1 0 1 1 0"}) {
    // A run without end would spin on the failed device: stop it here first.
    ASSERT_NO_THROW(run(input)) << input;
    std::istringstream in(input);
    FullDevice device;
    std::ostream out(&device);
    std::ostringstream err;
    in.tie(&out);
    EXPECT_EQ(name(run_simulation(in, out, err)),
              name(RunOutcome::kOutputFailed))
        << input;
  }
}

// An output that takes n bytes and then fails: the run reports the failure
// however far it got, and the device holds exactly the first n bytes. A run
// that did not flush at its end would leave the stall line unsent and the
// failure unseen; the line about the stall follows only a stall shown.
TEST(RunSimulation, AnOutputThatFailsPartWayIsReported) {
  const struct {
    const char* input;
    std::string output;
    RunOutcome outcome;  // when all of it is written
    const char* errors;  // likewise
  } cases[] = {
      {"-1 1.5 0.5 1 1 0", kDialogue + kWorkedExampleTable,
       RunOutcome::kCompleted, ""},
      {"0 1 0 1 1 0", kDialogue + kStalled, RunOutcome::kSweepStalled,
       "neuron-sim: increment 0 does not advance the sweep: its values stop "
       "growing at 0\n"},
      {"2 2 1 1 1 1", kDialogue, RunOutcome::kCompleted, ""},
  };
  for (const auto& c : cases) {
    // First on a device that stops a run without end, which the failing
    // device below cannot: a failed stream no longer reaches its device.
    ASSERT_EQ(run(c.input).output, c.output) << c.input;
    const std::size_t size = c.output.size();
    for (const std::size_t capacity :
         {std::size_t{0}, std::size_t{1}, kOpening.size(), kDialogue.size(),
          kDialogue.size() + 7, size - 1, size}) {
      if (capacity > size) {
        continue;
      }
      std::istringstream in(c.input);
      BoundedSink device(capacity);
      std::ostream out(&device);
      std::ostringstream err;
      in.tie(&out);
      const RunOutcome outcome = run_simulation(in, out, err);
      const RunOutcome expected =
          capacity < size ? RunOutcome::kOutputFailed : c.outcome;
      EXPECT_STREQ(name(outcome), name(expected)) << c.input << " " << capacity;
      EXPECT_EQ(device.received(), c.output.substr(0, capacity))
          << c.input << " " << capacity;
      EXPECT_EQ(err.str(), capacity < size ? "" : c.errors)
          << c.input << " " << capacity;
    }
  }
}

// A sweep of 2^53 values starts its first row at once; the bounded device
// then stops the run, which would take years.
TEST(RunSimulation, ASweepOfAstronomicallyManyValuesStartsAtOnce) {
  std::istringstream in("0 9007199254740992 1 1 1 0");
  BoundedOutput out(std::size_t{1} << 16);
  std::ostringstream err;
  in.tie(&out.stream());
  EXPECT_THROW(run_simulation(in, out.stream(), err), std::ios_base::failure);
  EXPECT_EQ(out.received().substr(0, kDialogue.size() + 12),
            kDialogue + "   0 1 1 1 1");
}

// Records, at each read from the input, all that was flushed to the output.
class PromptLog {
 public:
  explicit PromptLog(const std::string& input)
      : reader_(input, seen_), in_(&reader_), out_(&flushed_) {
    in_.tie(&out_);
  }
  std::istream& in() { return in_; }
  std::ostream& out() { return out_; }
  const std::string& seen() const { return seen_; }

 private:
  // Hands out the input one character at a time and notes each in the log,
  // after all the output that had been flushed before it.
  class Reader : public TrickleInput {
   public:
    Reader(const std::string& input, std::string& seen)
        : TrickleInput(input), seen_(seen) {}

   protected:
    void handing_out(char c) override {
      seen_ += "[" + std::string(1, c) + "]";
    }

   private:
    std::string& seen_;
  };

  // Appends to the log only what is flushed.
  class Flushed : public std::stringbuf {
   public:
    explicit Flushed(std::string& seen) : seen_(seen) {}

   protected:
    int sync() override {
      seen_ += str();
      str("");
      return 0;
    }

   private:
    std::string& seen_;
  };

  std::string seen_;
  Reader reader_;
  Flushed flushed_{seen_};
  std::istream in_;
  std::ostream out_;
};

TEST(RunSimulation, EachPromptIsFlushedBeforeItsRead) {
  PromptLog log("2 2 1\n3\n4\n5\n");
  std::ostringstream err;
  run_simulation(log.in(), log.out(), err);
  EXPECT_EQ(log.seen(), kOpening +
                            "[2][ ][2][ ][1][\n]  weight(0): [3][\n]"
                            "  weight(1): [4][\n]  please enter bias: [5][\n]");
}

// Input whose system read fails after `text` (EIO, as from a failing
// disk), keeping the error as the program's own buffers do.
class FailingDisk : public DescriptorBuffer {
 public:
  explicit FailingDisk(std::string text)
      : DescriptorBuffer(-1), text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    record_error(EIO);
    return traits_type::eof();
  }

 private:
  std::string text_;
};

// A read that fails is told in the system's words, not as an end of input;
// a number cut short by the failure may have gone on, so it is not stored.
TEST(RunSimulation, AFailedSystemReadIsToldWithItsErrorAndStoresNothing) {
  const struct {
    const char* input;
    std::string output;
    const char* error;
  } cases[] = {
      {"", kDialogue, "neuron-sim: minimum: cannot read standard input: "},
      // The maximum keeps 0: an empty table.
      {"0 2", kDialogue, "neuron-sim: maximum: cannot read standard input: "},
      {"-1 1.5 0.5 1 1 ", kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: cannot read standard input: "},
      {"-1 1.5 0.5 1 1 0", kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: cannot read standard input: "},
      // While the rest of the bias's line is looked at: that text is never
      // seen, so the run cannot count as done.
      {"-1 1.5 0.5 1 1 0 ", kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: cannot read standard input: "},
  };
  for (const auto& c : cases) {
    FailingDisk disk(c.input);
    std::istream in(&disk);
    BoundedOutput out;
    std::ostringstream err;
    in.tie(&out.stream());
    const RunOutcome outcome = run_simulation(in, out.stream(), err);
    EXPECT_STREQ(name(outcome), name(RunOutcome::kReadFailed)) << c.input;
    EXPECT_EQ(out.received(), c.output) << c.input;
    EXPECT_EQ(err.str(), std::string(c.error) + std::strerror(EIO) + "\n")
        << c.input;
  }
}

// At a terminal each request at or past the end of input waits for a
// Ctrl-D: the whole run asks at most once, whatever its last answer, and
// not at all when it needs nothing past a line feed or a failed text.
TEST(RunSimulation, AsksTheInputAtMostOnceAtItsEnd) {
  const struct {
    const char* input;
    int requests;
  } cases[] = {
      {"-1 1.5 0.5 1 1 0", 1},
      {"-1 1.5 0.5 1 1 0.", 1},
      {"-1 1.5 0.5 1 1 5e-1", 1},
      {"-1 1.5 0.5 1 1 -", 1},
      {"-1 1.5 0.5 1 1 1e+", 1},
      {"-1 1.5 0.5 1 1 0 \t", 1},
      {"-1 1.5 0.5 1 1", 1},
      {"0 2", 1},
      {"", 1},
      {"-1 1.5 0.5 1 1 0\n", 0},
      {"-1 1.5 0.5 1 1 x", 0},
      {"-1 1.5 0.5 1 1 0 7", 0},
  };
  for (const auto& c : cases) {
    TerminalInput terminal(c.input);
    std::istream in(&terminal);
    BoundedOutput out;
    std::ostringstream err;
    in.tie(&out.stream());
    run_simulation(in, out.stream(), err);
    EXPECT_EQ(terminal.requests_past_end(), c.requests) << c.input;
  }
}

}  // namespace
