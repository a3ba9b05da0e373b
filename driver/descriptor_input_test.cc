#include "driver/descriptor_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// Both ends of a pipe, closed when it goes out of scope.
struct Pipe {
  Pipe() { created = pipe(ends) == 0; }
  ~Pipe() {
    close_write_end();
    close(ends[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void close_write_end() {
    if (ends[1] >= 0) {
      close(ends[1]);
      ends[1] = -1;
    }
  }

  int ends[2] = {-1, -1};
  bool created = false;
};

// The writer keeps the pipe open: anything that waited for more input than
// has arrived would never return.
TEST(DescriptorInput, TellsWhatHasArrivedAndTakesItWithoutWaiting) {
  Pipe pipe;
  ASSERT_TRUE(pipe.created);
  const std::string sent = "1 2,5";
  ASSERT_EQ(write(pipe.ends[1], sent.data(), sent.size()), 5);

  DescriptorInput input(pipe.ends[0]);
  EXPECT_EQ(input.in_avail(), 0);  // nothing read yet
  EXPECT_EQ(input.sgetc(), '1');
  EXPECT_EQ(input.in_avail(), 5);
  std::string taken;
  while (input.in_avail() > 0) {
    taken += static_cast<char>(input.sbumpc());
  }
  EXPECT_EQ(taken, "1 2,5");

  pipe.close_write_end();
  EXPECT_EQ(input.sgetc(), DescriptorInput::traits_type::eof());
}

}  // namespace
