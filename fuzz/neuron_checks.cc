// Arbitrary bytes as the console input of the program, checked against the
// harness's own reading of them, written apart from the program's code:
//  1. the number reader, token after token, against the number grammar as a
//     regular expression and the C library's strtod;
//  2. the sweep decision against a walk over each value, when it is short;
//  3. the whole run on string streams, when its table is small: transcript,
//     error lines, exit status, and every cell against a sum computed in a
//     wider type and rounded to double after each operation;
//  4. the plain neuron's table against the per-cell path (table_paths_check).
// Any disagreement prints what went wrong and aborts, which the fuzzer
// (neuron_fuzz.cc) reports as a finding and the corpus replay as a failed
// test.
//
// Shared with the program, and why: the decimal conversion itself comes from
// the C library's strtod, as correct rounding needs big-number arithmetic
// that is not worth writing twice (the program converts with its own
// converter, so the two still differ); the expected texts and the test
// helpers come from testutil/, which the program does not use; the walk over
// each value uses the machine's double addition, which is what it checks.

#include "fuzz/neuron_checks.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/number_reader.h"
#include "driver/program.h"
#include "driver/sweep.h"
#include "fuzz/table_paths_check.h"
#include "testutil/fakes/bounded_output.h"
#include "testutil/fakes/trickle_input.h"
#include "testutil/reference/answers.h"
#include "testutil/reference/dialogue_text.h"
#include "testutil/reference/sweep_walk.h"
#include "testutil/runner/failure_text.h"

namespace {

// The harness alone bounds the table it lets the program write, so that one
// input stays quick; the program itself keeps no such bound.
constexpr std::size_t kMaxSweepValues = 64;

// The longest sweep whose decision is checked by walking it.
constexpr std::size_t kMaxWalkedValues = std::size_t{1} << 16;

// The steps the sweep decision may take, as its header promises a few
// thousand at most: past them it walks value by value.
constexpr std::size_t kMaxDecisionSteps = 4096;

// Far more than any table of kMaxSweepValues values: a run that writes more
// would write without end.
constexpr std::size_t kOutputBound = std::size_t{1} << 20;

// Reads past the six the run takes, to reach deeper into the input.
constexpr int kMaxReaderChecks = 32;

// The longest number whose value the C library's strtod is trusted with.
// MinGW's misreads numbers of some 20000 digits and more (1 followed by
// 20000 zeros and e-20000 gives 10); elsewhere it is exact at any length.
#ifdef __MINGW32__
constexpr std::size_t kLongestNumberForStrtod = 10000;
#else
constexpr std::size_t kLongestNumberForStrtod = static_cast<std::size_t>(-1);
#endif

[[noreturn]] void fail(const char* check, const std::string& detail) {
  std::fprintf(stderr, "neuron_fuzz: %s\n%s\n", check, detail.c_str());
  std::abort();
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The harness's own decision on one read starting at `position`.
struct ExpectedRead {
  std::optional<double> value;  // nothing when the read must fail
  ReadFailure failure = ReadFailure::kNone;
  std::size_t end = 0;  // where a successful read stops
  bool at_end = false;  // whether the input ends there
  bool known = true;    // false when strtod cannot be trusted with it
};

// The number grammar as a regular expression over the text's symbols: each
// run of digits is one symbol `d`, so that the expression only ever sees a
// few symbols however long the digit runs are.
class NumberGrammar {
 public:
  ExpectedRead expect(std::string_view text, std::size_t position) const {
    while (position < text.size() && is_space(text[position])) {
      ++position;
    }
    if (position == text.size()) {
      return {std::nullopt, ReadFailure::kEndOfInput};
    }
    std::vector<std::size_t> ends;  // where each symbol ends in `text`
    const std::string symbols = symbols_from(text, position, ends);
    std::smatch match;
    if (!std::regex_search(symbols, match, number_,
                           std::regex_constants::match_continuous)) {
      return {std::nullopt, ReadFailure::kNotANumber};
    }
    // An exponent letter after the mantissa must bring its digits: the read
    // takes the letter and fails.
    const auto length = static_cast<std::size_t>(match.length(0));
    if (!match[2].matched && length < symbols.size() &&
        (symbols[length] == 'e' || symbols[length] == 'E')) {
      return {std::nullopt, ReadFailure::kNotANumber};
    }
    const std::size_t end = ends[length - 1];
    return value_of(text.substr(position, end - position), end,
                    end == text.size());
  }

 private:
  // A number has seven symbols at most; one more shows what follows it.
  static constexpr std::size_t kSymbolsSeen = 8;

  static std::string symbols_from(std::string_view text, std::size_t i,
                                  std::vector<std::size_t>& ends) {
    std::string symbols;
    while (i < text.size() && symbols.size() < kSymbolsSeen) {
      const char c = text[i];
      if (is_digit(c)) {
        while (i < text.size() && is_digit(text[i])) {
          ++i;
        }
        symbols += 'd';
      } else if (c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E') {
        ++i;
        symbols += c;
      } else {
        break;
      }
      ends.push_back(i);
    }
    return symbols;
  }

  // A number beyond the range of a double overflows to an infinity, or is
  // not zero and still comes out as zero.
  static ExpectedRead value_of(std::string_view token, std::size_t end,
                               bool at_end) {
    if (token.size() > kLongestNumberForStrtod) {
      return {std::nullopt, ReadFailure::kNone, end, at_end, false};
    }
    const std::string text(token);
    const double value = std::strtod(text.c_str(), nullptr);
    const std::string_view mantissa =
        token.substr(0, token.find_first_of("eE"));
    const bool non_zero =
        mantissa.find_first_of("123456789") != std::string_view::npos;
    if (std::isinf(value) || (value == 0.0 && non_zero)) {
      return {std::nullopt, ReadFailure::kOutOfRange};
    }
    return {value, ReadFailure::kNone, end, at_end};
  }

  // Group 1 the mantissa, group 2 the exponent.
  const std::regex number_{"([+-]?(?:d(?:\\.d?)?|\\.d))([eE][+-]?d)?"};
};

// Equal to the bit, so that -0.0 differs from 0.0.
bool same_bits(double a, double b) {
  std::uint64_t a_bits = 0;
  std::uint64_t b_bits = 0;
  std::memcpy(&a_bits, &a, sizeof a);
  std::memcpy(&b_bits, &b, sizeof b);
  return a_bits == b_bits;
}

// The reader, token after token until one fails, against the grammar.
void check_reader(std::string_view input, const NumberGrammar& grammar) {
  TrickleInput buffer{std::string(input)};
  std::istream in(&buffer);
  std::size_t position = 0;
  for (int read = 0; read < kMaxReaderChecks; ++read) {
    const ExpectedRead expected = grammar.expect(input, position);
    if (!expected.known) {
      return;
    }
    const NumberRead got = read_number(in);
    const std::string where =
        "read " + std::to_string(read) + " at byte " + std::to_string(position);
    if (!expected.value) {
      if (got.value) {
        fail("the reader accepted what is no number",
             where + ": " + shown(*got.value));
      }
      if (got.failure != expected.failure) {
        fail("the reader gave another cause for its failure", where);
      }
      if (!in.fail()) {
        fail("a failed read left the stream good", where);
      }
      if (read_number(in).failure != ReadFailure::kAlreadyFailed) {
        fail("a read after a failure did not fail at once", where);
      }
      return;
    }
    if (!got.value) {
      fail("the reader refused a number",
           where + ", expected " + shown(*expected.value));
    }
    if (!same_bits(*got.value, *expected.value)) {
      fail("the reader's value differs from strtod's",
           where + ": " + shown(*got.value) + ", expected " +
               shown(*expected.value));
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

// The run's answers as the harness reads them: a failed read keeps what the
// item held, and every read after a failure fails too.
struct ExpectedAnswers {
  Answers answers;
  bool all_read = true;
  bool text_after_bias = false;  // more than white space on the bias's line
  bool known = true;             // false when a number could not be checked
};

ExpectedAnswers expect_answers(std::string_view input,
                               const NumberGrammar& grammar) {
  ExpectedAnswers expected;
  std::size_t position = 0;
  for (double* target : in_asked_order(expected.answers)) {
    const ExpectedRead read = grammar.expect(input, position);
    if (!read.known) {
      expected.known = false;
      return expected;
    }
    if (!read.value) {
      expected.all_read = false;
      break;
    }
    *target = *read.value;
    position = read.end;
  }
  if (expected.all_read) {
    while (position < input.size() && input[position] != '\n' &&
           is_space(input[position])) {
      ++position;
    }
    expected.text_after_bias =
        position < input.size() && input[position] != '\n';
  }
  return expected;
}

bool check_sweep_decision(const SweepRange& range) {
  const SweepWalk walk = count_sweep(range, kMaxWalkedValues);
  if (!walk.finished) {
    return false;
  }
  const std::string where = shown(range.minimum) + " " + shown(range.maximum) +
                            " " + shown(range.increment);
  const SweepDecision decision = decide_sweep(range, kMaxDecisionSteps);
  if (!decision.decided) {
    fail("the sweep decision walks value by value", where);
  }
  if (decision.stop.has_value() != walk.stalled) {
    fail("the sweep decision differs from the walk over each value", where);
  }
  if (walk.stalled && shown(*decision.stop) != shown(walk.stop)) {
    fail("the sweep decision stops elsewhere than the walk over each value",
         where);
  }
  return true;
}

// A binary floating-point type of at least 2 * 53 + 2 significant bits: a
// sum or product of two doubles computed in it and then rounded to double
// is the correctly rounded double result, with no fused step possible.
#if LDBL_MANT_DIG >= 108
using Wide = long double;
#elif defined(__SIZEOF_FLOAT128__)
using Wide = __float128;
#else
// No such type here: the cells are then computed in the neuron's own
// double arithmetic, which still tests everything but the rounding.
using Wide = double;
#endif

double rounded_product(double a, double b) {
  return static_cast<double>(static_cast<Wide>(a) * static_cast<Wide>(b));
}
double rounded_sum(double a, double b) {
  return static_cast<double>(static_cast<Wide>(a) + static_cast<Wide>(b));
}

// The cell a two-input threshold neuron gives: bias first, then each product
// rounded and added in input order; not a number gives -1.
std::string_view expected_cell(const Answers& a, double row, double column) {
  double sum = a.bias;
  sum = rounded_sum(rounded_product(a.weight0, row), sum);
  sum = rounded_sum(rounded_product(a.weight1, column), sum);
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

bool check_run(std::string_view input, const ExpectedAnswers& expected) {
  const SweepWalk walk = walk_sweep(expected.answers.range, kMaxSweepValues);
  if (!walk.finished) {
    return false;
  }
  std::istringstream in{std::string(input)};
  BoundedOutput out(kOutputBound);
  std::ostringstream err;
  in.tie(&out.stream());
  int status = 0;
  try {
    status = run_program(in, out.stream(), err);
  } catch (const std::ios_base::failure&) {
    fail("the run wrote past any table its answers allow",
         std::to_string(out.received().size()) + " bytes");
  }
  const std::string& transcript = out.received();

  if (transcript.compare(0, kDialogue.size(), kDialogue) != 0) {
    fail("the banner and prompts are not all there, in order", transcript);
  }
  // One line each for a failed read, a stalled sweep after all was read,
  // and text after the bias; none otherwise.
  const std::string error = err.str();
  const std::size_t expected_lines =
      (expected.all_read ? 0 : 1) +
      (expected.all_read && walk.stalled ? 1 : 0) +
      (expected.text_after_bias ? 1 : 0);
  std::size_t lines = 0;
  bool well_formed = error.empty() || error.back() == '\n';
  for (std::size_t start = 0; start < error.size();
       start = error.find('\n', start) + 1) {
    well_formed = well_formed && error.compare(start, 12, "neuron-sim: ") == 0;
    ++lines;
  }
  if (!well_formed || lines != expected_lines) {
    fail("the error stream does not hold exactly the lines expected", error);
  }
  const int expected_status =
      expected.all_read && !expected.text_after_bias && !walk.stalled ? 0 : 1;
  if (status != expected_status) {
    fail("wrong exit status", std::to_string(status));
  }
  const std::string_view rest =
      std::string_view(transcript).substr(kDialogue.size());
  if (walk.stalled) {
    if (rest != kStalled) {
      fail("a stalled sweep was not reported alone", std::string(rest));
    }
    return true;
  }
  check_table(rest, expected.answers, walk.values);
  return true;
}

}  // namespace

InputChecks check_input(std::string_view input) {
  // Built once and never changed: compiling the expression costs several
  // times as much as checking an input.
  static const NumberGrammar grammar;
  check_reader(input, grammar);
  const ExpectedAnswers expected = expect_answers(input, grammar);
  InputChecks checks;
  if (expected.known) {
    checks.sweep_decision = check_sweep_decision(expected.answers.range);
    checks.run = check_run(input, expected);
  }
  check_table_paths(input);
  return checks;
}
