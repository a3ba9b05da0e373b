#ifndef TESTUTIL_FAKES_BOUNDED_OUTPUT_H_
#define TESTUTIL_FAKES_BOUNDED_OUTPUT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

// An output device that takes the first `capacity` bytes and refuses every
// byte after them, as a disk that fills up does. Bytes arrive only when its
// small buffer fills or is flushed, so text never flushed never arrives.
class BoundedSink : public std::streambuf {
 public:
  explicit BoundedSink(std::size_t capacity) : capacity_(capacity) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  // What the device took, in order.
  const std::string& received() const { return received_; }

 protected:
  int_type overflow(int_type c) override {
    if (!deliver()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return deliver() ? 0 : -1; }

 private:
  bool deliver() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t room = full_ ? 0 : capacity_ - received_.size();
    received_.append(pbase(), std::min(pending, room));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    full_ = full_ || pending > room;
    return !full_;
  }

  std::size_t capacity_;
  std::string received_;
  bool full_ = false;
  std::array<char, 256> buffer_{};
};

// A stream for runs that must stay small: past `capacity` bytes it throws
// std::ios_base::failure, so a run that would write without end fails its
// test at once instead of filling memory or spinning on a failed stream.
class BoundedOutput {
 public:
  explicit BoundedOutput(std::size_t capacity = std::size_t{1} << 20)
      : sink_(capacity), stream_(&sink_) {
    stream_.exceptions(std::ios_base::badbit);
  }
  BoundedOutput(const BoundedOutput&) = delete;
  BoundedOutput& operator=(const BoundedOutput&) = delete;

  std::ostream& stream() { return stream_; }
  // What was flushed to the device.
  const std::string& received() const { return sink_.received(); }

 private:
  BoundedSink sink_;
  std::ostream stream_;
};

#endif  // TESTUTIL_FAKES_BOUNDED_OUTPUT_H_
