#ifndef DRIVER_DESCRIPTOR_STREAMS_H_
#define DRIVER_DESCRIPTOR_STREAMS_H_

#include <cstddef>
#include <ios>
#include <streambuf>
#include <vector>

// Where the cursor stands on a terminal that standard output and standard
// error share: at the start of a line, or after text such as a prompt.
class TerminalLine {
 public:
  // Bytes ending in `last_byte` reached the screen, from a message if
  // `by_message`.
  void passed(char last_byte, bool by_message = false) {
    at_line_start_ = last_byte == '\n';
    left_by_message_ = by_message;
  }
  bool at_line_start() const { return at_line_start_; }
  // Whether a message must start with a line feed: the line holds text that
  // is not the message's own beginning.
  bool holds_other_text() const { return !at_line_start_ && !left_by_message_; }

 private:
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
// The end of input and a failed read are final (a terminal waits again after
// its end); a seekable file gets back what was not taken, at sync() or end.
class DescriptorInput : public DescriptorBuffer {
 public:
  // `line`, if given, is moved by the echo of what a terminal delivers.
  explicit DescriptorInput(int descriptor, TerminalLine* line = nullptr);
  ~DescriptorInput() override;
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;
  int sync() override;

 private:
  std::vector<char> buffer_;
  TerminalLine* line_;
  bool seekable_;
  bool ended_ = false;
};

// Writes a descriptor through a buffer, nothing after a failed write (no byte
// lands after a gap). Tells each write to `line`, if given; `fresh_lines`
// starts a write with a line feed when the line holds other text.
class DescriptorOutput : public DescriptorBuffer {
 public:
  DescriptorOutput(int descriptor, std::size_t buffer_size,
                   TerminalLine* line = nullptr, bool fresh_lines = false);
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

  std::vector<char> buffer_;
  TerminalLine* line_;
  bool fresh_lines_;
  bool failed_ = false;
};

// The error that the descriptor buffer under `stream` recorded, or 0 when
// none failed or the stream has a buffer of another kind.
int recorded_error(const std::ios& stream);

#endif  // DRIVER_DESCRIPTOR_STREAMS_H_
