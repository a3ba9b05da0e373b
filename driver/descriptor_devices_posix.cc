// Which device or file a descriptor is, and a terminal's modes, on a POSIX
// system (descriptor_calls.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "driver/descriptor_calls.h"

namespace {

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

}  // namespace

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
