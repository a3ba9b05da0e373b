#ifndef TESTUTIL_FAKES_TERMINAL_INPUT_H_
#define TESTUTIL_FAKES_TERMINAL_INPUT_H_

#include <streambuf>
#include <string>
#include <utility>

// Input that ends as a terminal's does: there, each read after the end
// waits for another Ctrl-D, so every request at or past the end is counted.
class TerminalInput : public std::streambuf {
 public:
  explicit TerminalInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }
  int requests_past_end() const { return requests_past_end_; }

 protected:
  int_type underflow() override {
    ++requests_past_end_;
    return traits_type::eof();
  }

 private:
  std::string text_;
  int requests_past_end_ = 0;
};

#endif  // TESTUTIL_FAKES_TERMINAL_INPUT_H_
