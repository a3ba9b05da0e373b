#ifndef TESTUTIL_TERMINAL_SESSION_H_
#define TESTUTIL_TERMINAL_SESSION_H_

// The built program (NEURON_SIM_PATH) on a pseudo-terminal, as a person at
// a terminal runs it: what it shows is read from the terminal's screen side
// and keys are typed into it, Ctrl-D included. POSIX only (forkpty).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

class TerminalSession {
 public:
  using Clock = std::chrono::steady_clock;

  // With `errors_apart`, standard error goes to a pipe of its own instead
  // of the terminal.
  explicit TerminalSession(bool errors_apart = false) {
    int errors[2] = {-1, -1};
    if (errors_apart && pipe2(errors, O_CLOEXEC) != 0) {
      return;
    }
    char* argv[] = {const_cast<char*>(NEURON_SIM_PATH), nullptr};
    pid_ = forkpty(&screen_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (errors_apart) {
        dup2(errors[1], STDERR_FILENO);
      }
      execv(NEURON_SIM_PATH, argv);
      _exit(127);
    }
    if (errors_apart) {
      close(errors[1]);
      errors_ = errors[0];
    }
  }
  ~TerminalSession() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (screen_ >= 0) {
      close(screen_);
    }
    if (errors_ >= 0) {
      close(errors_);
    }
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return pid_ > 0 && screen_ >= 0; }

  // Keys typed at the terminal; "\x04" is Ctrl-D, "\n" Enter.
  bool type(const std::string& keys) {
    return write(screen_, keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  }

  // Reads the screen until it ends with `expected` or the deadline passes.
  bool show_until(const std::string& expected, Clock::time_point deadline) {
    while (!ends_with(screen_text_, expected)) {
      if (!read_screen(deadline)) {
        return ends_with(screen_text_, expected);
      }
    }
    return true;
  }

  // Whether the program ends within `wait`, reading the screen meanwhile;
  // its exit status is then kept.
  bool ends_within(std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
      int status = 0;
      if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        while (read_screen(Clock::now() + std::chrono::milliseconds(200))) {
        }
        return true;
      }
      if (Clock::now() >= deadline) {
        return false;
      }
      read_screen(Clock::now() + std::chrono::milliseconds(20));
    }
  }

  // All the screen showed so far: the program's output and the echo of
  // what was typed, each line feed as the terminal shows it (CR LF).
  const std::string& screen() const { return screen_text_; }
  int status() const { return status_; }

  // Standard error when it is apart, up to its end.
  std::string errors() {
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    while (errors_ >= 0 && (got = read(errors_, chunk, sizeof chunk)) > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  static bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }

  // Takes what the screen has within the deadline; false if nothing came.
  bool read_screen(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    pollfd ready = {screen_, POLLIN, 0};
    if (left.count() <= 0 ||
        poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    char chunk[4096];
    const ssize_t got = read(screen_, chunk, sizeof chunk);
    if (got <= 0) {  // EIO once the program has closed the terminal
      return false;
    }
    screen_text_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int screen_ = -1;
  int errors_ = -1;
  int status_ = -1;
  std::string screen_text_;
};

#endif  // TESTUTIL_TERMINAL_SESSION_H_
