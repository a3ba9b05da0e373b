#ifndef TESTUTIL_CHILD_PROCESS_H_
#define TESTUTIL_CHILD_PROCESS_H_

// The built program (NEURON_SIM_PATH) as a child process with its standard
// input on a pipe, for the tests that answer it as a user would:
// Child(arguments, sink), send, the reads of ChildReading, wait_status. A
// child still running when it goes out of scope is ended.

#include <chrono>
#include <cstddef>
#include <string>

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{20};

// Where a child's standard output goes. Its standard error has a pipe of
// its own, except with kOnePipe, where both share one pipe, so that what
// arrives shows the order of the writes.
enum class Sink { kOwnPipes, kOnePipe, kFullDevice, kClosed };

// The reads of a child's output, the same on every system, over what each
// system's Child gives: read_some(output, errors, deadline), which is false
// past the deadline, output_open(), errors_open() and close_errors().
template <typename Platform>
class ChildReading {
 public:
  // Reads standard output until `received` ends with `expected`, the output
  // ends, or the deadline passes; true only in the first case.
  bool read_until(const std::string& expected, std::string& received,
                  Clock::time_point deadline) {
    std::string ignored;
    while (!ends_with(received, expected)) {
      if (!platform().read_some(received, ignored, deadline) ||
          !platform().output_open()) {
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

  // Reads both pipes up to their ends; false past the deadline.
  bool read_to_end(std::string& output, std::string& errors,
                   Clock::time_point deadline) {
    while (platform().output_open() || platform().errors_open()) {
      if (!platform().read_some(output, errors, deadline)) {
        return false;
      }
    }
    return true;
  }

  // Standard output up to its end, errors left unread; false past the
  // deadline.
  bool read_to_end(std::string& output, Clock::time_point deadline) {
    platform().close_errors();
    std::string ignored;
    return read_to_end(output, ignored, deadline);
  }

 private:
  Platform& platform() { return static_cast<Platform&>(*this); }

  static bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
};

#ifdef _WIN32
#include "testutil/child_process_windows.h"
#else
#include "testutil/child_process_posix.h"
#endif

#endif  // TESTUTIL_CHILD_PROCESS_H_
