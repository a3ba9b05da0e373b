#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "driver/descriptor_calls.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Under node, emscripten's C library takes every standard stream for a
// terminal and cannot stat them, so node itself is asked: the device number
// of the terminal the descriptor is, or -1 (also in a browser, where there is
// no node).
// NOLINTNEXTLINE: the macro defines a function from JavaScript text.
EM_JS(double, node_terminal_device, (int descriptor), {
  try {
    if (typeof process == 'object' && process.versions &&
        process.versions.node && require('tty').isatty(descriptor)) {
      return require('fs').fstatSync(descriptor).rdev;
    }
  } catch (error) {
  }
  return -1;
});

// Whether node finds both descriptors on one pipe, socket or file (the same
// device and inode). Node cannot tell a descriptor's offset, so a file is
// taken for one open file: opened twice, the two would write over each other.
// NOLINTNEXTLINE: the macro defines a function from JavaScript text.
EM_JS(bool, node_same_file_or_pipe, (int first, int second), {
  try {
    if (typeof process == 'object' && process.versions &&
        process.versions.node) {
      const fs = require('fs');
      const one = fs.fstatSync(first);
      const other = fs.fstatSync(second);
      return one.dev == other.dev && one.ino == other.ino &&
             (one.isFIFO() || one.isSocket() || one.isFile());
    }
  } catch (error) {
  }
  return false;
});
#endif

namespace {

Transfer transfer(ssize_t result) {
  if (result < 0) {
    return {0, errno};
  }
  return {static_cast<std::size_t>(result), 0};
}

#ifndef __EMSCRIPTEN__

// Whether each write of the descriptor goes to the end of its file.
bool appends(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && (flags & O_APPEND) != 0;
}

// Whether the two descriptors of one file move one offset: one open file,
// as `> log 2>&1` gives, not the file opened twice. The offset is put back.
bool one_offset(int first, int second) {
  const off_t start = lseek(first, 0, SEEK_CUR);
  if (start < 0 || lseek(second, 0, SEEK_CUR) != start) {
    return false;
  }
  const bool moved = lseek(first, start + 1, SEEK_SET) == start + 1 &&
                     lseek(second, 0, SEEK_CUR) == start + 1;
  lseek(first, start, SEEK_SET);
  return moved;
}

#endif

}  // namespace

Transfer SystemDescriptorCalls::read(int descriptor, char* data,
                                     std::size_t size) {
  return transfer(::read(descriptor, data, size));
}

Transfer SystemDescriptorCalls::write(int descriptor, const char* data,
                                      std::size_t size) {
  constexpr std::size_t kLargestCall = INT_MAX;
  return transfer(
      ::write(descriptor, data, size < kLargestCall ? size : kLargestCall));
}

bool SystemDescriptorCalls::seek_by(int descriptor, long offset) {
  return lseek(descriptor, offset, SEEK_CUR) >= 0;
}

bool SystemDescriptorCalls::seekable_file(int descriptor) {
  return seek_by(descriptor, 0);
}

#ifdef __EMSCRIPTEN__

bool SystemDescriptorCalls::same_terminal(int first, int second) {
  const double device = node_terminal_device(first);
  return device >= 0 && device == node_terminal_device(second);
}

bool SystemDescriptorCalls::same_file_or_pipe(int first, int second) {
  return node_same_file_or_pipe(first, second);
}

// Node tells nothing of a terminal's modes: it echoes, as by default.
bool SystemDescriptorCalls::echoes_typing(int descriptor) {
  return node_terminal_device(descriptor) >= 0;
}

#else

bool SystemDescriptorCalls::same_terminal(int first, int second) {
  struct stat first_status {};
  struct stat second_status {};
  return isatty(first) != 0 && isatty(second) != 0 &&
         fstat(first, &first_status) == 0 &&
         fstat(second, &second_status) == 0 &&
         first_status.st_rdev == second_status.st_rdev;
}

bool SystemDescriptorCalls::same_file_or_pipe(int first, int second) {
  struct stat first_status {};
  struct stat second_status {};
  if (fstat(first, &first_status) != 0 || fstat(second, &second_status) != 0 ||
      first_status.st_dev != second_status.st_dev ||
      first_status.st_ino != second_status.st_ino) {
    return false;
  }
  const mode_t mode = first_status.st_mode;
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) {
    return true;
  }
  return S_ISREG(mode) &&
         ((appends(first) && appends(second)) || one_offset(first, second));
}

bool SystemDescriptorCalls::echoes_typing(int descriptor) {
  termios modes{};
  return tcgetattr(descriptor, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

#endif

// On a terminal in canonical mode FIONREAD counts the bytes of whole lines:
// a line still being typed is delivered, and echoed to its end, only later.
// Node's descriptors give no count (ENOTTY).
std::optional<std::size_t> SystemDescriptorCalls::typed_ahead(int descriptor) {
  int count = 0;
  if (ioctl(descriptor, FIONREAD, &count) != 0 || count < 0) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(count);
}
