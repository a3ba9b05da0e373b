#ifndef TESTUTIL_PROCESS_DESCRIPTORS_POSIX_H_
#define TESTUTIL_PROCESS_DESCRIPTORS_POSIX_H_

// Pipes and processes of the tests on POSIX systems.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

// Both ends of a pipe, each closed at most once and at the end.
class Pipe {
 public:
  Pipe() { created_ = pipe(ends_) == 0; }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool created() const { return created_; }
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void close_read() { close_end(ends_[0]); }
  void close_write() { close_end(ends_[1]); }

 private:
  static void close_end(int& end) {
    if (end >= 0) {
      close(end);
      end = -1;
    }
  }

  int ends_[2] = {-1, -1};
  bool created_ = false;
};

// What the descriptor holds up to its end, or on a non-blocking one up to
// what has come so far.
inline std::string read_to_end(int descriptor) {
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = read(descriptor, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// Whether this system shows the calls of the processes this test starts:
// Linux does in /proc, unless an emulator runs the test, whose own calls are
// another system's.
inline bool calls_seen() {
  std::ifstream call("/proc/self/syscall");  // read by a read call
  long number = -1;
  call >> number;
  return number == SYS_read;
}

// Whether process `pid` is blocked reading its standard input, as Linux
// shows it in /proc; false where that cannot be seen (another system, or an
// emulator whose calls are not the test's own). All a process seen so
// wrote before that read has been written.
inline bool waits_for_input(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string descriptor;
  call >> number >> descriptor;
  return number == SYS_read && descriptor == "0x0";
}

// How many read calls the main thread of process `pid` has made, as Linux
// shows it in /proc; -1 where that cannot be seen.
inline long reads_made(pid_t pid) {
  const std::string thread = std::to_string(pid);
  std::ifstream counts("/proc/" + thread + "/task/" + thread + "/io");
  std::string name;
  long count = 0;
  while (counts >> name >> count) {
    if (name == "syscr:") {
      return count;
    }
  }
  return -1;
}

#endif  // TESTUTIL_PROCESS_DESCRIPTORS_POSIX_H_
