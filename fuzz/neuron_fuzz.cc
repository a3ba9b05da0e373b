// Arbitrary bytes as the console input of the program, checked two ways
// against the harness's own reading of them:
//  1. the number reader, token after token, against a grammar scan written
//     here and the C library's strtod;
//  2. the whole run on string streams: transcript, table and exit status.
// Any disagreement prints what went wrong and aborts, which the fuzzer
// reports as a finding and the corpus replay as a failed test.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "driver/number_reader.h"
#include "driver/program.h"
#include "fuzz/table_paths_check.h"
#include "tests/dialogue_text.h"

namespace {

// The harness alone bounds the table it lets the program write, so that one
// input stays quick; the program itself keeps no such bound.
constexpr std::size_t kMaxSweepValues = 64;

// Reads past the six the run takes, to reach deeper into the input.
constexpr int kMaxReaderChecks = 32;

[[noreturn]] void fail(const char* check, const std::string& detail) {
  std::fprintf(stderr, "neuron_fuzz: %s\n%s\n", check, detail.c_str());
  std::abort();
}

std::string show(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
  return text;
}

// Hands out its text one character at a time, so that the reader never sees
// more than one buffered character, and counts what has been taken.
class TrickleBuffer : public std::streambuf {
 public:
  explicit TrickleBuffer(std::string_view text) : text_(text) {}

  std::size_t consumed() const {
    return next_ - static_cast<std::size_t>(egptr() - gptr());
  }

 protected:
  int_type underflow() override {
    if (next_ == text_.size()) {
      return traits_type::eof();
    }
    current_ = text_[next_++];
    setg(&current_, &current_, &current_ + 1);
    return traits_type::to_int_type(current_);
  }

 private:
  std::string_view text_;
  std::size_t next_ = 0;
  char current_ = 0;
};

// The harness's own decision on one read starting at `position`.
struct ExpectedRead {
  std::optional<double> value;  // nothing when the read must fail
  std::size_t end = 0;          // where a successful read stops
  bool at_end = false;          // whether the input ends there
};

bool is_space(char c) {
  return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t i) {
  while (i < text.size() && is_digit(text[i])) {
    ++i;
  }
  return i;
}

// [+-]? (digits with at most one point, at least one digit) ([eE][+-]?digits)?
// An exponent letter after the mantissa must bring its digits, or the token
// is no number at all. Returns the token's end, or nothing.
std::optional<std::size_t> match_number(std::string_view text,
                                        std::size_t start) {
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  const std::size_t integer_end = skip_digits(text, i);
  std::size_t mantissa_end = integer_end;
  if (mantissa_end < text.size() && text[mantissa_end] == '.') {
    mantissa_end = skip_digits(text, mantissa_end + 1);
  }
  const std::size_t digit_count =
      mantissa_end - i - (mantissa_end > integer_end ? 1 : 0);
  if (digit_count == 0) {
    return std::nullopt;
  }
  if (mantissa_end == text.size() ||
      (text[mantissa_end] != 'e' && text[mantissa_end] != 'E')) {
    return mantissa_end;
  }
  std::size_t exponent = mantissa_end + 1;
  if (exponent < text.size() &&
      (text[exponent] == '+' || text[exponent] == '-')) {
    ++exponent;
  }
  const std::size_t exponent_end = skip_digits(text, exponent);
  if (exponent_end == exponent) {
    return std::nullopt;
  }
  return exponent_end;
}

ExpectedRead expect_read(std::string_view text, std::size_t position) {
  while (position < text.size() && is_space(text[position])) {
    ++position;
  }
  const std::optional<std::size_t> end = match_number(text, position);
  if (!end) {
    return {};
  }
  const std::string token(text.substr(position, *end - position));
  const double value = std::strtod(token.c_str(), nullptr);
  const std::string_view mantissa =
      std::string_view(token).substr(0, token.find_first_of("eE"));
  const bool non_zero_token =
      mantissa.find_first_of("123456789") != std::string_view::npos;
  if (std::isinf(value) || (value == 0.0 && non_zero_token)) {
    return {};
  }
  return {value, *end, *end == text.size()};
}

// Equal to the bit, so that -0.0 differs from 0.0.
bool same_bits(double a, double b) {
  std::uint64_t a_bits = 0;
  std::uint64_t b_bits = 0;
  std::memcpy(&a_bits, &a, sizeof a);
  std::memcpy(&b_bits, &b, sizeof b);
  return a_bits == b_bits;
}

// The reader, token after token until one fails, against the harness's scan.
void check_reader(std::string_view input) {
  TrickleBuffer buffer(input);
  std::istream in(&buffer);
  std::size_t position = 0;
  for (int read = 0; read < kMaxReaderChecks; ++read) {
    const ExpectedRead expected = expect_read(input, position);
    const std::optional<double> value = read_number(in).value;
    const std::string where =
        "read " + std::to_string(read) + " at byte " + std::to_string(position);
    if (!expected.value) {
      if (value) {
        fail("the reader accepted what is no number",
             where + ": " + show(*value));
      }
      if (!in.fail()) {
        fail("a failed read left the stream good", where);
      }
      if (read_number(in).value) {
        fail("a read after a failure succeeded", where);
      }
      return;
    }
    if (!value) {
      fail("the reader refused a number",
           where + ", expected " + show(*expected.value));
    }
    if (!same_bits(*value, *expected.value)) {
      fail("the reader's value differs from strtod's",
           where + ": " + show(*value) + ", expected " + show(*expected.value));
    }
    if (buffer.consumed() != expected.end) {
      fail("the reader took more or less than the number",
           where + ": stopped at " + std::to_string(buffer.consumed()) +
               ", expected " + std::to_string(expected.end));
    }
    if (in.fail() || in.eof() != expected.at_end) {
      fail("the stream state after a number is wrong", where);
    }
    position = expected.end;
  }
}

// The run's numbers as the harness reads them: a failed read keeps what the
// item held, and every read after a failure fails too.
struct Answers {
  double minimum = 0.0;
  double maximum = 0.0;
  double increment = 0.0;
  double weight0 = 1.0;
  double weight1 = 1.0;
  double bias = 0.0;
  bool all_read = true;
  bool text_after_bias = false;  // more than white space on the bias's line
};

Answers expect_answers(std::string_view input) {
  Answers answers;
  double* const targets[] = {&answers.minimum,   &answers.maximum,
                             &answers.increment, &answers.weight0,
                             &answers.weight1,   &answers.bias};
  std::size_t position = 0;
  for (double* target : targets) {
    const ExpectedRead read = expect_read(input, position);
    if (!read.value) {
      answers.all_read = false;
      break;
    }
    *target = *read.value;
    position = read.end;
  }
  if (answers.all_read) {
    while (position < input.size() && input[position] != '\n' &&
           is_space(input[position])) {
      ++position;
    }
    answers.text_after_bias =
        position < input.size() && input[position] != '\n';
  }
  return answers;
}

// The sweep values by repeated addition. Nothing when there are too many
// for the harness; `stalled` when a value below the maximum would not grow.
std::optional<std::vector<double>> sweep_values(const Answers& a,
                                                bool& stalled) {
  std::vector<double> values;
  stalled = false;
  for (double value = a.minimum; value < a.maximum;) {
    if (values.size() == kMaxSweepValues) {
      return std::nullopt;
    }
    values.push_back(value);
    const double next = value + a.increment;
    if (!(next > value)) {
      stalled = true;
      break;
    }
    value = next;
  }
  return values;
}

// The cell a two-input threshold neuron gives: bias first, then each product
// rounded and added in input order.
std::string_view expected_cell(const Answers& a, double row, double column) {
  double sum = a.bias;
  sum = a.weight0 * row + sum;
  sum = a.weight1 * column + sum;
  if (sum > 0.0) {
    return " 1";
  }
  return sum == 0.0 ? " 0" : "-1";
}

// The square table over `values`: a row per value of input 0, each "  ",
// a cell of " 1", " 0" or "-1" per value of input 1, and a line feed; every
// cell the neuron's sign at that point.
void check_table(std::string_view table, const Answers& answers,
                 const std::vector<double>& values) {
  const std::size_t n = values.size();
  const std::size_t row_length = 2 + 2 * n + 1;
  if (table.size() != n * row_length) {
    fail("the table is not square", std::to_string(table.size()) +
                                        " bytes for " + std::to_string(n) +
                                        " values");
  }
  for (std::size_t row = 0; row < n; ++row) {
    const std::string_view line = table.substr(row * row_length, row_length);
    if (line.substr(0, 2) != "  " || line.back() != '\n') {
      fail("a row lacks its lead or its line feed", std::to_string(row));
    }
    for (std::size_t column = 0; column < n; ++column) {
      const std::string_view cell = line.substr(2 + 2 * column, 2);
      if (cell != " 1" && cell != " 0" && cell != "-1") {
        fail("a cell is not one of the three", std::string(cell));
      }
      if (cell != expected_cell(answers, values[row], values[column])) {
        fail("a cell differs from the neuron's sign",
             "row " + std::to_string(row) + ", column " +
                 std::to_string(column));
      }
    }
  }
}

void check_run(std::string_view input) {
  const Answers answers = expect_answers(input);
  bool stalled = false;
  const std::optional<std::vector<double>> values =
      sweep_values(answers, stalled);
  if (!values) {
    return;
  }
  std::istringstream in{std::string(input)};
  std::ostringstream out;
  std::ostringstream err;
  in.tie(&out);
  const int status = run_program(in, out, err);
  const std::string transcript = out.str();

  if (transcript.compare(0, kDialogue.size(), kDialogue) != 0) {
    fail("the banner and prompts are not all there, in order", transcript);
  }
  // One line when a read failed or text follows the bias, none otherwise.
  const std::string error = err.str();
  const bool explained = !answers.all_read || answers.text_after_bias;
  const bool one_line = error.rfind("neuron-sim: ", 0) == 0 &&
                        error.find('\n') == error.size() - 1;
  if (explained ? !one_line : !error.empty()) {
    fail("the error stream does not hold exactly the lines expected", error);
  }
  const int expected_status =
      answers.all_read && !answers.text_after_bias && !stalled ? 0 : 1;
  if (status != expected_status) {
    fail("wrong exit status", std::to_string(status));
  }
  const std::string_view rest =
      std::string_view(transcript).substr(kDialogue.size());
  if (stalled) {
    if (rest != kStalled) {
      fail("a stalled sweep was not reported alone", std::string(rest));
    }
    return;
  }
  check_table(rest, answers, *values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_reader(input);
  check_run(input);
  check_table_paths(input);
  return 0;
}
