#include "driver/number_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <streambuf>
#include <string>
#include <system_error>

// Where the standard library has no from_chars for double (libc++ before
// LLVM 20), fast_float converts alike.
#ifdef NEURON_USE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

namespace {

using Traits = std::istream::traits_type;

// A correctly rounded double is decided by its first 768 significant digits
// (the longest exact halfway point between two doubles has that many) and by
// whether any digit after them is non-zero, so a few more are kept and the
// rest folded into one sticky digit. Memory stays bounded however long the
// number is.
constexpr std::size_t kKeptDigits = 800;

// The point's position and the exponent are counted apart, each saturating
// at kSaturated, and their sum saturates too: no count of digits and no
// exponent, however long, can wrap or be cut short before they are combined.
constexpr std::int64_t kSaturated =
    std::numeric_limits<std::int64_t>::max() / 2;

// The combined exponent handed to the converter is clamped to this. The
// value is 0.DIGITS x 10^exponent with a non-zero first digit, so from 310 up
// it overflows and from -324 down it rounds to zero: clamping any further
// out changes no result.
constexpr std::int64_t kConverterExponentLimit = 100000;

// a + b, held within [-kSaturated, kSaturated] when both are.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  return std::clamp(a + b, -kSaturated, kSaturated);
}

// Scans one number from a stream buffer, character by character, into the
// form the conversion takes: its sign, significant digits and exponent.
class NumberScanner {
 public:
  explicit NumberScanner(std::streambuf& source) : source_(source) {}

  // Scans the longest text that can begin a number; true if it is a whole one.
  bool scan() {
    if (peek() == '-' || peek() == '+') {
      negative_ = take() == '-';
    }
    bool any_digit = take_mantissa_digits(true);
    if (peek() == '.') {
      take();
      any_digit |= take_mantissa_digits(false);
    }
    if (!any_digit) {
      return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      take();
      return take_exponent();
    }
    return true;
  }

  // The scanned number as text for the conversion: "[-]0.DIGITSeEXPONENT".
  std::string text() const {
    std::string text = negative_ ? "-0." : "0.";
    if (digits_.empty()) {
      return text + '0';  // zero, whatever its exponent
    }
    text += digits_;
    if (dropped_non_zero_) {
      text += '1';
    }
    const std::int64_t exponent =
        std::clamp(saturating_add(point_, exponent_), -kConverterExponentLimit,
                   kConverterExponentLimit);
    return text + 'e' + std::to_string(exponent);
  }

  bool reached_end() const { return reached_end_; }

  // The first characters taken, at most NumberRead::kTakenKept of them.
  const std::string& taken() const { return taken_; }
  std::size_t taken_count() const { return taken_count_; }

 private:
  // The next character as an unsigned char's value, or -1 at the end.
  int peek() {
    // Asked once: after its end, a terminal would wait for every read again.
    if (reached_end_) {
      return -1;
    }
    const Traits::int_type c = source_.sgetc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      reached_end_ = true;
      return -1;
    }
    return static_cast<unsigned char>(Traits::to_char_type(c));
  }

  int take() {
    const char c = Traits::to_char_type(source_.sbumpc());
    if (taken_.size() < NumberRead::kTakenKept) {
      taken_ += c;
    }
    ++taken_count_;
    return static_cast<unsigned char>(c);
  }

  static bool is_digit(int c) { return c >= '0' && c <= '9'; }

  // Digits before or after the point; true if there was at least one.
  bool take_mantissa_digits(bool before_point) {
    bool any = false;
    while (is_digit(peek())) {
      add_mantissa_digit(static_cast<char>(take()), before_point);
      any = true;
    }
    return any;
  }

  // The value is 0.digits_ × 10^point_: leading zeros are dropped, each
  // digit before the point moves the point right, each zero between the
  // point and the first significant digit moves it left.
  void add_mantissa_digit(char digit, bool before_point) {
    if (digits_.empty() && digit == '0') {
      point_ = saturating_add(point_, before_point ? 0 : -1);
      return;
    }
    point_ = saturating_add(point_, before_point ? 1 : 0);
    if (digits_.size() < kKeptDigits) {
      digits_ += digit;
    } else if (digit != '0') {
      dropped_non_zero_ = true;
    }
  }

  bool take_exponent() {
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = take() == '-';
    }
    bool any = false;
    std::int64_t magnitude = 0;
    while (is_digit(peek())) {
      const int digit = take() - '0';
      magnitude = magnitude > kSaturated / 10
                      ? kSaturated
                      : std::min(magnitude * 10 + digit, kSaturated);
      any = true;
    }
    exponent_ = negative ? -magnitude : magnitude;
    return any;
  }

  std::streambuf& source_;
  bool negative_ = false;
  std::string digits_;
  std::int64_t point_ = 0;
  bool dropped_non_zero_ = false;
  std::int64_t exponent_ = 0;
  bool reached_end_ = false;
  std::string taken_;
  std::size_t taken_count_ = 0;
};

// The correctly rounded value of scanned number text, or nothing when it
// rounds to an infinity or, not being zero, to zero. std::from_chars reports
// those as out of range; fast_float returns them without an error, so the
// value is checked too: only zero is written without a non-zero digit.
std::optional<double> convert(const std::string& text) {
  double value = 0.0;
  const char* const end = text.data() + text.size();
#ifdef NEURON_USE_FAST_FLOAT
  const auto [stop, error] = fast_float::from_chars(text.data(), end, value);
#else
  const auto [stop, error] = std::from_chars(text.data(), end, value);
#endif
  if (error != std::errc() || stop != end || std::isinf(value)) {
    return std::nullopt;
  }
  if (value == 0.0 && text.find_first_of("123456789") != std::string::npos) {
    return std::nullopt;
  }
  return value;
}

// Skips the white space before a number; false at the end of input.
bool skip_white_space(std::streambuf& source) {
  for (Traits::int_type c = source.sgetc();; c = source.snextc()) {
    if (Traits::eq_int_type(c, Traits::eof())) {
      return false;
    }
    if (!is_white_space(c)) {
      return true;
    }
  }
}

}  // namespace

NumberRead read_number(std::istream& in) {
  const bool already_failed = in.fail();
  // Flushes the tie; fails at once on a failed stream. The sentry would skip
  // the white space of the stream's locale, which may be other than ours.
  const std::istream::sentry sentry(in, /*noskipws=*/true);
  NumberRead read;
  if (!sentry) {
    read.failure =
        already_failed ? ReadFailure::kAlreadyFailed : ReadFailure::kEndOfInput;
    return read;
  }
  if (!skip_white_space(*in.rdbuf())) {
    in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
    read.failure = ReadFailure::kEndOfInput;
    return read;
  }
  NumberScanner scanner(*in.rdbuf());
  const bool complete = scanner.scan();
  std::ios_base::iostate state = std::ios_base::goodbit;
  if (scanner.reached_end()) {
    state |= std::ios_base::eofbit;
  }
  // Unlike the standard extraction, a failed read never stores a value.
  read.value = complete ? convert(scanner.text()) : std::nullopt;
  if (!read.value) {
    state |= std::ios_base::failbit;
    read.failure =
        complete ? ReadFailure::kOutOfRange : ReadFailure::kNotANumber;
    read.taken = scanner.taken();
    read.taken_count = scanner.taken_count();
  }
  in.setstate(state);
  return read;
}
