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

// What one read gave: the number, or why there is none. For kNotANumber and
// kOutOfRange, `taken` holds the first characters the read took after the
// white space (at most kTakenKept of them) and `taken_count` how many it
// took in all; for the other causes both are empty.
struct NumberRead {
  static constexpr std::size_t kTakenKept = kQuotedLimit;

  std::optional<double> value;
  ReadFailure failure = ReadFailure::kNone;
  std::string taken;
  std::size_t taken_count = 0;
};

// Reads one number from `in`: leading white space skipped, then an optional
// sign, digits with at most one point, and an optional exponent (e or E, an
// optional sign, at least one digit). The first character that cannot
// continue the number is left unread, whether the read succeeds or not.
//
// Gives no value and sets failbit when the text is not such a number, when
// its value rounds to an infinity or a non-zero value rounds to zero, or at
// the end of input. A stream already failed fails again at once without
// reading. As with the standard extraction, `in`'s tie is flushed first when
// `in` is good, and eofbit is set when the number ends at the end of input.
NumberRead read_number(std::istream& in);

#endif  // DRIVER_NUMBER_READER_H_
