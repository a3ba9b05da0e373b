#ifndef TESTUTIL_PROCESS_TERMINAL_SESSION_H_
#define TESTUTIL_PROCESS_TERMINAL_SESSION_H_

// The built program (NEURON_SIM_PATH) on a pseudo-terminal, as a person at
// a terminal runs it: what it shows is read from the terminal's screen side
// and keys are typed into it, Ctrl-D included. POSIX only (openpty).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "testutil/process/descriptors_posix.h"
#include "testutil/process/waiting.h"

// A pseudo-terminal: the screen side, which shows what is written to the
// terminal and types into it, and the terminal itself, a program's side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    if (openpty(&screen_, &terminal_, nullptr, nullptr, nullptr) != 0) {
      screen_ = terminal_ = -1;
    }
  }
  ~PseudoTerminal() {
    close_terminal();
    if (screen_ >= 0) {
      close(screen_);
    }
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool opened() const { return screen_ >= 0; }
  int screen() const { return screen_; }
  int terminal() const { return terminal_; }
  void close_terminal() {
    if (terminal_ >= 0) {
      close(terminal_);
      terminal_ = -1;
    }
  }

 private:
  int screen_ = -1;
  int terminal_ = -1;
};

// How the terminal and the program's streams stand when the program starts.
struct TerminalSetup {
  // Keys typed before the program starts, as when a person pastes all the
  // answers at once: their echo is on the screen before anything it writes.
  std::string typed_ahead;
  // Whether the terminal shows what is typed (stty echo); with it off,
  // nothing may be typed ahead.
  bool echo = true;
  // Runs in the child just before the program starts, to send some of its
  // standard streams elsewhere.
  std::function<void()> prepare;
};

class TerminalSession {
 public:
  // The text as the terminal shows it: each line feed as CR LF, Ctrl-D not
  // at all.
  static std::string on_screen(const std::string& text) {
    std::string shown;
    for (const char c : text) {
      if (c == '\n') {
        shown += "\r\n";
      } else if (c != '\x04') {
        shown += c;
      }
    }
    return shown;
  }

  explicit TerminalSession(const TerminalSetup& setup = {}) {
    if (!terminal_.opened() || !set_echo(setup.echo)) {
      return;
    }
    Pipe go;  // the child starts the program once a byte comes
    char* argv[] = {const_cast<char*>(NEURON_SIM_PATH), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      char byte = 0;
      go.close_write();
      close(terminal_.screen());
      if (login_tty(terminal_.terminal()) != 0 ||
          read(go.read_end(), &byte, 1) != 1) {
        _exit(127);
      }
      go.close_read();
      if (setup.prepare) {
        setup.prepare();
      }
      execv(NEURON_SIM_PATH, argv);
      _exit(127);
    }
    go.close_read();
    terminal_.close_terminal();
    started_ = pid_ > 0 && type(setup.typed_ahead) &&
               show_until(on_screen(setup.typed_ahead), deadline_from_now()) &&
               write(go.write_end(), "", 1) == 1;
  }
  ~TerminalSession() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return started_; }

  // Keys typed at the terminal; "\x04" is Ctrl-D, "\n" Enter.
  bool type(const std::string& keys) {
    return write(terminal_.screen(), keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  }

  // Reads the screen until it ends with `expected`; false once the deadline
  // passes, or soon after the program is seen waiting for input without it.
  bool show_until(const std::string& expected, Clock::time_point deadline) {
    return read_until([&] { return ends_with(screen_text_, expected); },
                      deadline);
  }

  // Whether the program ends, given all its input, reading the screen
  // meanwhile; its exit status is then kept. False at the deadline, or soon
  // after the program is seen waiting for more input.
  bool ends() {
    return read_until([this] { return ended(); }, deadline_from_now());
  }

  // Types `keys` at a program that waits for input and tells whether it
  // then ends rather than waits for more. Where Linux shows its reads, that
  // is seen as it happens; elsewhere a program that has not ended within
  // `settle` counts as waiting.
  bool ends_when_typed(const std::string& keys,
                       std::chrono::milliseconds settle) {
    const long reads = waiting_reads();
    if (!type(keys)) {
      return false;
    }
    const Clock::time_point deadline =
        reads >= 0 ? deadline_from_now() : Clock::now() + settle;
    while (!ended()) {
      if ((reads >= 0 && reads_made(pid_) > reads && waits_for_input(pid_)) ||
          Clock::now() >= deadline) {
        return false;
      }
      read_screen(Clock::now() + kStep);
    }
    return true;
  }

  // All the screen showed so far: the program's output and the echo of
  // what was typed, each line feed as the terminal shows it (CR LF).
  const std::string& screen() const { return screen_text_; }
  int status() const { return status_; }

 private:
  static constexpr std::chrono::milliseconds kStep{20};
  // Output reaches the screen side a moment after it was written, and keys
  // typed reach the program a moment after they were typed.
  static constexpr std::chrono::milliseconds kInFlight{1000};

  // Reads the screen until `done` holds; false once the deadline passes, or
  // soon after the program is seen waiting for input while it does not.
  template <typename Done>
  bool read_until(Done done, Clock::time_point deadline) {
    Clock::time_point give_up = deadline;
    while (!done()) {
      if (give_up == deadline && pid_ > 0 && waits_for_input(pid_)) {
        give_up = std::min(deadline, Clock::now() + kInFlight);
      }
      if (Clock::now() >= give_up) {
        return false;
      }
      read_screen(std::min(give_up, Clock::now() + kStep));
    }
    return true;
  }

  // Whether the program has ended; its exit status is then kept, and the
  // screen read to its end.
  bool ended() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) {
      return pid_ <= 0;
    }
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (read_screen(Clock::now() + std::chrono::milliseconds(200))) {
    }
    return true;
  }

  // The reads the program has made once it is seen waiting for input, or -1
  // where that is not seen within a short while.
  long waiting_reads() {
    const Clock::time_point give_up =
        Clock::now() + std::chrono::milliseconds(100);
    if (!calls_seen()) {
      return -1;
    }
    while (pid_ > 0 && !waits_for_input(pid_)) {
      if (Clock::now() >= give_up) {
        return -1;
      }
      read_screen(Clock::now() + kStep);
    }
    return pid_ > 0 ? reads_made(pid_) : -1;
  }

  // With `echo` off the terminal does not show what is typed.
  bool set_echo(bool echo) {
    termios modes{};
    if (tcgetattr(terminal_.terminal(), &modes) != 0) {
      return false;
    }
    if (!echo) {
      modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
    return tcsetattr(terminal_.terminal(), TCSANOW, &modes) == 0;
  }

  // Takes what the screen has within the deadline; false if nothing came.
  bool read_screen(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    pollfd ready = {terminal_.screen(), POLLIN, 0};
    if (left.count() <= 0 ||
        poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    char chunk[4096];
    const ssize_t got = read(terminal_.screen(), chunk, sizeof chunk);
    if (got <= 0) {  // EIO once the program has closed the terminal
      return false;
    }
    screen_text_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  PseudoTerminal terminal_;
  pid_t pid_ = -1;
  bool started_ = false;
  int status_ = -1;
  std::string screen_text_;
};

#endif  // TESTUTIL_PROCESS_TERMINAL_SESSION_H_
