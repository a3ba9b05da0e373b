#include "driver/descriptor_streams.h"

#include <cerrno>
#include <climits>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kInputBufferSize = 8192;

// One call of the C runtime's read or write, which take an int count on
// Windows: a negative result leaves its cause in errno.
long read_some(int descriptor, char* data, std::size_t size) {
#ifdef _WIN32
  return _read(descriptor, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(read(descriptor, data, size));
#endif
}

long write_some(int descriptor, const char* data, std::size_t size) {
  constexpr std::size_t kLargestCall = INT_MAX;
  const std::size_t count = size < kLargestCall ? size : kLargestCall;
#ifdef _WIN32
  return _write(descriptor, data, static_cast<unsigned>(count));
#else
  return static_cast<long>(write(descriptor, data, count));
#endif
}

// Moves a descriptor's offset by `offset`; false where it cannot seek.
bool seek_by(int descriptor, long offset) {
#ifdef _WIN32
  return _lseeki64(descriptor, offset, SEEK_CUR) >= 0;
#else
  return lseek(descriptor, offset, SEEK_CUR) >= 0;
#endif
}

// Whether the descriptor is a file whose offset can be set back. On Windows
// such a file is read in binary mode: text mode's line ends would make the
// bytes taken differ from the bytes moved over.
bool seekable_file(int descriptor) {
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
    return false;
  }
  _setmode(descriptor, _O_BINARY);
  return true;
#else
  return seek_by(descriptor, 0);
#endif
}

}  // namespace

DescriptorInput::DescriptorInput(int descriptor, TerminalLine* line)
    : DescriptorBuffer(descriptor),
      buffer_(kInputBufferSize),
      line_(line),
      seekable_(seekable_file(descriptor)) {}

DescriptorInput::~DescriptorInput() { DescriptorInput::sync(); }

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (ended_) {
    return traits_type::eof();
  }
  long got = 0;
  do {
    got = read_some(descriptor(), buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;
    if (got < 0) {
      record_error(errno);
    }
    return traits_type::eof();
  }
  if (line_ != nullptr) {
    line_->passed(buffer_[static_cast<std::size_t>(got) - 1]);  // the echo
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorInput::showmanyc() { return ended_ ? -1 : 0; }

int DescriptorInput::sync() {
  const long unread = static_cast<long>(egptr() - gptr());
  if (!seekable_ || unread == 0) {
    return 0;
  }
  if (!seek_by(descriptor(), -unread)) {
    return -1;
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data());
  return 0;
}

DescriptorOutput::DescriptorOutput(int descriptor, std::size_t buffer_size,
                                   TerminalLine* line, bool fresh_lines)
    : DescriptorBuffer(descriptor),
      buffer_(buffer_size == 0 ? 1 : buffer_size),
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
  if (!write_all("\n", 1)) {
    return false;
  }
  line_->passed('\n');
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

std::streamsize DescriptorOutput::xsputn(const char* text,
                                         std::streamsize size) {
  const auto count = static_cast<std::size_t>(size);
  if (count <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, count);
    pbump(static_cast<int>(count));
    return size;
  }
  if (!drain()) {
    return 0;
  }
  if (count < buffer_.size()) {
    std::memcpy(pptr(), text, count);
    pbump(static_cast<int>(count));
    return size;
  }
  return write_out(text, count) ? size : 0;
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

bool DescriptorOutput::drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return pending == 0 ? !failed_ : write_out(buffer_.data(), pending);
}

bool DescriptorOutput::write_out(const char* text, std::size_t size) {
  if (failed_) {
    return false;
  }
  if (fresh_lines_ && line_ != nullptr && line_->holds_other_text() &&
      !write_all("\n", 1)) {
    return false;
  }
  if (!write_all(text, size)) {
    return false;
  }
  if (line_ != nullptr && size > 0) {
    line_->passed(text[size - 1], fresh_lines_);
  }
  return true;
}

bool DescriptorOutput::write_all(const char* text, std::size_t size) {
  while (size > 0 && !failed_) {
    const long written = write_some(descriptor(), text, size);
    if (written > 0) {
      text += written;
      size -= static_cast<std::size_t>(written);
    } else if (written == 0 || errno != EINTR) {
      failed_ = true;
      if (written < 0) {
        record_error(errno);
      }
    }
  }
  return !failed_;
}

int recorded_error(const std::ios& stream) {
  const auto* const buffer =
      dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
  return buffer == nullptr ? 0 : buffer->error();
}
