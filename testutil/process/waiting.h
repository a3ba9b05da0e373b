#ifndef TESTUTIL_PROCESS_WAITING_H_
#define TESTUTIL_PROCESS_WAITING_H_

// How the tests that start the program wait for what it shows.
#include <chrono>
#include <string>

using Clock = std::chrono::steady_clock;

// When a wait that starts now gives up: beyond what any step takes under an
// emulator on a loaded machine. Where the system shows that the program
// waits for input (testutil/process/descriptors_posix.h), a wait for output
// that cannot come ends at once instead.
inline Clock::time_point deadline_from_now() {
  return Clock::now() + std::chrono::seconds(20);
}

inline bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

#endif  // TESTUTIL_PROCESS_WAITING_H_
