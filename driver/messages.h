#ifndef DRIVER_MESSAGES_H_
#define DRIVER_MESSAGES_H_

// What every message line on standard error begins with.
inline constexpr char kMessagePrefix[] = "neuron-sim: ";

// The program's exit statuses, as the manual page lists them.
enum ExitStatus : int {
  kExitCompleted = 0,  // the run or the option did all it had to
  kExitFailed = 1,     // a message on standard error says what went wrong
  kExitWrongCommandLine = 2,
};

#endif  // DRIVER_MESSAGES_H_
