#ifndef TESTUTIL_RUNNER_FAILURE_TEXT_H_
#define TESTUTIL_RUNNER_FAILURE_TEXT_H_

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

// A double for a failure message: every digit it needs and its bits in
// hexadecimal, such as "0.10000000000000001 (0x1.999999999999ap-4)".
std::string shown(double value);

// Bytes for a failure message, quoted, with every byte outside printable
// ASCII, and the brackets, backslash and quote, written as \xNN: bytes that
// came from memory can then forge no line of GoogleTest's own.
std::string escaped(std::string_view bytes);

// Bytes that a test compares and that GoogleTest shows escaped when they
// differ. Made from a string implicitly, so that tables of cases stay plain.
struct Bytes {
  Bytes(std::string text) : text(std::move(text)) {}  // NOLINT
  Bytes(const char* text) : text(text) {}             // NOLINT
  std::string text;
};

inline bool operator==(const Bytes& a, const Bytes& b) {
  return a.text == b.text;
}
inline bool operator!=(const Bytes& a, const Bytes& b) { return !(a == b); }

// How GoogleTest prints Bytes.
inline void PrintTo(const Bytes& bytes, std::ostream* out) {
  *out << escaped(bytes.text);
}

#endif  // TESTUTIL_RUNNER_FAILURE_TEXT_H_
