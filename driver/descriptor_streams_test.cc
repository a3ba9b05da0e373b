#include "driver/descriptor_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testutil/temporary_file.h"

namespace {

using Traits = std::streambuf::traits_type;

// Both ends of a pipe, closed when it goes out of scope.
struct Pipe {
  Pipe() { created = pipe(ends) == 0; }
  ~Pipe() {
    close_end(0);
    close_end(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void close_end(int end) {
    if (ends[end] >= 0) {
      close(ends[end]);
      ends[end] = -1;
    }
  }
  std::string drain() {
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }

  int ends[2] = {-1, -1};
  bool created = false;
};

std::string take_all(std::streambuf& input) {
  std::string taken;
  while (!Traits::eq_int_type(input.sgetc(), Traits::eof())) {
    taken += Traits::to_char_type(input.sbumpc());
  }
  return taken;
}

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

  pipe.close_end(1);
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.in_avail(), -1);
}

// A terminal delivers more after an end of input; a file shows the same when
// it grows. What comes after the end is never read.
TEST(DescriptorInput, TheEndOfInputIsFinal) {
  TemporaryFile file("1 2");
  ASSERT_FALSE(file.path.empty());
  DescriptorInput input(file.descriptor);
  EXPECT_EQ(take_all(input), "1 2");
  ASSERT_TRUE(file.append(" 3"));
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), 0);
}

TEST(DescriptorInput, AFailedReadEndsTheInputWithItsError) {
  const int folder = open("/", O_RDONLY);
  ASSERT_GE(folder, 0);
  DescriptorInput input(folder);
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), EISDIR);
  errno = 0;
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), EISDIR);
  close(folder);

  DescriptorInput closed(-1);
  EXPECT_EQ(closed.sgetc(), Traits::eof());
  EXPECT_EQ(closed.error(), EBADF);
}

// As `head -n 1` does, a file is left for the next reader where this one
// stopped taking, though it read ahead in one block.
TEST(DescriptorInput, GivesASeekableFileBackWhatItDidNotTake) {
  TemporaryFile file("1 2\nnext line\n");
  ASSERT_FALSE(file.path.empty());
  {
    DescriptorInput input(file.descriptor);
    for (int i = 0; i < 4; ++i) {
      input.sbumpc();
    }
    EXPECT_EQ(input.sgetc(), 'n');  // looked at, not taken
  }
  EXPECT_EQ(lseek(file.descriptor, 0, SEEK_CUR), 4);
}

TEST(DescriptorOutput, KeepsTheErrorOfTheWriteThatFailed) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  DescriptorOutput output(full, 16);
  EXPECT_EQ(output.sputn("row", 3), 3);  // held in the buffer
  EXPECT_EQ(output.pubsync(), -1);
  EXPECT_EQ(output.error(), ENOSPC);
  errno = EBADF;
  EXPECT_EQ(output.sputn("more than sixteen bytes", 23), 0);
  EXPECT_EQ(output.error(), ENOSPC);
  close(full);
}

// A pipe that is full takes nothing more for the moment (EAGAIN): once a
// write has failed, nothing that follows is written, so the output never
// goes on after a gap.
TEST(DescriptorOutput, WritesNothingAfterAFailedWrite) {
  Pipe pipe;
  ASSERT_TRUE(pipe.created);
  ASSERT_EQ(fcntl(pipe.ends[1], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(pipe.ends[0], F_SETFL, O_NONBLOCK), 0);
  DescriptorOutput output(pipe.ends[1], 16);
  const std::vector<char> block(std::size_t{1} << 20, 'a');
  EXPECT_EQ(
      output.sputn(block.data(), static_cast<std::streamsize>(block.size())),
      0);
  EXPECT_EQ(output.error(), EAGAIN);
  const std::size_t delivered = pipe.drain().size();
  EXPECT_GT(delivered, 0U);
  EXPECT_LT(delivered, block.size());
  EXPECT_EQ(output.sputn("b", 1), 1);  // held in the buffer
  EXPECT_EQ(output.pubsync(), -1);
  EXPECT_EQ(pipe.drain(), "");
  EXPECT_EQ(output.error(), EAGAIN);
}

// Standard output and standard error on one terminal, as two pipes here: a
// message begins with a line feed when the output left text on the line,
// not when it ended its line, and not inside a message written in pieces.
TEST(DescriptorOutput, AMessageStartsOnALineOfItsOwn) {
  Pipe out_pipe;
  Pipe err_pipe;
  ASSERT_TRUE(out_pipe.created && err_pipe.created);
  ASSERT_EQ(fcntl(out_pipe.ends[0], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(err_pipe.ends[0], F_SETFL, O_NONBLOCK), 0);
  TerminalLine line;
  DescriptorOutput out(out_pipe.ends[1], 64, &line);
  DescriptorOutput err(err_pipe.ends[1], 64, &line, true);
  const auto write = [](DescriptorOutput& output, const std::string& text) {
    output.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    output.pubsync();
  };
  write(out, "  weight(0): ");
  write(err, "first\n");
  write(out, "row\n");
  write(err, "second ");
  write(err, "line\n");
  write(out, "  bias: ");
  EXPECT_TRUE(err.end_line());
  EXPECT_TRUE(err.end_line());  // at the start of a line: nothing more
  EXPECT_EQ(out_pipe.drain(), "  weight(0): row\n  bias: ");
  EXPECT_EQ(err_pipe.drain(), "\nfirst\nsecond line\n\n");

  // Without a shared terminal, nothing is added.
  DescriptorOutput plain(err_pipe.ends[1], 64, nullptr, true);
  write(out, "  weight(1): ");
  write(plain, "third\n");
  EXPECT_TRUE(plain.end_line());
  EXPECT_EQ(err_pipe.drain(), "third\n");
}

}  // namespace
