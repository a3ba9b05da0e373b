#include "driver/simulation.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

#include "driver/number_reader.h"
#include "driver/quoted_text.h"
#include "driver/sweep.h"
#include "driver/table.h"
#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;
// The answers' names as the prompts show them.
constexpr const char* kWeightNames[kInputCount] = {"weight(0)", "weight(1)"};

using Traits = std::istream::traits_type;

// The white space that separates numbers.
bool is_white_space(Traits::int_type c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The token that begins with `start` (the first characters a read took, of
// `start_count` in all) and goes on in `source` up to white space, quoted and
// shortened to NumberRead::kTakenKept characters. It takes only characters
// already there, so it never waits for input.
std::string quoted_token(std::string start, std::size_t start_count,
                         std::streambuf& source) {
  bool shortened = start_count > start.size();
  while (!shortened && source.in_avail() > 0) {
    const Traits::int_type c = source.sgetc();
    if (Traits::eq_int_type(c, Traits::eof()) || is_white_space(c)) {
      break;
    }
    if (start.size() == NumberRead::kTakenKept) {
      shortened = true;
    } else {
      start += Traits::to_char_type(source.sbumpc());
    }
  }
  return quoted(start, shortened);
}

// The line that explains a failed read of the answer `name`.
std::string failure_line(const char* name, const NumberRead& read,
                         std::streambuf& source) {
  std::string line = std::string("neuron-sim: ") + name;
  switch (read.failure) {
    case ReadFailure::kNotANumber:
      line += ": not a number: " +
              quoted_token(read.taken, read.taken_count, source);
      break;
    case ReadFailure::kOutOfRange:
      line += ": out of range: " +
              quoted(read.taken, read.taken_count > read.taken.size());
      break;
    case ReadFailure::kEndOfInput:
      line += ": end of input";
      break;
    case ReadFailure::kNone:
    case ReadFailure::kAlreadyFailed:
      break;
  }
  return line + '\n';
}

// The run's reads from `in` and what they tell on `err`; notes the cause of
// the first failure to write `out`.
class Dialogue {
 public:
  Dialogue(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err) {
    errno = 0;  // so that no earlier error is taken for a failed write's
  }

  // Reads one number into `target`; a failed read leaves `target` as it was.
  // The first failure is explained at once, before the next prompt is
  // flushed; the reads after it fail without a word.
  void read_into(double& target, const char* name) {
    const NumberRead read = read_number(in_);
    note_output();  // the read flushed the prompt
    if (read.value) {
      target = *read.value;
      return;
    }
    if (read.failure != ReadFailure::kAlreadyFailed) {
      tell(failure_line(name, read, *in_.rdbuf()));
    }
    all_read_ = false;
  }

  bool all_read() const { return all_read_; }

  // After the last answer `name`: whether the rest of its line is white
  // space; if not, says so with the text. Looks at nothing past the line
  // feed or the first other character, and never past the end of input,
  // where a terminal would wait for more.
  bool rest_of_line_is_blank(const char* name) {
    if (!in_ || in_.eof()) {
      return true;
    }
    std::streambuf& source = *in_.rdbuf();
    for (;;) {
      const Traits::int_type c = source.sgetc();
      if (Traits::eq_int_type(c, Traits::eof()) || c == '\n') {
        return true;
      }
      if (!is_white_space(c)) {
        break;
      }
      source.sbumpc();
    }
    tell(std::string("neuron-sim: ") + name +
         ": text after the number: " + quoted_token("", 0, source) + '\n');
    return false;
  }

  // Remembers errno the first time `out` is seen failed.
  void note_output() {
    if (!out_ && !output_failed_) {
      output_failed_ = true;
      output_error_ = errno;
    }
  }

  int output_error() const { return output_error_; }

 private:
  void tell(const std::string& line) {
    err_ << line;
    err_.flush();
  }

  std::istream& in_;
  const std::ostream& out_;
  std::ostream& err_;
  bool all_read_ = true;
  bool output_failed_ = false;
  int output_error_ = 0;
};

}  // namespace

RunResult run_simulation(std::istream& in, std::ostream& out,
                         std::ostream& err) {
  Dialogue dialogue(in, out, err);
  out << "  Simulation of a Basic Neuron  \n"
      << " ============================== \n\n"
      << "  There are two inputs\n"
      << "  please enter minimum, maximun, increment input values: ";
  // A failed read leaves a value at 0.0, never indeterminate.
  SweepRange range;
  dialogue.read_into(range.minimum, "minimum");
  dialogue.read_into(range.maximum, "maximum");
  dialogue.read_into(range.increment, "increment");

  Neuron neuron(kInputCount);
  for (std::int32_t i = 0; i < kInputCount; ++i) {
    out << "  weight(" << i << "): ";
    dialogue.read_into(neuron.weight(i), kWeightNames[i]);
  }
  out << "  please enter bias: ";
  dialogue.read_into(neuron.bias(), "bias");

  RunResult result;
  result.outcome =
      dialogue.all_read() ? RunOutcome::kCompleted : RunOutcome::kReadFailed;
  const bool advances = sweep_advances(range);
  if (advances) {
    write_table(neuron, range, out);
  } else {
    out << "  increment does not advance the sweep\n";
  }
  out.flush();
  dialogue.note_output();
  // Checked once the table is out, so that the line stays in view below it
  // and a table never waits on the rest of this line.
  if (!dialogue.rest_of_line_is_blank("bias")) {
    result.outcome = RunOutcome::kTextAfterBias;
  }
  if (!advances) {
    result.outcome = RunOutcome::kSweepStalled;
  }
  if (!out) {
    result = {RunOutcome::kOutputFailed, dialogue.output_error()};
  }
  return result;
}
