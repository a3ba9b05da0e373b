// Which device or file a descriptor is, and a terminal's modes, under node:
// the WebAssembly build of descriptor_calls.h's questions.
#include <emscripten.h>

#include "driver/descriptor_calls.h"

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
