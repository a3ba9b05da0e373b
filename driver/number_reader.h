#ifndef DRIVER_NUMBER_READER_H_
#define DRIVER_NUMBER_READER_H_

#include <istream>
#include <optional>

// Reads one number from `in`: leading white space skipped, then an optional
// sign, digits with at most one point, and an optional exponent (e or E, an
// optional sign, at least one digit). The first character that cannot
// continue the number is left unread.
//
// Returns nothing and sets failbit when the text is not such a number, when
// its value rounds to an infinity or a non-zero value rounds to zero, or at
// the end of input. A stream already failed fails again at once without
// reading. As with the standard extraction, `in`'s tie is flushed first when
// `in` is good, and eofbit is set when the number ends at the end of input.
std::optional<double> read_number(std::istream& in);

#endif  // DRIVER_NUMBER_READER_H_
