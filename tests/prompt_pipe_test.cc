// Runs the built program as a child over pipes and answers each prompt only
// once it has arrived. Over a pipe standard output is fully buffered, so a
// prompt that is not flushed before its read never arrives and the test fails
// on its deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

#include <chrono>
#include <functional>

#include "driver/version.h"
#include "testutil/process/child_process.h"
#include "testutil/process/program_under_test.h"
#include "testutil/reference/dialogue_text.h"
#ifndef _WIN32
#include "testutil/process/temporary_file.h"
#endif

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
  const Clock::time_point deadline = deadline_from_now();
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
  const Clock::time_point deadline = deadline_from_now();
  std::string received;
  ASSERT_TRUE(child.read_until(kOpening, received, deadline)) << received;
  ASSERT_TRUE(child.send("-1 1.5 0.5\n"));
  ASSERT_TRUE(child.read_until("  weight(0): ", received, deadline))
      << received;
  ASSERT_TRUE(child.send("x\n"));  // the input stays open
  std::string errors;
  ASSERT_TRUE(child.read_to_end(received, errors, deadline)) << received;
  EXPECT_EQ(received,
            kOpening + "  weight(0): \n" +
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
    const Clock::time_point deadline = deadline_from_now();
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline)) << c.input;
    EXPECT_EQ(output, kDialogue + kWorkedExampleTable) << c.input;
    EXPECT_EQ(errors, c.errors) << c.input;
    EXPECT_EQ(child.wait_status(), c.status) << c.input;
  }
}

// The input stays open and empty: an option that read it would never end.
// On one pipe, the output or the message arrives as it is, as nothing was
// written before it.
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
    const Clock::time_point deadline = deadline_from_now();
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline))
        << c.arguments.front();
    EXPECT_EQ(output.rfind(c.output_start, 0), 0U) << c.arguments.front();
    EXPECT_EQ(output.empty(), c.status != 0) << c.arguments.front();
    EXPECT_EQ(errors, c.errors) << c.arguments.front();
    EXPECT_EQ(child.wait_status(), c.status) << c.arguments.front();

    Child together(c.arguments, Sink::kOnePipe);
    ASSERT_TRUE(together.started());
    std::string received;
    ASSERT_TRUE(together.read_to_end(received, deadline_from_now()))
        << c.arguments.front();
    EXPECT_EQ(received, output + errors) << c.arguments.front();
    EXPECT_EQ(together.wait_status(), c.status) << c.arguments.front();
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
  std::string unsupported;
  for (const auto& c : cases) {
    if (const char* reason = Child::unsupported(c.sink)) {
      unsupported = reason;
      continue;
    }
    Child child({}, c.sink);
    ASSERT_TRUE(child.started());
    // The run ends at the failed write of the prompt before its first read,
    // so it may be gone, and the pipe with it, before the answers are sent.
    child.send("-1 1.5 0.5 1 1 0\n");
    child.close_input();
    const Clock::time_point deadline = deadline_from_now();
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline)) << c.errors;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(child.wait_status(), 1) << c.errors;
  }
  if (!unsupported.empty()) {
    GTEST_SKIP() << unsupported << "; the other cases passed";
  }
}

// The messages a whole run adds on standard error, each on its line.
TEST(NeuronSim, MessagesTellAStalledSweepAndHintAtAComma) {
  ignore_broken_pipes();
  const struct {
    const char* input;
    std::string output;
    const char* errors;
  } cases[] = {
      {"0 1e16 1 1 1 0\n", kDialogue + kStalled,
       "neuron-sim: increment 1 does not advance the sweep: its values stop "
       "growing at 9007199254740992\n"},
      // A failed answer explains the run alone.
      {"0 1e16 1 1 1 x\n", kDialogue + kStalled,
       "neuron-sim: bias: not a number: \"x\"\n"},
      // The shortest form that reads back takes 17 digits.
      {"1.2345678901234567e200 1e201 1 1 1 0\n", kDialogue + kStalled,
       "neuron-sim: increment 1 does not advance the sweep: its values stop "
       "growing at 1.2345678901234567e+200\n"},
      {"0, 1, 0.1\n", kDialogue,
       "neuron-sim: maximum: not a number: \",\"; numbers are separated by "
       "white space and written with a decimal point (1.5)\n"},
  };
  for (const auto& c : cases) {
    Child child({});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send(c.input));
    child.close_input();
    const Clock::time_point deadline = deadline_from_now();
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline)) << c.input;
    EXPECT_EQ(output, c.output) << c.input;
    EXPECT_EQ(errors, c.errors) << c.input;
    EXPECT_EQ(child.wait_status(), 1) << c.input;
  }
}

// Standard output and standard error on one pipe (`2>&1 | cat`), one open
// file (`> log 2>&1`) or one file both append to (`>> log 2>> log`): a
// message comes after all that was written before it, even once the input
// has ended and the prompts are no longer flushed before each read, and it
// starts a line of its own, by a line feed on standard error where the line
// holds a prompt. Standard output's own bytes are those written apart, and
// a run that says nothing adds nothing.
TEST(NeuronSim, AMessageStartsALineOfItsOwnOnOnePipeOrFile) {
  ignore_broken_pipes();
  const struct {
    const char* input;
    std::string output;
    std::string errors;
    std::string together;
  } cases[] = {
      {"1 2 1 1", kDialogue + "   1\n", "neuron-sim: weight(1): end of input\n",
       kOpening + "  weight(0):   weight(1): \n" +
           "neuron-sim: weight(1): end of input\n" +
           "  please enter bias:    1\n"},
      {"-1 1.5 0.5 1 1", kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: end of input\n",
       kDialogue + "\nneuron-sim: bias: end of input\n" + kWorkedExampleTable},
      {"-1 1.5 0.5 1 1 0 7\n", kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: text after the number: \"7\"\n",
       kDialogue + kWorkedExampleTable +
           "neuron-sim: bias: text after the number: \"7\"\n"},
      {"1 0 1 1 1 0\n", kDialogue, "", kDialogue},
  };
  for (const auto& c : cases) {
    {
      Child child({});
      ASSERT_TRUE(child.started());
      ASSERT_TRUE(child.send(c.input));
      child.close_input();
      std::string output;
      std::string errors;
      ASSERT_TRUE(child.read_to_end(output, errors, deadline_from_now()))
          << c.input;
      EXPECT_EQ(output, c.output) << c.input;
      EXPECT_EQ(errors, c.errors) << c.input;
      child.wait_status();
    }
    Child child({}, Sink::kOnePipe);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send(c.input));
    child.close_input();
    std::string received;
    ASSERT_TRUE(child.read_to_end(received, deadline_from_now())) << c.input;
    EXPECT_EQ(received, c.together) << c.input;
    EXPECT_EQ(child.wait_status(), c.errors.empty() ? 0 : 1) << c.input;
#ifndef _WIN32
    for (const bool appending : {false, true}) {
      TemporaryFile log("");
      ASSERT_FALSE(log.path.empty());
      const int descriptor = log.descriptor;
      const std::string path = log.path;
      Child to_file({}, Sink::kOwnPipes, [descriptor, path, appending] {
        if (appending) {
          dup2(open(path.c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
          dup2(open(path.c_str(), O_WRONLY | O_APPEND), STDERR_FILENO);
        } else {
          dup2(descriptor, STDOUT_FILENO);
          dup2(descriptor, STDERR_FILENO);
        }
      });
      ASSERT_TRUE(to_file.started());
      ASSERT_TRUE(to_file.send(c.input));
      to_file.close_input();
      EXPECT_EQ(to_file.wait_status(), c.errors.empty() ? 0 : 1) << c.input;
      ASSERT_EQ(lseek(descriptor, 0, SEEK_SET), 0);
      EXPECT_EQ(log.rest(), c.together)
          << c.input << " appending " << appending;
    }
#endif
  }
}

// The bias's line is looked at only once the table is out: the whole table
// arrives while the rest of that line is still being typed, and the line
// about it comes after the table on a pipe both streams share.
TEST(NeuronSim, TheTableComesBeforeTheLineAboutTextAfterTheBias) {
  ignore_broken_pipes();
  Child child({}, Sink::kOnePipe);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.send("-1 1.5 0.5 1 1 0 "));
  std::string received;
  ASSERT_TRUE(child.read_until(kDialogue + kWorkedExampleTable, received,
                               Clock::now() + std::chrono::seconds(5)))
      << received;
  ASSERT_TRUE(child.send("7\n"));
  ASSERT_TRUE(child.read_to_end(received, deadline_from_now()));
  EXPECT_EQ(received, kDialogue + kWorkedExampleTable +
                          "neuron-sim: bias: text after the number: \"7\"\n");
  EXPECT_EQ(child.wait_status(), 1);
}

// As `sleep 3 | neuron-sim > /dev/full`: the first flush fails before any
// input has come, and the run ends there instead of waiting for answers
// that nobody can see the use of. The input stays open.
TEST(NeuronSim, AFailedOutputEndsTheRunWithoutWaitingForInput) {
  ignore_broken_pipes();
  if (const char* reason = Child::unsupported(Sink::kFullDevice)) {
    GTEST_SKIP() << reason;
  }
  Child child({}, Sink::kFullDevice);
  ASSERT_TRUE(child.started());
  std::string output;
  std::string errors;
  ASSERT_TRUE(
      child.read_to_end(output, errors, Clock::now() + std::chrono::seconds(5)))
      << errors;
  EXPECT_EQ(errors,
            "neuron-sim: cannot write to standard output: No space left on "
            "device\n");
  EXPECT_EQ(child.wait_status(), 1);
}

#ifndef _WIN32
// `neuron-sim < /`, `neuron-sim <&-`, `neuron-sim <&- > /dev/full` and a
// non-blocking input that has nothing more for the moment (EAGAIN): the
// system's words for the call that failed, the read's or the write's, also
// while the rest of the bias's line is looked at.
TEST(NeuronSim, AFailedReadOrWriteIsToldInTheSystemsWords) {
  ignore_broken_pipes();
  const auto from_folder = [] {
    const int folder = open("/", O_RDONLY);
    dup2(folder, STDIN_FILENO);
    close(folder);
  };
  const auto closed = [] { close(STDIN_FILENO); };
  // The program holds the pipe's other end itself, so it never ends.
  const auto non_blocking = [](const std::string& answers) {
    return [answers] {
      int ends[2];
      if (pipe(ends) == 0 && write(ends[1], answers.data(), answers.size()) ==
                                 static_cast<ssize_t>(answers.size())) {
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        dup2(ends[0], STDIN_FILENO);
      }
    };
  };
  const struct {
    const char* what;
    std::function<void()> input;
    Sink sink;
    std::string output;
    const char* errors;
  } cases[] = {
      {"< /", from_folder, Sink::kOwnPipes, kDialogue,
       "neuron-sim: minimum: cannot read standard input: Is a directory\n"},
      {"<&-", closed, Sink::kOwnPipes, kDialogue,
       "neuron-sim: minimum: cannot read standard input: Bad file "
       "descriptor\n"},
      {"<&- > /dev/full", closed, Sink::kFullDevice, "",
       "neuron-sim: cannot write to standard output: No space left on "
       "device\n"},
      {"non-blocking, the bias missing", non_blocking("-1 1.5 0.5 1 1 "),
       Sink::kOwnPipes, kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: cannot read standard input: Resource temporarily "
       "unavailable\n"},
      {"non-blocking, the rest of the bias's line missing",
       non_blocking("-1 1.5 0.5 1 1 0 "), Sink::kOwnPipes,
       kDialogue + kWorkedExampleTable,
       "neuron-sim: bias: cannot read standard input: Resource temporarily "
       "unavailable\n"},
  };
  for (const auto& c : cases) {
    if (kUnderNode && c.what == std::string("<&-")) {
      continue;  // told below
    }
    Child child({}, c.sink, c.input);
    ASSERT_TRUE(child.started());
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline_from_now()))
        << c.what;
    EXPECT_EQ(output, c.output) << c.what;
    EXPECT_EQ(errors, c.errors) << c.what;
    EXPECT_EQ(child.wait_status(), 1) << c.what;
  }
  if (kUnderNode) {
    GTEST_SKIP() << "node reopens a closed standard input on /dev/null, so "
                    "<&- reads as an empty input; the other cases passed";
  }
}

// A table of 1000 rows of 1000 cells whose output fails after its first
// row: the reader goes away with SIGPIPE ignored (`trap '' PIPE; ... | head
// -c 1000`), or the file reaches its size limit with SIGXFSZ ignored
// (`ulimit -f`). The message names the failing write's own error.
TEST(NeuronSim, AWriteThatFailsPartWayThroughTheTableNamesItsCause) {
  ignore_broken_pipes();
  const std::string first_row = "   0" + [] {
    std::string cells;
    for (int i = 1; i < 1000; ++i) {
      cells += " 1";
    }
    return cells;
  }() + "\n";
  {
    Child child({});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send("0 1000 1 1 1 0\n"));
    std::string output;
    ASSERT_TRUE(child.read_at_least(kDialogue.size() + first_row.size(), output,
                                    deadline_from_now()))
        << output.size();
    EXPECT_EQ(output.substr(kDialogue.size(), first_row.size()), first_row);
    child.close_output();
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline_from_now()));
    EXPECT_EQ(errors,
              "neuron-sim: cannot write to standard output: Broken pipe\n");
    EXPECT_EQ(child.wait_status(), 1);
  }
  {
    TemporaryFile file("");
    ASSERT_FALSE(file.path.empty());
    const int descriptor = file.descriptor;
    Child child({}, Sink::kOwnPipes, [descriptor] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {100000, 100000};
      setrlimit(RLIMIT_FSIZE, &limit);
      dup2(descriptor, STDOUT_FILENO);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.send("0 1000 1 1 1 0\n"));
    std::string output;
    std::string errors;
    ASSERT_TRUE(child.read_to_end(output, errors, deadline_from_now()));
    EXPECT_EQ(errors,
              "neuron-sim: cannot write to standard output: File too large\n");
    EXPECT_EQ(child.wait_status(), 1);
    EXPECT_EQ(lseek(file.descriptor, 0, SEEK_END), 100000);
  }
}

// `{ neuron-sim; read next; } < answers`: the program leaves the file just
// after the bias's line, as `head -n 1` would, though it reads in blocks.
TEST(NeuronSim, AFileIsLeftJustAfterTheLineOfTheBias) {
  ignore_broken_pipes();
  if (kUnderNode) {
    GTEST_SKIP() << "node has no call that moves a descriptor's offset, so "
                    "the file cannot be given back what was read ahead";
  }
  const struct {
    const char* answers;
    const char* rest;
  } cases[] = {
      {"-1 1.5 0.5\n1\n1\n0\nnext line\nlast\n", "next line\nlast\n"},
      {"-1 1.5 0.5 1 1 0 \r\nnext line\n", "next line\n"},
      {"-1 1.5 0.5 1 1 0 7 8\nnext line\n", " 8\nnext line\n"},
  };
  for (const auto& c : cases) {
    TemporaryFile file(c.answers);
    ASSERT_FALSE(file.path.empty());
    const int descriptor = file.descriptor;
    Child child({}, Sink::kOwnPipes,
                [descriptor] { dup2(descriptor, STDIN_FILENO); });
    ASSERT_TRUE(child.started());
    std::string output;
    ASSERT_TRUE(child.read_to_end(output, deadline_from_now()));
    EXPECT_EQ(output, kDialogue + kWorkedExampleTable) << c.answers;
    child.wait_status();
    EXPECT_EQ(file.rest(), c.rest) << c.answers;
  }
}
#else
TEST(NeuronSim, AFailedReadOrWriteIsToldInTheSystemsWords) {
  GTEST_SKIP() << "standard input from a folder or closed, a file size limit "
                  "and a shared file offset are set up with POSIX calls";
}
#endif

}  // namespace
