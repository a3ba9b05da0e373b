// The calls that move bytes and offsets, on POSIX systems and under node
// alike; which device or file a descriptor is, is asked in
// descriptor_devices_posix.cc, or under node descriptor_devices_node.cc.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "driver/descriptor_calls.h"

namespace {

Transfer transfer(ssize_t result) {
  if (result < 0) {
    return {0, errno};
  }
  return {static_cast<std::size_t>(result), 0};
}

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
