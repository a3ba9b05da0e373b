#ifndef TESTUTIL_PROCESS_CHILD_PROCESS_H_
#define TESTUTIL_PROCESS_CHILD_PROCESS_H_

// The built program (NEURON_SIM_PATH) as a child process with its standard
// input on a pipe, for the tests that answer it as a user would:
// Child(arguments, sink), send, the reads of ChildReading, wait_status. A
// child still running when it goes out of scope is ended.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "testutil/process/waiting.h"

// Where a child's standard output goes. Its standard error has a pipe of
// its own, except with kOnePipe, where both share one pipe, so that what
// arrives shows the order of the writes.
enum class Sink { kOwnPipes, kOnePipe, kFullDevice, kClosed };

// The reads of a child's output, the same on every system, over what each
// system's Child gives: read_some(output, errors, deadline), which is false
// past the deadline, output_open(), errors_open(), close_errors() and
// waits_for_input(), false where that cannot be seen.
template <typename Platform>
class ChildReading {
 public:
  // Reads standard output until `received` ends with `expected`, the output
  // ends, the child waits for input without having written it, or the
  // deadline passes; true only in the first case.
  bool read_until(const std::string& expected, std::string& received,
                  Clock::time_point deadline) {
    std::string ignored;
    while (!ends_with(received, expected)) {
      const bool waiting = platform().waits_for_input();
      if (!platform().read_some(received, ignored, step_within(deadline))) {
        if (waiting || Clock::now() >= deadline) {
          return false;
        }
      } else if (!platform().output_open()) {
        return ends_with(received, expected);
      }
    }
    return true;
  }

  // Reads standard output until `received` holds at least `size` bytes;
  // false if the output ends or the deadline passes first.
  bool read_at_least(std::size_t size, std::string& received,
                     Clock::time_point deadline) {
    std::string ignored;
    while (received.size() < size) {
      if (!platform().read_some(received, ignored, deadline) ||
          !platform().output_open()) {
        return received.size() >= size;
      }
    }
    return true;
  }

  // Reads both pipes up to their ends; false past the deadline, or once the
  // child waits for input, which the test is not going to send.
  bool read_to_end(std::string& output, std::string& errors,
                   Clock::time_point deadline) {
    while (platform().output_open() || platform().errors_open()) {
      const bool waiting = platform().waits_for_input();
      if (!platform().read_some(output, errors, step_within(deadline)) &&
          (waiting || Clock::now() >= deadline)) {
        return false;
      }
    }
    return true;
  }

  // Standard output up to its end, errors left unread; false as above.
  bool read_to_end(std::string& output, Clock::time_point deadline) {
    platform().close_errors();
    std::string ignored;
    return read_to_end(output, ignored, deadline);
  }

 private:
  Platform& platform() { return static_cast<Platform&>(*this); }

  // A short wait for output. A child seen waiting for input before it had
  // all it wrote before that read is in the pipe (a write to a pipe wakes
  // its reader at once), so nothing more comes if nothing came by then.
  static Clock::time_point step_within(Clock::time_point deadline) {
    return std::min(deadline, Clock::now() + std::chrono::milliseconds(10));
  }
};

#ifdef _WIN32
#include "testutil/process/child_process_windows.h"
#else
#include "testutil/process/child_process_posix.h"
#endif

#endif  // TESTUTIL_PROCESS_CHILD_PROCESS_H_
