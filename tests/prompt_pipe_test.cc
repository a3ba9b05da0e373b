// Runs the built program as a child over pipes and answers each prompt only
// once it has arrived. Over a pipe standard output is fully buffered, so a
// prompt that is not flushed before its read never arrives and the test fails
// on its deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "tests/dialogue_text.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{20};

// Where a child's standard output goes. Its standard error has a pipe of
// its own, except with kOnePipe, where both share one pipe, so that what
// arrives shows the order of the writes.
enum class Sink { kOwnPipes, kOnePipe, kFullDevice, kClosed };

// A child process with its standard input on a pipe; killed and reaped if
// still running when it goes out of scope.
class Child {
 public:
  explicit Child(const std::vector<std::string>& arguments,
                 Sink sink = Sink::kOwnPipes) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(NEURON_SIM_PATH));
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int to_child[2];
    int from_child[2];
    int errors_from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0 ||
        pipe2(errors_from_child, O_CLOEXEC) != 0) {
      return;
    }
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(sink == Sink::kOnePipe ? from_child[1] : errors_from_child[1],
           STDERR_FILENO);
      if (sink == Sink::kOwnPipes || sink == Sink::kOnePipe) {
        dup2(from_child[1], STDOUT_FILENO);
      } else if (sink == Sink::kFullDevice) {
        dup2(full, STDOUT_FILENO);
      } else {
        close(STDOUT_FILENO);
      }
      execv(NEURON_SIM_PATH, argv.data());
      _exit(127);
    }
    if (full >= 0) {
      close(full);
    }
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
    errors_ = errors_from_child[0];
  }
  ~Child() {
    close_input();
    close_pipe(output_);
    close_pipe(errors_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }

  bool send(const std::string& text) {
    return write(input_, text.data(), text.size()) ==
           static_cast<ssize_t>(text.size());
  }

  void close_input() { close_pipe(input_); }

  // Reads standard output until `received` ends with `expected`, the output
  // ends, or the deadline passes; true only in the first case.
  bool read_until(const std::string& expected, std::string& received,
                  Clock::time_point deadline) {
    while (!ends_with(received, expected)) {
      std::string ignored;
      if (!read_some(received, ignored, deadline) || output_ < 0) {
        return ends_with(received, expected);
      }
    }
    return true;
  }

  // Reads both pipes up to their ends; false past the deadline.
  bool read_to_end(std::string& output, std::string& errors,
                   Clock::time_point deadline) {
    while (output_ >= 0 || errors_ >= 0) {
      if (!read_some(output, errors, deadline)) {
        return false;
      }
    }
    return true;
  }

  // Standard output up to its end, errors left unread; false past the
  // deadline.
  bool read_to_end(std::string& output, Clock::time_point deadline) {
    close_pipe(errors_);
    std::string ignored;
    return read_to_end(output, ignored, deadline);
  }

  // The exit status, or -1 if the child did not exit normally.
  int wait_status() {
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      return -1;
    }
    return WEXITSTATUS(status);
  }

 private:
  static bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }

  static void close_pipe(int& fd) {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }

  // Waits for either pipe and reads what one has; a pipe that ends is
  // closed. False past the deadline.
  bool read_some(std::string& output, std::string& errors,
                 Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd ready[] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    const int polled = poll(ready, 2, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) {
      return true;
    }
    if (polled <= 0) {
      return false;
    }
    take(ready[0], output_, output);
    take(ready[1], errors_, errors);
    return true;
  }

  static void take(const pollfd& ready, int& fd, std::string& received) {
    if (fd < 0 || ready.revents == 0) {
      return;
    }
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) {
      close_pipe(fd);
      return;
    }
    received.append(chunk, static_cast<std::size_t>(got));
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

TEST(NeuronSim, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer) {
  signal(SIGPIPE, SIG_IGN);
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
  signal(SIGPIPE, SIG_IGN);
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
  signal(SIGPIPE, SIG_IGN);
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
  signal(SIGPIPE, SIG_IGN);
  const struct {
    std::vector<std::string> arguments;
    const char* output_start;
    const char* errors;
    int status;
  } cases[] = {
      {{"--help"}, "Usage: neuron-sim [--help | --version]\n", "", 0},
      {{"--version"}, "neuron-sim 1.0.0\n", "", 0},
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
  signal(SIGPIPE, SIG_IGN);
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
  for (const auto& c : cases) {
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
}

}  // namespace
