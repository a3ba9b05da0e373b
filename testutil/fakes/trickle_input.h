#ifndef TESTUTIL_FAKES_TRICKLE_INPUT_H_
#define TESTUTIL_FAKES_TRICKLE_INPUT_H_

#include <cstddef>
#include <streambuf>
#include <string>
#include <utility>

// An input that hands out its text one character at a time, so a reader
// never sees more than the one character it asks for, and counts what has
// been taken. A derived class sees each character as it is handed out.
class TrickleInput : public std::streambuf {
 public:
  explicit TrickleInput(std::string text) : text_(std::move(text)) {}

  // Characters taken by the reader; one that was only looked at is not.
  std::size_t consumed() const {
    return next_ - static_cast<std::size_t>(egptr() - gptr());
  }

 protected:
  virtual void handing_out(char /*c*/) {}

  int_type underflow() override {
    if (next_ == text_.size()) {
      return traits_type::eof();
    }
    current_ = text_[next_++];
    setg(&current_, &current_, &current_ + 1);
    handing_out(current_);
    return traits_type::to_int_type(current_);
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
  char current_ = 0;
};

#endif  // TESTUTIL_FAKES_TRICKLE_INPUT_H_
