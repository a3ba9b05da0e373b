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

// A child process with its standard input and output on pipes; killed and
// reaped if still running when it goes out of scope.
class Child {
 public:
  explicit Child(const char* path) {
    int to_child[2];
    int from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) {
      return;
    }
    char* const argv[] = {const_cast<char*>(path), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      execv(path, argv);
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
  }
  ~Child() {
    close_input();
    if (output_ >= 0) {
      close(output_);
    }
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

  void close_input() {
    if (input_ >= 0) {
      close(input_);
      input_ = -1;
    }
  }

  // Reads until `received` ends with `expected`, the output ends, or the
  // deadline passes; true only in the first case.
  bool read_until(const std::string& expected, std::string& received,
                  Clock::time_point deadline) {
    while (!ends_with(received, expected)) {
      if (!read_some(received, deadline)) {
        return false;
      }
    }
    return true;
  }

  // Reads everything up to the end of the output; false past the deadline.
  bool read_to_end(std::string& received, Clock::time_point deadline) {
    while (read_some(received, deadline)) {
    }
    return eof_seen_;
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

  bool read_some(std::string& received, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd ready = {output_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) {
      return true;
    }
    if (polled <= 0) {
      return false;
    }
    char chunk[4096];
    const ssize_t got = read(output_, chunk, sizeof chunk);
    if (got <= 0) {
      eof_seen_ = got == 0;
      return false;
    }
    received.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool eof_seen_ = false;
};

TEST(NeuronSim, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer) {
  signal(SIGPIPE, SIG_IGN);
  Child child(NEURON_SIM_PATH);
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

}  // namespace
