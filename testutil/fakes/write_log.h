/*
 * Sets no put area, so nothing is merged on the way: sputn("ab", 2), sputc('c') and pubsync()
 * leave "ab", "c" and "<flush>", in that order.
 */
#ifndef TESTUTIL_FAKES_WRITE_LOG_H_
#define TESTUTIL_FAKES_WRITE_LOG_H_

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

#include "testutil/runner/failure_text.h"

// Records every write and flush that reaches the stream buffer.
class WriteLog : public std::streambuf {
 public:
  std::vector<Bytes> events;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    events.emplace_back(std::string(text, static_cast<std::size_t>(size)));
    return size;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      events.emplace_back(std::string(1, traits_type::to_char_type(c)));
    }
    // An eof argument logs nothing, and not_eof keeps the result from reading as a failure.
    return traits_type::not_eof(c);
  }
  int sync() override {
    events.emplace_back("<flush>");
    return 0;
  }
};

#endif  // TESTUTIL_FAKES_WRITE_LOG_H_
