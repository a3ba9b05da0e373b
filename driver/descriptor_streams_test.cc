#include "driver/descriptor_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testutil/process/descriptors_posix.h"
#include "testutil/process/temporary_file.h"

namespace {

using Traits = std::streambuf::traits_type;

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
  SystemDescriptorCalls calls;
  Pipe pipe;
  ASSERT_TRUE(pipe.created());
  const std::string sent = "1 2,5";
  ASSERT_EQ(write(pipe.write_end(), sent.data(), sent.size()), 5);

  DescriptorInput input(calls, pipe.read_end());
  EXPECT_EQ(input.in_avail(), 0);  // nothing read yet
  EXPECT_EQ(input.sgetc(), '1');
  EXPECT_EQ(input.in_avail(), 5);
  std::string taken;
  while (input.in_avail() > 0) {
    taken += static_cast<char>(input.sbumpc());
  }
  EXPECT_EQ(taken, "1 2,5");

  pipe.close_write();
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.in_avail(), -1);
}

// A terminal delivers more after an end of input; a file shows the same when
// it grows. What comes after the end is never read.
TEST(DescriptorInput, TheEndOfInputIsFinal) {
  SystemDescriptorCalls calls;
  TemporaryFile file("1 2");
  ASSERT_FALSE(file.path.empty());
  DescriptorInput input(calls, file.descriptor);
  EXPECT_EQ(take_all(input), "1 2");
  ASSERT_TRUE(file.append(" 3"));
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), 0);
}

TEST(DescriptorInput, AFailedReadEndsTheInputWithItsError) {
  SystemDescriptorCalls calls;
  const int folder = open("/", O_RDONLY);
  ASSERT_GE(folder, 0);
  DescriptorInput input(calls, folder);
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), EISDIR);
  errno = 0;
  EXPECT_EQ(input.sgetc(), Traits::eof());
  EXPECT_EQ(input.error(), EISDIR);
  close(folder);

  DescriptorInput closed(calls, -1);
  EXPECT_EQ(closed.sgetc(), Traits::eof());
  EXPECT_EQ(closed.error(), EBADF);
}

// As `head -n 1` does, a file is left for the next reader where this one
// stopped taking, though it read ahead in one block. A sync gives it back
// once: a second one, or the end after it, moves nothing more, and what is
// read after it comes from the file where the first left it.
TEST(DescriptorInput, GivesASeekableFileBackWhatItDidNotTake) {
  SystemDescriptorCalls calls;
  TemporaryFile file("1 2\nnext line\n");
  ASSERT_FALSE(file.path.empty());
  {
    DescriptorInput input(calls, file.descriptor);
    for (int i = 0; i < 4; ++i) {
      input.sbumpc();
    }
    EXPECT_EQ(input.sgetc(), 'n');  // looked at, not taken
  }
  EXPECT_EQ(lseek(file.descriptor, 0, SEEK_CUR), 4);
  {
    DescriptorInput input(calls, file.descriptor);
    for (int i = 0; i < 5; ++i) {
      input.sbumpc();
    }
    EXPECT_EQ(input.pubsync(), 0);
    EXPECT_EQ(lseek(file.descriptor, 0, SEEK_CUR), 9);
    EXPECT_EQ(input.pubsync(), 0);
    EXPECT_EQ(lseek(file.descriptor, 0, SEEK_CUR), 9);
    EXPECT_EQ(input.sbumpc(), 'l');
  }
  EXPECT_EQ(file.rest(), "ine\n");
}

TEST(DescriptorOutput, KeepsTheErrorOfTheWriteThatFailed) {
  SystemDescriptorCalls calls;
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  DescriptorOutput output(calls, full, 16);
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
  SystemDescriptorCalls calls;
  Pipe pipe;
  ASSERT_TRUE(pipe.created());
  ASSERT_EQ(fcntl(pipe.write_end(), F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(pipe.read_end(), F_SETFL, O_NONBLOCK), 0);
  DescriptorOutput output(calls, pipe.write_end(), 16);
  const std::vector<char> block(std::size_t{1} << 20, 'a');
  EXPECT_EQ(
      output.sputn(block.data(), static_cast<std::streamsize>(block.size())),
      0);
  EXPECT_EQ(output.error(), EAGAIN);
  const std::size_t delivered = read_to_end(pipe.read_end()).size();
  EXPECT_GT(delivered, 0U);
  EXPECT_LT(delivered, block.size());
  EXPECT_EQ(output.sputn("b", 1), 1);  // held in the buffer
  EXPECT_EQ(output.pubsync(), -1);
  EXPECT_EQ(read_to_end(pipe.read_end()), "");
  EXPECT_EQ(output.error(), EAGAIN);
}

// Standard output and standard error on one terminal, as two pipes here: a
// message begins with a line feed when the output left text on the line,
// not when it ended its line, and not inside a message written in pieces.
TEST(DescriptorOutput, AMessageStartsOnALineOfItsOwn) {
  SystemDescriptorCalls calls;
  Pipe out_pipe;
  Pipe err_pipe;
  ASSERT_TRUE(out_pipe.created() && err_pipe.created());
  ASSERT_EQ(fcntl(out_pipe.read_end(), F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(err_pipe.read_end(), F_SETFL, O_NONBLOCK), 0);
  SharedLine line(calls);
  DescriptorOutput out(calls, out_pipe.write_end(), 64, &line);
  DescriptorOutput err(calls, err_pipe.write_end(), 64, &line, true);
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
  EXPECT_EQ(read_to_end(out_pipe.read_end()), "  weight(0): row\n  bias: ");
  EXPECT_EQ(read_to_end(err_pipe.read_end()), "\nfirst\nsecond line\n\n");

  // Without a shared terminal, nothing is added.
  DescriptorOutput plain(calls, err_pipe.write_end(), 64, nullptr, true);
  write(out, "  weight(1): ");
  write(plain, "third\n");
  EXPECT_TRUE(plain.end_line());
  EXPECT_EQ(read_to_end(err_pipe.read_end()), "third\n");
}

// Calls that answer from a script, as a system under signals, full pipes and
// non-blocking descriptors does, one answer per call. Past the script every
// read ends the input and every write takes all it is given, so a buffer
// that calls again where it should stop ends all the same, and shows it.
class ScriptedCalls final : public DescriptorCalls {
 public:
  // A read delivers `text`, or fails with `error`; a write takes at most
  // `count` bytes, or fails with `error`.
  struct Answer {
    std::string text;
    int error = 0;
    std::size_t count = 0;
  };

  explicit ScriptedCalls(std::vector<Answer> answers)
      : answers_(std::move(answers)) {}

  Transfer read(int /*descriptor*/, char* data, std::size_t size) override {
    ++calls;
    const Answer answer = next();
    const std::size_t count = std::min(answer.text.size(), size);
    std::copy_n(answer.text.data(), count, data);
    return {count, answer.error};
  }
  Transfer write(int /*descriptor*/, const char* data,
                 std::size_t size) override {
    ++calls;
    const Answer answer = past_script() ? Answer{"", 0, size} : next();
    const std::size_t count = std::min(answer.count, size);
    written.append(data, count);
    write_sources.push_back(data);
    write_sizes.push_back(size);
    return {count, answer.error};
  }
  bool seek_by(int /*descriptor*/, long /*offset*/) override { return false; }
  bool seekable_file(int /*descriptor*/) override { return false; }
  bool same_terminal(int /*first*/, int /*second*/) override { return false; }
  bool same_file_or_pipe(int /*first*/, int /*second*/) override {
    return false;
  }
  bool echoes_typing(int /*descriptor*/) override { return false; }
  std::optional<std::size_t> typed_ahead(int /*descriptor*/) override {
    return 0;
  }

  int calls = 0;
  std::string written;
  // Where each write's bytes were, and how many it was asked to take.
  std::vector<const char*> write_sources;
  std::vector<std::size_t> write_sizes;

 private:
  bool past_script() const { return next_ == answers_.size(); }
  Answer next() { return past_script() ? Answer{} : answers_[next_++]; }

  std::vector<Answer> answers_;
  std::size_t next_ = 0;
};

using Answer = ScriptedCalls::Answer;

// A write the system takes in part goes on with the rest; one interrupted
// by a signal is made again; any other error, or a write that takes
// nothing, fails the output for good, keeping the error, and nothing after
// it lands.
TEST(DescriptorOutput, WritesEachBlockWholeOrFailsForGood) {
  const struct {
    const char* what;
    std::vector<Answer> answers;
    const char* written;
    int error;
  } cases[] = {
      {"in part", {{"", 0, 3}, {"", 0, 1}, {"", 0, 2}}, "weight(1): ", 0},
      {"interrupted", {{"", EINTR}, {"", 0, 4}, {"", EINTR}}, "weight(1): ", 0},
      {"non-blocking, full", {{"", 0, 4}, {"", EAGAIN}}, "weig", EAGAIN},
      {"takes nothing", {{"", 0, 2}, {"", 0, 0}}, "we", 0},
      {"no space", {{"", ENOSPC}}, "", ENOSPC},
  };
  for (const auto& c : cases) {
    ScriptedCalls calls(c.answers);
    const bool fails = std::string(c.written).size() < 11;
    {
      DescriptorOutput output(calls, 1, 64);
      EXPECT_EQ(output.sputn("weight(1): ", 11), 11) << c.what;
      EXPECT_EQ(output.pubsync(), fails ? -1 : 0) << c.what;
      EXPECT_EQ(output.error(), c.error) << c.what;
      output.sputn("bias", 4);
      EXPECT_EQ(output.pubsync(), fails ? -1 : 0) << c.what;
    }
    EXPECT_EQ(calls.written, std::string(c.written) + (fails ? "" : "bias"))
        << c.what;
  }
}

// The writes `calls` saw, each as "size from name; ": the name of the text
// whose own bytes it took, or "buffer".
struct NamedText {
  const char* name;
  const std::string& text;
};
std::string writes_seen(const ScriptedCalls& calls,
                        const std::vector<NamedText>& texts) {
  std::string writes;
  for (std::size_t i = 0; i < calls.write_sources.size(); ++i) {
    const char* source = "buffer";
    for (const NamedText& text : texts) {
      if (calls.write_sources[i] == text.text.data()) {
        source = text.name;
      }
    }
    writes += std::to_string(calls.write_sizes[i]) + " from " + source + "; ";
  }
  return writes;
}

// Text that does not fit goes out after what the buffer held; text as long
// as the buffer or longer in its own write, from its own bytes.
TEST(DescriptorOutput, KeepsTheOrderOfTextLongerThanItsBuffer) {
  const std::string row = "  -1 0 1 1\n";
  const struct {
    std::size_t size;  // of the row's first bytes, written between ab and c
    const char* writes;
  } cases[] = {
      {6, "8 from buffer; 1 from buffer; "},  // ab and the row fill it
      {7, "2 from buffer; 8 from buffer; "},
      {8, "2 from buffer; 8 from row; 1 from buffer; "},
      {11, "2 from buffer; 11 from row; 1 from buffer; "},
  };
  for (const auto& c : cases) {
    ScriptedCalls calls({});
    DescriptorOutput output(calls, 1, 8);
    output.sputn("ab", 2);
    output.sputn(row.data(), static_cast<std::streamsize>(c.size));
    output.sputn("c", 1);
    output.pubsync();
    EXPECT_EQ(calls.written, "ab" + row.substr(0, c.size) + "c") << c.size;
    EXPECT_EQ(writes_seen(calls, {{"row", row}}), c.writes) << c.size;
  }
}

// A table's row is copied once, into the row writer's buffer: a text of 4
// KiB or more that finds the buffer empty leaves in one write from its own
// bytes. Shorter text, or text behind what the buffer holds, is gathered
// as before, so a prompt or a row still leaves in one write at its flush.
TEST(DescriptorOutput, WritesALongTextThatFindsTheBufferEmptyFromItsOwnBytes) {
  const std::string prompt = "  please enter bias: ";  // 21 bytes
  const std::string row(5000, '1');
  const std::string short_row(4095, '0');
  const std::string wide_row(20000, '-');
  const std::string* const flush = nullptr;
  const struct {
    std::vector<const std::string*> pieces;  // null for a flush
    const char* writes;
  } cases[] = {
      {{&row, flush}, "5000 from row; "},
      {{&row, flush, &row, flush}, "5000 from row; 5000 from row; "},
      {{&short_row, flush}, "4095 from buffer; "},
      {{&prompt, &row, flush}, "5021 from buffer; "},
      {{&row, &prompt, flush}, "5000 from row; 21 from buffer; "},
      {{&prompt, &wide_row, flush}, "21 from buffer; 20000 from wide row; "},
      {{&prompt, flush, &wide_row}, "21 from buffer; 20000 from wide row; "},
  };
  for (const auto& c : cases) {
    ScriptedCalls calls({});
    DescriptorOutput output(calls, 1, 16384);
    std::string sent;
    for (const std::string* piece : c.pieces) {
      if (piece == flush) {
        EXPECT_EQ(output.pubsync(), 0);
        continue;
      }
      EXPECT_EQ(output.sputn(piece->data(),
                             static_cast<std::streamsize>(piece->size())),
                static_cast<std::streamsize>(piece->size()));
      sent += *piece;
    }
    EXPECT_EQ(writes_seen(calls, {{"row", row},
                                  {"short row", short_row},
                                  {"wide row", wide_row}}),
              c.writes);
    EXPECT_EQ(calls.written, sent);
  }
}

// A read interrupted by a signal is made again; any other error ends the
// input for good with that error, as the end of input does without one:
// neither is asked of the system again.
TEST(DescriptorInput, RetriesAnInterruptedReadAndEndsAtAnyOther) {
  const struct {
    const char* what;
    std::vector<Answer> answers;
    const char* taken;
    int error;
    int calls;
  } cases[] = {
      {"interrupted",
       {{"", EINTR}, {"1 2"}, {"", EINTR}, {" 3"}, {}},
       "1 2 3",
       0,
       5},
      {"non-blocking, empty", {{"1 "}, {"", EAGAIN}, {"2"}}, "1 ", EAGAIN, 2},
      {"failing disk", {{"", EIO}, {"2"}}, "", EIO, 1},
      {"ended", {{"1"}, {}, {"2"}}, "1", 0, 2},
  };
  for (const auto& c : cases) {
    ScriptedCalls calls(c.answers);
    DescriptorInput input(calls, 0);
    EXPECT_EQ(take_all(input), c.taken) << c.what;
    EXPECT_EQ(input.sgetc(), Traits::eof()) << c.what;
    EXPECT_EQ(input.in_avail(), -1) << c.what;
    EXPECT_EQ(input.error(), c.error) << c.what;
    EXPECT_EQ(calls.calls, c.calls) << c.what;
  }
}

}  // namespace
