#include "driver/number_reader.h"

#include <charconv>
#include <streambuf>
#include <string>
#include <system_error>

namespace {

using Traits = std::istream::traits_type;

// Takes the characters of one number from a stream buffer, one at a time, and
// keeps the text that the conversion needs.
class NumberScanner {
 public:
  explicit NumberScanner(std::streambuf& source) : source_(source) {}

  // Scans the longest text that can begin a number; true if it is a whole one.
  bool scan() {
    if (peek() == '-') {
      take();
    } else if (peek() == '+') {
      source_.sbumpc();  // the conversion takes no plus sign
    }
    const std::size_t digits = take_digits();
    std::size_t fraction_digits = 0;
    if (peek() == '.') {
      take();
      fraction_digits = take_digits();
    }
    if (digits + fraction_digits == 0) {
      return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      take();
      if (peek() == '+' || peek() == '-') {
        take();
      }
      if (take_digits() == 0) {
        return false;
      }
    }
    return true;
  }

  const std::string& text() const { return text_; }
  bool reached_end() const { return reached_end_; }

 private:
  int peek() {
    const Traits::int_type c = source_.sgetc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      reached_end_ = true;
      return -1;
    }
    return Traits::to_char_type(c);
  }

  void take() {
    text_.push_back(Traits::to_char_type(source_.sbumpc()));
  }

  std::size_t take_digits() {
    std::size_t count = 0;
    for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
      take();
      ++count;
    }
    return count;
  }

  std::streambuf& source_;
  std::string text_;
  bool reached_end_ = false;
};

// The correctly rounded value of scanned number text, or nothing when it
// rounds to an infinity or, not being zero, to zero. from_chars reports both
// as out of range, and accepts subnormal values.
std::optional<double> convert(const std::string& text) {
  double value = 0.0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<double> read_number(std::istream& in) {
  // Flushes the tie and skips white space; fails at once on a failed stream.
  const std::istream::sentry sentry(in);
  if (!sentry) {
    return std::nullopt;
  }
  NumberScanner scanner(*in.rdbuf());
  const bool complete = scanner.scan();
  std::ios_base::iostate state = std::ios_base::goodbit;
  if (scanner.reached_end()) {
    state |= std::ios_base::eofbit;
  }
  // Unlike the standard extraction, a failed read never stores a value.
  const std::optional<double> value =
      complete ? convert(scanner.text()) : std::nullopt;
  if (!value) {
    state |= std::ios_base::failbit;
  }
  in.setstate(state);
  return value;
}
