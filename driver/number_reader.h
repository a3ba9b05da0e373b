#ifndef DRIVER_NUMBER_READER_H_
#define DRIVER_NUMBER_READER_H_

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "driver/quoted_text.h"

// Why a read gave no number.
enum class ReadFailure {
  kNone,           // a number was read
  kNotANumber,     // the text where the number should begin is none
  kOutOfRange,     // a number whose value is beyond the range of a double
  kEndOfInput,     // nothing but white space was left
  kAlreadyFailed,  // the stream had failed before; nothing was read
};

// What one read gave: the number, or why there is none; for a text that is
// no number or out of range, the first characters taken and their count.
struct NumberRead {
  static constexpr std::size_t kTakenKept = kQuotedLimit;

  std::optional<double> value;
  ReadFailure failure = ReadFailure::kNone;
  std::string taken;
  std::size_t taken_count = 0;
};

// Reads one number from `in` (white space, sign, digits, one point, exponent),
// leaving the first character that cannot continue it. Stores nothing and sets
// failbit on other text, out of range or at the end; never reads past an end.
NumberRead read_number(std::istream& in);

// The white space that separates numbers, which the reader skips before one:
// that of the classic locale, whatever locale the stream holds.
inline bool is_white_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

#endif  // DRIVER_NUMBER_READER_H_
