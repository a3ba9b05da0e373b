#ifndef DRIVER_DESCRIPTOR_INPUT_H_
#define DRIVER_DESCRIPTOR_INPUT_H_

#include <array>
#include <streambuf>

// A stream buffer reading a POSIX file descriptor: each refill takes in one
// read whatever has arrived, and in_avail() reports what it holds, so a
// reader can take the characters already there without waiting for more.
// It stands in for std::cin's buffer where that one reads through C's stdio
// a character at a time and reports none (libc++).
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 8192> buffer_{};
};

#endif  // DRIVER_DESCRIPTOR_INPUT_H_
