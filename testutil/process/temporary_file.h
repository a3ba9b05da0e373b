#ifndef TESTUTIL_PROCESS_TEMPORARY_FILE_H_
#define TESTUTIL_PROCESS_TEMPORARY_FILE_H_

// POSIX systems only.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testutil/process/descriptors_posix.h"

// A file of its own in the temporary folder, holding `text` with its offset at
// the start, removed at the end; `path` is empty if it could not be made.
struct TemporaryFile {
  explicit TemporaryFile(const std::string& text) {
    const char* const folder = std::getenv("TMPDIR");
    path =
        std::string(folder != nullptr ? folder : "/tmp") + "/neuron_testXXXXXX";
    descriptor = mkstemp(path.data());
    if (descriptor < 0 || !append(text)) {
      path.clear();
    }
  }
  ~TemporaryFile() {
    if (descriptor >= 0) {
      close(descriptor);
    }
    if (!path.empty()) {
      std::remove(path.c_str());
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Writes at the end of the file, leaving the offset where it was.
  bool append(const std::string& text) const {
    const int writer = open(path.c_str(), O_WRONLY | O_APPEND);
    const bool written =
        writer >= 0 && write(writer, text.data(), text.size()) ==
                           static_cast<ssize_t>(text.size());
    if (writer >= 0) {
      close(writer);
    }
    return written;
  }

  // What is left from the offset on, read to the end.
  std::string rest() const { return read_to_end(descriptor); }

  std::string path;
  int descriptor = -1;
};

#endif  // TESTUTIL_PROCESS_TEMPORARY_FILE_H_
