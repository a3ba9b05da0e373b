#ifndef TESTUTIL_PROCESS_CHILD_PROCESS_POSIX_H_
#define TESTUTIL_PROCESS_CHILD_PROCESS_POSIX_H_

// The child process of testutil/process/child_process.h on POSIX systems: fork,
// pipe2 and poll. Include testutil/process/child_process.h, not this.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "testutil/process/descriptors_posix.h"
#include "testutil/process/program_under_test.h"

// A write to a pipe whose reader has gone fails instead of ending the test.
inline void ignore_broken_pipes() { signal(SIGPIPE, SIG_IGN); }

// A child process with its standard input on a pipe; killed and reaped if
// still running when it goes out of scope.
class Child : public ChildReading<Child> {
 public:
  // `prepare`, if given, runs in the child just before the program starts,
  // to change its descriptors or limits further.
  explicit Child(const std::vector<std::string>& arguments,
                 Sink sink = Sink::kOwnPipes,
                 const std::function<void()>& prepare = nullptr) {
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
      if (prepare) {
        prepare();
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

  // Why the program cannot be seen writing to `sink` here, or null.
  static const char* unsupported(Sink sink) {
    return kUnderNode && sink == Sink::kClosed
               ? "node reopens a closed standard output on /dev/null"
               : nullptr;
  }

  bool send(const std::string& text) {
    return write(input_, text.data(), text.size()) ==
           static_cast<ssize_t>(text.size());
  }

  void close_input() { close_pipe(input_); }

  // Stops reading standard output, as a reader that has had enough does.
  void close_output() { close_pipe(output_); }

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
  friend class ChildReading<Child>;

  bool output_open() const { return output_ >= 0; }
  bool errors_open() const { return errors_ >= 0; }
  void close_errors() { close_pipe(errors_); }
  bool waits_for_input() const { return pid_ > 0 && ::waits_for_input(pid_); }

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

#endif  // TESTUTIL_PROCESS_CHILD_PROCESS_POSIX_H_
