#include "driver/descriptor_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kInputBufferSize = 8192;
// From this size on, copying a text into the output buffer costs more than
// the system call that gathering it with the text after it might save.
constexpr std::size_t kDirectWriteMinimum = 4096;

}  // namespace

void SharedLine::output_coming() {
  if (shows_typing()) {
    // Where the system cannot say how much waits, all that is read counts as
    // echoed before: the line stays as the output leaves it, so a message
    // still starts a line of its own, at worst below an empty one.
    typed_before_output_ = calls_.typed_ahead(input_).value_or(
        std::numeric_limits<std::size_t>::max());
  }
}

void SharedLine::output_shown(char last_byte, bool by_message) {
  at_line_start_ = last_byte == '\n';
  left_by_message_ = by_message;
}

void SharedLine::input_taken(char last_byte, std::size_t count) {
  if (count <= typed_before_output_) {
    typed_before_output_ -= count;  // its echo is on the screen already
    return;
  }
  typed_before_output_ = 0;
  output_shown(last_byte, false);  // the echo
}

DescriptorInput::DescriptorInput(DescriptorCalls& calls, int descriptor,
                                 SharedLine* line)
    : DescriptorBuffer(descriptor),
      calls_(calls),
      buffer_(kInputBufferSize),
      line_(line),
      seekable_(calls.seekable_file(descriptor)) {}

DescriptorInput::~DescriptorInput() { DescriptorInput::sync(); }

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (ended_) {
    return traits_type::eof();
  }
  Transfer got;
  do {
    got = calls_.read(descriptor(), buffer_.data(), buffer_.size());
  } while (got.error == EINTR);
  if (got.error != 0 || got.count == 0) {
    ended_ = true;
    record_error(got.error);
    return traits_type::eof();
  }
  if (line_ != nullptr) {
    line_->input_taken(buffer_[got.count - 1], got.count);
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got.count);
  return traits_type::to_int_type(*gptr());
}

// -1 makes in_avail() report that no more will come; 0 says only that nothing is known to be
// there.
std::streamsize DescriptorInput::showmanyc() { return ended_ ? -1 : 0; }

int DescriptorInput::sync() {
  const long unread = static_cast<long>(egptr() - gptr());
  if (!seekable_ || unread == 0) {
    return 0;
  }
  if (!calls_.seek_by(descriptor(), -unread)) {
    return -1;
  }
  // Emptying the get area makes the next underflow() read again from the restored offset; keeping
  // it would deliver those bytes twice.
  setg(buffer_.data(), buffer_.data(), buffer_.data());
  return 0;
}

DescriptorOutput::DescriptorOutput(DescriptorCalls& calls, int descriptor,
                                   std::size_t buffer_size, SharedLine* line,
                                   bool fresh_lines)
    : DescriptorBuffer(descriptor),
      calls_(calls),
      buffer_(buffer_size == 0 ? 1 : buffer_size),
      direct_minimum_(std::min(buffer_.size(), kDirectWriteMinimum)),
      line_(line),
      fresh_lines_(fresh_lines) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutput::~DescriptorOutput() { drain(); }

bool DescriptorOutput::end_line() {
  if (!drain()) {
    return false;
  }
  if (line_ == nullptr || line_->at_line_start()) {
    return true;
  }
  // Goes past write_out(), which could put a line feed of its own before this one and leave a
  // blank line.
  if (!write_all("\n", 1)) {
    return false;
  }
  line_->output_shown('\n', false);
  return true;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

// A text that does not fit goes after what the buffer holds, so it drains
// first. A long one that then finds the buffer empty leaves straight from
// the caller's memory: a table's row is copied once, not twice.
std::streamsize DescriptorOutput::xsputn(const char* text,
                                         std::streamsize size) {
  const auto count = static_cast<std::size_t>(size);
  if (count > static_cast<std::size_t>(epptr() - pptr()) && !drain()) {
    return 0;
  }
  if (pptr() == pbase() && count >= direct_minimum_) {
    return write_out(text, count) ? size : 0;
  }
  std::memcpy(pptr(), text, count);  // it fits: it is shorter than the buffer
  pbump(static_cast<int>(count));
  return size;
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

bool DescriptorOutput::drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // The put area is reset before the write, so bytes of a failed write are dropped, not retried.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return pending == 0 ? !failed_ : write_out(buffer_.data(), pending);
}

bool DescriptorOutput::write_out(const char* text, std::size_t size) {
  if (failed_) {
    return false;
  }
  if (line_ != nullptr) {
    line_->output_coming();
    if (fresh_lines_ && line_->holds_other_text() && !write_all("\n", 1)) {
      return false;
    }
  }
  if (!write_all(text, size)) {
    return false;
  }
  if (line_ != nullptr && size > 0) {
    line_->output_shown(text[size - 1], fresh_lines_);
  }
  return true;
}

bool DescriptorOutput::write_all(const char* text, std::size_t size) {
  while (size > 0 && !failed_) {
    const Transfer written = calls_.write(descriptor(), text, size);
    if (written.error == EINTR) {
      continue;
    }
    // A write that takes nothing without an error also counts as failed, or this loop might never
    // end; the recorded error then stays as it was.
    if (written.error != 0 || written.count == 0) {
      failed_ = true;
      record_error(written.error);
    } else {
      text += written.count;
      size -= written.count;
    }
  }
  return !failed_;
}

int recorded_error(const std::ios& stream) {
  const auto* const buffer =
      dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
  return buffer == nullptr ? 0 : buffer->error();
}
