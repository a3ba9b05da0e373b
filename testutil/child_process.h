#ifndef TESTUTIL_CHILD_PROCESS_H_
#define TESTUTIL_CHILD_PROCESS_H_

// The built program (NEURON_SIM_PATH) as a child process with its standard
// input on a pipe, for the tests that answer it as a user would:
//   Child(arguments, sink), started(), send(text), close_input(),
//   read_until(expected, received, deadline),
//   read_to_end(output, errors, deadline), read_to_end(output, deadline),
//   wait_status(), and Child::supports(sink).
// A child still running when it goes out of scope is ended.

#include <chrono>

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{20};

// Where a child's standard output goes. Its standard error has a pipe of
// its own, except with kOnePipe, where both share one pipe, so that what
// arrives shows the order of the writes.
enum class Sink { kOwnPipes, kOnePipe, kFullDevice, kClosed };

#ifdef _WIN32
#include "testutil/child_process_windows.h"
#else
#include "testutil/child_process_posix.h"
#endif

#endif  // TESTUTIL_CHILD_PROCESS_H_
