#include "driver/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/descriptor_streams.h"
#include "driver/version.h"
#include "testutil/fakes/bounded_output.h"
#include "testutil/fakes/full_device.h"
#include "testutil/reference/dialogue_text.h"

namespace {

const std::string kWorkedExample = kDialogue + kWorkedExampleTable;
const std::string kStalledRun = kDialogue + kStalled;
const std::string kCommaHint =
    "; numbers are separated by white space and written with a decimal point "
    "(1.5)";

struct Outcome {
  int status;
  std::string output;
  std::string error;
  std::string unread;
};

Outcome run(const std::string& input,
            const std::vector<std::string_view>& arguments = {}) {
  std::istringstream in(input);
  BoundedOutput out;
  std::ostringstream err;
  in.tie(&out.stream());
  const int status = run_program(in, out.stream(), err, arguments);
  in.clear();
  return {status, out.received(), err.str(),
          std::string(std::istreambuf_iterator<char>(in.rdbuf()),
                      std::istreambuf_iterator<char>())};
}

TEST(RunProgram, TellsWhichAnswerFailedAndWhyWithTheTableAsBefore) {
  const std::string a40(40, 'a');
  const struct {
    std::string input;
    std::string output;
    std::string error;
    int status;
  } cases[] = {
      {"-1 1.5 0.5 1 1 0", kWorkedExample, "", 0},
      {"-1 1.5 0.5\n1\n1\n0\n", kWorkedExample, "", 0},
      {"2 2 1 1 1 1", kDialogue, "", 0},
      // Each answer, each cause. A failed read keeps what the item held, so
      // a range that fails part-way may stall.
      {"", kDialogue, "neuron-sim: minimum: end of input\n", 1},
      {" \n\t", kDialogue, "neuron-sim: minimum: end of input\n", 1},
      {"x", kDialogue, "neuron-sim: minimum: not a number: \"x\"\n", 1},
      {"-1 1e400 0.5 1 1 0", kStalledRun,
       "neuron-sim: maximum: out of range: \"1e400\"\n", 1},
      {"0 1,5 0.5 1 1 0", kStalledRun,
       "neuron-sim: increment: not a number: \",5\"" + kCommaHint + "\n", 1},
      {"0, 1, 0.1", kDialogue,
       "neuron-sim: maximum: not a number: \",\"" + kCommaHint + "\n", 1},
      {"0 1", kStalledRun, "neuron-sim: increment: end of input\n", 1},
      {"-1 1.5 0.5 x 2 2", kWorkedExample,
       "neuron-sim: weight(0): not a number: \"x\"\n", 1},
      {"-1 1.5 0.5 1,5 1 0", kWorkedExample,
       "neuron-sim: weight(1): not a number: \",5\"" + kCommaHint + "\n", 1},
      {"-1 1.5 0.5 1 x,5 0", kWorkedExample,
       "neuron-sim: weight(1): not a number: \"x,5\"\n", 1},
      {"-1 1.5 0.5 1 -1e-400 3", kWorkedExample,
       "neuron-sim: weight(1): out of range: \"-1e-400\"\n", 1},
      {"-1 1.5 0.5 1 1", kWorkedExample, "neuron-sim: bias: end of input\n", 1},
      {"-1 1.5 0.5 1 1 1e+", kWorkedExample,
       "neuron-sim: bias: not a number: \"1e+\"\n", 1},
      {"-1 1.5 0.5 1 1 infinity", kWorkedExample,
       "neuron-sim: bias: not a number: \"infinity\"\n", 1},
      // The quote: from where the number should begin to white space, what
      // the read took included; unprintable bytes escaped; 40 bytes at most.
      {"1e+x\tmore", kDialogue, "neuron-sim: minimum: not a number: \"1e+x\"\n",
       1},
      {"-1 1.5 0.5 \x01\xff\"\\ 2 2", kWorkedExample,
       "neuron-sim: weight(0): not a number: \"\\x01\\xff\\\"\\\\\"\n", 1},
      {"-1 1.5 0.5 " + a40 + " 2 2", kWorkedExample,
       "neuron-sim: weight(0): not a number: \"" + a40 + "\"\n", 1},
      {"-1 1.5 0.5 " + a40 + "a 2 2", kWorkedExample,
       "neuron-sim: weight(0): not a number: \"" + a40 + "\"...\n", 1},
      {"-1 1.5 0.5 " + std::string(50, '1') + "e 2", kWorkedExample,
       "neuron-sim: weight(0): not a number: \"" + std::string(40, '1') +
           "\"...\n",
       1},
      {"-1 1.5 0.5 1 1 1" + std::string(400, '0'), kWorkedExample,
       "neuron-sim: bias: out of range: \"1" + std::string(39, '0') + "\"...\n",
       1},
      // After the bias, the rest of its line must be white space.
      {"-1 1.5 0.5 1 1 0 \t\v\f\r", kWorkedExample, "", 0},
      {"-1 1.5 0.5 1 1 0\r\nnext line", kWorkedExample, "", 0},
      {"-1 1.5 0.5 1 1 0,5", kWorkedExample,
       "neuron-sim: bias: text after the number: \",5\"" + kCommaHint + "\n",
       1},
      {"-1 1.5 0.5 1 1 0x1", kWorkedExample,
       "neuron-sim: bias: text after the number: \"x1\"\n", 1},
      {"-1 1.5 0.5 1 1 0 7", kWorkedExample,
       "neuron-sim: bias: text after the number: \"7\"\n", 1},
      {"-1 1.5 0.5 1 1 0 \t7 8\n", kWorkedExample,
       "neuron-sim: bias: text after the number: \"7\"\n", 1},
      {"-1 1.5 0.5 1 1 0 " + a40 + "a", kWorkedExample,
       "neuron-sim: bias: text after the number: \"" + a40 + "\"...\n", 1},
      // A stalled sweep names the increment and where the values stop, in
      // the shortest text that reads back as the same double; after a failed
      // read that read's line alone explains the run.
      {"0 1 0 1 1 0 junk", kStalledRun,
       "neuron-sim: increment 0 does not advance the sweep: its values stop "
       "growing at 0\n"
       "neuron-sim: bias: text after the number: \"junk\"\n",
       1},
      {"0 1e16 1 1 1 0", kStalledRun,
       "neuron-sim: increment 1 does not advance the sweep: its values stop "
       "growing at 9007199254740992\n",
       1},
      {"-0.5 1 -0.1 1 1 0", kStalledRun,
       "neuron-sim: increment -0.1 does not advance the sweep: its values "
       "stop growing at -0.5\n",
       1},
      // 1e-17 is more than half the spacing of 2^-56 up to 0.125, less than
      // half the spacing of 2^-55 from there.
      {"0.1 1 1e-17 1 1 0", kStalledRun,
       "neuron-sim: increment 1e-17 does not advance the sweep: its values "
       "stop growing at 0.125\n",
       1},
      // Written plain or with an exponent, whichever is shorter; plain
      // where both are as long ("10000", "1e+04").
      {"20 21 -10 1 1 0", kStalledRun,
       "neuron-sim: increment -10 does not advance the sweep: its values "
       "stop growing at 20\n",
       1},
      {"1e21 1e22 10000 1 1 0", kStalledRun,
       "neuron-sim: increment 10000 does not advance the sweep: its values "
       "stop growing at 1e+21\n",
       1},
      {"1.2345678901234567e300 1e301 1 1 1 0", kStalledRun,
       "neuron-sim: increment 1 does not advance the sweep: its values stop "
       "growing at 1.2345678901234567e+300\n",
       1},
      // The stop needs all 17 digits; 1e-17 is less than half its spacing.
      {"0.30000000000000004 1 1e-17 1 1 0", kStalledRun,
       "neuron-sim: increment 1e-17 does not advance the sweep: its values "
       "stop growing at 0.30000000000000004\n",
       1},
      {"0 1 1e-300 1 1 x", kStalledRun,
       "neuron-sim: bias: not a number: \"x\"\n", 1},
      {"2 2 1 1 1 1 x", kDialogue,
       "neuron-sim: bias: text after the number: \"x\"\n", 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, c.status) << c.input;
    EXPECT_EQ(outcome.output, c.output) << c.input;
    EXPECT_EQ(outcome.error, c.error) << c.input;
  }
}

TEST(RunProgram, ReadsNothingPastTheLineOfTheBias) {
  const struct {
    const char* input;
    const char* unread;
  } cases[] = {
      // The line feed ends what was taken, as a file is left for a next
      // reader.
      {"-1 1.5 0.5 1 1 0\nnext 1", "next 1"},
      {"-1 1.5 0.5 1 1 0  \r\nnext 1", "next 1"},
      {"-1 1.5 0.5 1 1 0 7\nnext 1", "\nnext 1"},
      {"-1 1.5 0.5 1 1 0 7 8\n", " 8\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.input).unread, c.unread) << c.input;
  }
}

TEST(RunProgram, AnswersTheOptionsWithoutReading) {
  const std::string input = "-1 1.5 0.5 1 1 0";
  const struct {
    std::vector<std::string_view> arguments;
    const char* output_start;
    const char* error;
    int status;
  } cases[] = {
      {{"--help"}, "Usage: neuron-sim [--help | --version]\n", "", 0},
      {{"--version"}, "neuron-sim " NEURON_SIM_VERSION "\n", "", 0},
      {{"-h"},
       "",
       "neuron-sim: unexpected argument \"-h\"; see neuron-sim --help\n",
       2},
      {{""},
       "",
       "neuron-sim: unexpected argument \"\"; see neuron-sim --help\n",
       2},
      {{"--help", "--version"},
       "",
       "neuron-sim: unexpected argument \"--version\"; see neuron-sim --help\n",
       2},
      {{"x\ty", "--help"},
       "",
       "neuron-sim: unexpected argument \"x\\x09y\"; see neuron-sim --help\n",
       2},
      // DEL is escaped, a space is not.
      {{"a b\x7f"},
       "",
       "neuron-sim: unexpected argument \"a b\\x7f\"; see neuron-sim --help\n",
       2},
      // Forty bytes are shown whole; from forty-one on they are cut.
      {{"--help-me-with-a-very-long-option-name-p"},
       "",
       "neuron-sim: unexpected argument "
       "\"--help-me-with-a-very-long-option-name-p\"; see neuron-sim "
       "--help\n",
       2},
      {{std::string_view("--help-me-with-a-very-long-option-name-please")},
       "",
       "neuron-sim: unexpected argument "
       "\"--help-me-with-a-very-long-option-name-p\"...; see neuron-sim "
       "--help\n",
       2},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(input, c.arguments);
    const std::string what(c.arguments.front());
    EXPECT_EQ(outcome.status, c.status) << what;
    EXPECT_EQ(outcome.output.rfind(c.output_start, 0), 0U) << what;
    EXPECT_EQ(outcome.output.empty(), c.status != 0) << what;
    EXPECT_EQ(outcome.error, c.error) << what;
    EXPECT_EQ(outcome.unread, input) << what;
  }
  EXPECT_EQ(run(input, {"--version"}).output,
            "neuron-sim " NEURON_SIM_VERSION "\n");
}

// Fails every write, keeping the error number a full disk gives, as the
// program's own buffers keep the error of the write that failed.
class FullDisk : public DescriptorBuffer {
 public:
  FullDisk() : DescriptorBuffer(-1) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize) override {
    record_error(ENOSPC);
    return 0;
  }
  int_type overflow(int_type) override {
    record_error(ENOSPC);
    return traits_type::eof();
  }
};

TEST(RunProgram, AnOutputThatCannotBeWrittenFailsWithItsCauseAtOnce) {
  const char* const kFull =
      "neuron-sim: cannot write to standard output: No space left on device\n";
  const struct {
    const char* input;
    std::vector<std::string_view> arguments;
  } cases[] = {
      // The banner's flush fails before the first read, so nothing is read
      // and no failed answer is explained.
      {"-1 1.5 0.5 1 1 0", {}}, {"-1 1.5 0.5 x", {}}, {"", {}},
      {"", {"--version"}},      {"", {"--help"}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    FullDisk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    in.tie(&out);
    errno = EINVAL;  // no later call's error may stand for the write's
    EXPECT_EQ(run_program(in, out, err, c.arguments), 1) << c.input;
    EXPECT_EQ(err.str(), kFull) << c.input;
    EXPECT_EQ(in.tellg(), 0) << c.input;
  }
  // A buffer that fails without a word from the system: no cause is made up.
  std::istringstream in("-1 1.5 0.5 1 1 0");
  FullDevice device;
  std::ostream out(&device);
  std::ostringstream err;
  in.tie(&out);
  errno = EINVAL;
  EXPECT_EQ(run_program(in, out, err), 1);
  EXPECT_EQ(err.str(), "neuron-sim: cannot write to standard output\n");
}

}  // namespace
