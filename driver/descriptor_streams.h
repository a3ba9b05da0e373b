#ifndef DRIVER_DESCRIPTOR_STREAMS_H_
#define DRIVER_DESCRIPTOR_STREAMS_H_

#include <cstddef>
#include <ios>
#include <streambuf>
#include <vector>

#include "driver/descriptor_calls.h"

// Where the line stands that standard output and standard error share, on
// one terminal, pipe or file: at its start, or after text such as a prompt.
// On a terminal what is typed is echoed as it is typed: before the output
// written while it waited to be read, after the output written before it was
// typed.
class SharedLine {
 public:
  // `input`, unless -1, is the descriptor on which the terminal's typing is
  // read, asked through `calls` how much of it waits.
  explicit SharedLine(DescriptorCalls& calls, int input = -1)
      : calls_(calls), input_(input) {}

  // Whether what is read from the terminal moves its cursor by its echo.
  bool shows_typing() const { return input_ >= 0; }

  // Output is about to reach the screen: the typing that waits now was
  // echoed before it.
  void output_coming();
  // Output ending in `last_byte` reached the screen, from a message if
  // `by_message`.
  void output_shown(char last_byte, bool by_message);
  // A read took `count` bytes ending in `last_byte` from the terminal.
  void input_taken(char last_byte, std::size_t count);

  bool at_line_start() const { return at_line_start_; }
  // Whether a message must start with a line feed: the line holds text that
  // is not the message's own beginning.
  bool holds_other_text() const { return !at_line_start_ && !left_by_message_; }

 private:
  DescriptorCalls& calls_;
  int input_;
  // Typed bytes, not read yet, that were echoed before the latest output.
  std::size_t typed_before_output_ = 0;
  bool at_line_start_ = true;
  bool left_by_message_ = false;
};

// A stream buffer over a file descriptor that keeps the error of the first
// system call that failed, so a message can name the cause of that call.
class DescriptorBuffer : public std::streambuf {
 public:
  // errno as the failed call left it; 0 while nothing has failed.
  int error() const { return error_; }

 protected:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}
  int descriptor() const { return descriptor_; }
  void record_error(int error) {
    if (error_ == 0) {
      error_ = error;
    }
  }

 private:
  int descriptor_;
  int error_ = 0;
};

// Reads a descriptor, one read per refill, in_avail() telling what arrived.
// A read interrupted by a signal is made again; the end of input and a
// failed read are final (a terminal waits again after its end); a seekable
// file gets back what was not taken, at sync() or end.
class DescriptorInput : public DescriptorBuffer {
 public:
  // `line`, if given, is told what a terminal delivers.
  DescriptorInput(DescriptorCalls& calls, int descriptor,
                  SharedLine* line = nullptr);
  ~DescriptorInput() override;
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;
  int sync() override;

 private:
  DescriptorCalls& calls_;
  std::vector<char> buffer_;
  SharedLine* line_;
  bool seekable_;
  bool ended_ = false;
};

// Writes a descriptor through a buffer, each block whole however many calls
// it takes, and nothing after a failed write (no byte lands after a gap).
// A text of 4 KiB or more (or the buffer's size, if less) that finds the
// buffer empty is written at once, from the caller's memory.
// Tells each write to `line`, if given; `fresh_lines` starts a write with a
// line feed when the line holds other text.
class DescriptorOutput : public DescriptorBuffer {
 public:
  DescriptorOutput(DescriptorCalls& calls, int descriptor,
                   std::size_t buffer_size, SharedLine* line = nullptr,
                   bool fresh_lines = false);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // Writes a line feed if `line` holds text, so the cursor ends at a line
  // start; false if that write failed.
  bool end_line();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  bool drain();
  bool write_out(const char* text, std::size_t size);
  bool write_all(const char* text, std::size_t size);

  DescriptorCalls& calls_;
  std::vector<char> buffer_;
  std::size_t direct_minimum_;  // the size from which a text is not copied
  SharedLine* line_;
  bool fresh_lines_;
  bool failed_ = false;
};

// The error that the descriptor buffer under `stream` recorded, or 0 when
// none failed or the stream has a buffer of another kind.
int recorded_error(const std::ios& stream);

#endif  // DRIVER_DESCRIPTOR_STREAMS_H_
