#ifndef TESTUTIL_FAKES_CAPTURED_STDOUT_H_
#define TESTUTIL_FAKES_CAPTURED_STDOUT_H_

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

// Captures what is written to std::cout (such as the neuron's index
// messages) while it lives.
class CapturedStdout {
 public:
  CapturedStdout() : saved_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CapturedStdout() { std::cout.rdbuf(saved_); }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  std::string take() {
    std::string text = captured_.str();
    captured_.str("");
    return text;
  }

 private:
  std::ostringstream captured_;
  std::streambuf* saved_;
};

#endif  // TESTUTIL_FAKES_CAPTURED_STDOUT_H_
