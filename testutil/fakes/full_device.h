#ifndef TESTUTIL_FAKES_FULL_DEVICE_H_
#define TESTUTIL_FAKES_FULL_DEVICE_H_

#include <streambuf>

// A stream buffer that refuses every byte, as a full disk does.
class FullDevice : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int_type overflow(int_type) override { return traits_type::eof(); }
};

#endif  // TESTUTIL_FAKES_FULL_DEVICE_H_
