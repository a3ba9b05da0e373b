#ifndef TESTUTIL_PROCESS_CHILD_PROCESS_WINDOWS_H_
#define TESTUTIL_PROCESS_CHILD_PROCESS_WINDOWS_H_

// The child process of testutil/process/child_process.h on Windows
// (CreateProcess, anonymous pipes); include that. Each CR LF of text mode reads
// back as a line feed, so the tests compare the same texts everywhere.
#include <windows.h>

#include <string>
#include <vector>

// A write to a pipe whose reader has gone fails here anyway.
inline void ignore_broken_pipes() {}

// A handle closed when it goes out of scope or is replaced.
class Handle {
 public:
  Handle() = default;
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  HANDLE* out() {
    reset();
    return &handle_;
  }
  void reset() {
    if (handle_ != nullptr) {
      CloseHandle(handle_);
      handle_ = nullptr;
    }
  }

 private:
  HANDLE handle_ = nullptr;
};

class Child : public ChildReading<Child> {
 public:
  explicit Child(const std::vector<std::string>& arguments,
                 Sink sink = Sink::kOwnPipes) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    Handle child_input;
    Handle child_output;
    Handle child_errors;
    if (unsupported(sink) != nullptr ||
        !CreatePipe(child_input.out(), input_.out(), &inherited, 0) ||
        !CreatePipe(output_.out(), child_output.out(), &inherited, 0) ||
        !CreatePipe(errors_.out(), child_errors.out(), &inherited, 0) ||
        !SetHandleInformation(input_.get(), HANDLE_FLAG_INHERIT, 0) ||
        !SetHandleInformation(output_.get(), HANDLE_FLAG_INHERIT, 0) ||
        !SetHandleInformation(errors_.get(), HANDLE_FLAG_INHERIT, 0)) {
      return;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input.get();
    startup.hStdOutput =
        sink == Sink::kClosed ? INVALID_HANDLE_VALUE : child_output.get();
    startup.hStdError =
        sink == Sink::kOnePipe ? child_output.get() : child_errors.get();
    std::string command_line = quoted(NEURON_SIM_PATH);
    for (const std::string& argument : arguments) {
      command_line += ' ' + quoted(argument);
    }
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(NEURON_SIM_PATH, command_line.data(), nullptr, nullptr,
                       TRUE, 0, nullptr, nullptr, &startup, &process)) {
      *process_.out() = process.hProcess;
      CloseHandle(process.hThread);
    }
  }
  ~Child() {
    if (process_.get() != nullptr &&
        WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.get(), 1);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return process_.get() != nullptr; }

  // Windows has no device that refuses every write, as /dev/full does.
  // Why the program cannot be seen writing to `sink` here, or null.
  static const char* unsupported(Sink sink) {
    return sink == Sink::kFullDevice ? "Windows has no device like /dev/full"
                                     : nullptr;
  }

  bool send(const std::string& text) {
    DWORD written = 0;
    return WriteFile(input_.get(), text.data(), static_cast<DWORD>(text.size()),
                     &written, nullptr) &&
           written == text.size();
  }

  void close_input() { input_.reset(); }

  // The exit code, or -1 if the program did not end.
  int wait_status() {
    DWORD code = 0;
    if (WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &code)) {
      return -1;
    }
    return static_cast<int>(code);
  }

 private:
  friend class ChildReading<Child>;

  bool output_open() const { return output_.get() != nullptr; }
  bool errors_open() const { return errors_.get() != nullptr; }
  void close_errors() { errors_.reset(); }
  // Not seen on Windows: a wait for output lasts to its deadline.
  bool waits_for_input() const { return false; }

  // An argument as the C runtime's command-line parsing takes it back.
  static std::string quoted(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
      if (c == '"') {
        quoted += '\\';
      }
      quoted += c;
    }
    return quoted + '"';
  }

  // Waits, in short steps, for either pipe (an anonymous pipe cannot be
  // waited on with a time limit) and reads what one has; a pipe that ends
  // is closed. False past the deadline.
  bool read_some(std::string& output, std::string& errors,
                 Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      const bool took =
          take(output_, output, output_cr_) | take(errors_, errors, errors_cr_);
      if (took || (output_.get() == nullptr && errors_.get() == nullptr)) {
        return true;
      }
      Sleep(5);
    }
    return false;
  }

  // Reads what `pipe` holds, if anything; closes it at its end. True if
  // something happened.
  static bool take(Handle& pipe, std::string& received, bool& pending_cr) {
    if (pipe.get() == nullptr) {
      return false;
    }
    DWORD available = 0;
    char chunk[4096];
    DWORD got = 0;
    if (!PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, &available, nullptr) ||
        (available > 0 &&
         (!ReadFile(pipe.get(), chunk, sizeof chunk, &got, nullptr) ||
          got == 0))) {
      if (pending_cr) {
        received += '\r';
      }
      pipe.reset();
      return true;
    }
    for (DWORD i = 0; i < got; ++i) {
      if (pending_cr && chunk[i] != '\n') {
        received += '\r';
      }
      pending_cr = chunk[i] == '\r';
      if (!pending_cr) {
        received += chunk[i];
      }
    }
    return got > 0;
  }

  Handle input_;
  Handle output_;
  Handle errors_;
  Handle process_;
  bool output_cr_ = false;
  bool errors_cr_ = false;
};

#endif  // TESTUTIL_PROCESS_CHILD_PROCESS_WINDOWS_H_
