// Windows' equivalent of the prompt test over pipes: the built program runs
// as a child with its standard input and output on anonymous pipes, and each
// prompt is answered only once it has arrived. Over a pipe standard output
// is fully buffered, so a prompt that is not flushed before its read never
// arrives and the test fails on its deadline.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "tests/dialogue_text.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{20};

// Text mode writes each line feed as carriage return and line feed.
std::string with_crlf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') {
      converted += '\r';
    }
    converted += c;
  }
  return converted;
}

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

// The program with its standard input and output on pipes; ended if still
// running when it goes out of scope.
class Child {
 public:
  explicit Child(const char* path) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    Handle child_input;
    Handle child_output;
    if (!CreatePipe(child_input.out(), input_.out(), &inherited, 0) ||
        !CreatePipe(output_.out(), child_output.out(), &inherited, 0) ||
        !SetHandleInformation(input_.get(), HANDLE_FLAG_INHERIT, 0) ||
        !SetHandleInformation(output_.get(), HANDLE_FLAG_INHERIT, 0)) {
      return;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input.get();
    startup.hStdOutput = child_output.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command_line = std::string("\"") + path + '"';
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(path, command_line.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &startup, &process)) {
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

  bool send(const std::string& text) {
    DWORD written = 0;
    return WriteFile(input_.get(), text.data(), static_cast<DWORD>(text.size()),
                     &written, nullptr) &&
           written == text.size();
  }

  void close_input() { input_.reset(); }

  // Reads until `received` ends with `expected`, the output ends, or the
  // deadline passes; true only in the first case.
  bool read_until(const std::string& expected, std::string& received,
                  Clock::time_point deadline) {
    while (!ends_with(received, expected)) {
      if (!read_some(received, deadline)) {
        return false;
      }
    }
    return true;
  }

  // Reads everything up to the end of the output; false past the deadline.
  bool read_to_end(std::string& received, Clock::time_point deadline) {
    while (read_some(received, deadline)) {
    }
    return ended_;
  }

  // The exit code, or -1 if the program does not end within the deadline.
  int wait_status(Clock::time_point deadline) {
    DWORD code = 0;
    if (WaitForSingleObject(process_.get(), milliseconds_left(deadline)) !=
            WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &code)) {
      return -1;
    }
    return static_cast<int>(code);
  }

 private:
  static bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }

  static DWORD milliseconds_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  }

  // Reads what has arrived, waiting for it in short steps: an anonymous
  // pipe cannot be waited on with a time limit. False at the end of the
  // output or past the deadline.
  bool read_some(std::string& received, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      DWORD available = 0;
      if (!PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available,
                         nullptr)) {
        ended_ = true;  // the program closed its end
        return false;
      }
      if (available > 0) {
        char chunk[4096];
        DWORD got = 0;
        if (!ReadFile(output_.get(), chunk, sizeof chunk, &got, nullptr) ||
            got == 0) {
          ended_ = true;
          return false;
        }
        received.append(chunk, got);
        return true;
      }
      Sleep(5);
    }
    return false;
  }

  Handle input_;
  Handle output_;
  Handle process_;
  bool ended_ = false;
};

TEST(NeuronSim, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer) {
  Child child(NEURON_SIM_PATH);
  ASSERT_TRUE(child.started());
  const struct {
    std::string prompt;
    const char* answer;
  } steps[] = {
      {with_crlf(kOpening), "-1 1.5 0.5\r\n"},
      {"  weight(0): ", "1\r\n"},
      {"  weight(1): ", "1\r\n"},
      {"  please enter bias: ", "0\r\n"},
  };
  const Clock::time_point deadline = Clock::now() + kDeadline;
  std::string received;
  for (const auto& step : steps) {
    ASSERT_TRUE(child.read_until(step.prompt, received, deadline))
        << "no prompt \"" << step.prompt << "\"; received so far:\n"
        << received;
    ASSERT_TRUE(child.send(step.answer));
  }
  child.close_input();
  ASSERT_TRUE(child.read_to_end(received, deadline)) << received;
  EXPECT_EQ(received, with_crlf(kDialogue + kWorkedExampleTable));
  EXPECT_EQ(child.wait_status(deadline), 0);
}

}  // namespace
