#include "driver/simulation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "driver/descriptor_streams.h"
#include "driver/messages.h"
#include "driver/number_reader.h"
#include "driver/number_text.h"
#include "driver/quoted_text.h"
#include "driver/sweep.h"
#include "driver/table.h"
#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;
// The answers' names as the prompts show them.
constexpr const char* kWeightNames[kInputCount] = {"weight(0)", "weight(1)"};

// What the run writes before its table: the banner, then a prompt before
// each read.
constexpr std::string_view kBanner =
    "  Simulation of a Basic Neuron  \n"
    " ============================== \n\n"
    "  There are two inputs\n";
constexpr std::string_view kRangePrompt =
    "  please enter minimum, maximun, increment input values: ";
constexpr std::string_view kWeightPrompts[kInputCount] = {"  weight(0): ",
                                                          "  weight(1): "};
constexpr std::string_view kBiasPrompt = "  please enter bias: ";

using Traits = std::istream::traits_type;

// The token that begins with `start` (the first characters a read took, of
// `start_count` in all) and goes on in `source` up to white space, quoted and
// shortened to kQuotedLimit characters. It takes only characters already
// there, so it never waits for input. A comma at its start gets a hint, as
// the range prompt invites commas.
std::string quoted_token(std::string start, std::size_t start_count,
                         std::streambuf& source) {
  bool shortened = start_count > start.size();
  while (!shortened && source.in_avail() > 0) {
    const Traits::int_type c = source.sgetc();
    if (Traits::eq_int_type(c, Traits::eof()) || is_white_space(c)) {
      break;
    }
    if (start.size() == kQuotedLimit) {
      shortened = true;
    } else {
      start += Traits::to_char_type(source.sbumpc());
    }
  }
  std::string text = quoted(start, shortened);
  if (!start.empty() && start.front() == ',') {
    text +=
        "; numbers are separated by white space and written with a decimal "
        "point (1.5)";
  }
  return text;
}

// The line that explains a failed read of the answer `name`; `read_error` is
// the system's error of the read that failed, or 0.
std::string failure_line(const char* name, const NumberRead& read,
                         int read_error, std::streambuf& source) {
  std::string line = std::string(kMessagePrefix) + name;
  if (read_error != 0) {
    return line + ": cannot read standard input: " + std::strerror(read_error) +
           '\n';
  }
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

// The run's reads from `in` and what they tell on `err`.
class Dialogue {
 public:
  Dialogue(std::istream& in, const std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err) {}

  // Flushes the pending prompt, as the tie does, and reads one number into
  // `target`; a failed read leaves `target` as it was. Reads nothing once
  // the output has failed: nothing the run does can be seen. The first
  // failure is explained at once; the reads after it fail without a word.
  void read_into(double& target, const char* name) {
    if (in_.good() && in_.tie() != nullptr) {
      in_.tie()->flush();
    }
    if (output_failed()) {
      return;
    }
    const NumberRead read = read_number(in_);
    const int read_error = recorded_error(in_);
    if (read.value && read_error == 0) {
      target = *read.value;
      return;
    }
    if (read.value) {
      // The number ended where a read failed: it may have gone on.
      in_.setstate(std::ios_base::failbit);
    }
    if (read.failure != ReadFailure::kAlreadyFailed) {
      tell(failure_line(name, read, read_error, *in_.rdbuf()));
    }
    all_read_ = false;
  }

  bool output_failed() const { return !out_; }
  bool all_read() const { return all_read_; }

  // After the last answer `name`: whether the rest of its line goes on with
  // more than white space, said if so; its line feed is taken. Looks at
  // nothing past the line feed or the first other character, and never past
  // the end of input, where a terminal would wait for more. A read that
  // fails there is told as any failed read.
  bool line_goes_on(const char* name) {
    if (!in_ || in_.eof()) {
      return false;
    }
    std::streambuf& source = *in_.rdbuf();
    for (;;) {
      const Traits::int_type c = source.sgetc();
      if (Traits::eq_int_type(c, Traits::eof())) {
        const int read_error = recorded_error(in_);
        if (read_error != 0) {
          tell(failure_line(name, NumberRead{}, read_error, source));
          all_read_ = false;
        }
        return false;
      }
      if (!is_white_space(c)) {
        break;
      }
      source.sbumpc();
      if (c == '\n') {
        return false;  // a file's offset is left just after it
      }
    }
    tell(std::string(kMessagePrefix) + name +
         ": text after the number: " + quoted_token("", 0, source) + '\n');
    return true;
  }

  // Says where the sweep of `increment` stops growing.
  void tell_stall(double increment, double stop) {
    tell(std::string(kMessagePrefix) + "increment " + shortest_text(increment) +
         " does not advance the sweep: its values stop growing at " +
         shortest_text(stop) + '\n');
  }

 private:
  void tell(const std::string& line) {
    err_ << line;
    err_.flush();
  }

  std::istream& in_;
  const std::ostream& out_;
  std::ostream& err_;
  bool all_read_ = true;
};

}  // namespace

std::size_t dialogue_size() {
  std::size_t size = kBanner.size() + kRangePrompt.size() + kBiasPrompt.size();
  for (const std::string_view prompt : kWeightPrompts) {
    size += prompt.size();
  }
  return size;
}

RunOutcome run_simulation(std::istream& in, std::ostream& out,
                          std::ostream& err) {
  Dialogue dialogue(in, out, err);
  out << kBanner << kRangePrompt;
  // A failed read leaves a value at 0.0, never indeterminate.
  SweepRange range;
  dialogue.read_into(range.minimum, "minimum");
  dialogue.read_into(range.maximum, "maximum");
  dialogue.read_into(range.increment, "increment");
  if (dialogue.output_failed()) {
    return RunOutcome::kOutputFailed;
  }

  Neuron neuron(kInputCount);
  for (std::int32_t i = 0; i < kInputCount; ++i) {
    out << kWeightPrompts[i];
    dialogue.read_into(neuron.weight(i), kWeightNames[i]);
  }
  out << kBiasPrompt;
  dialogue.read_into(neuron.bias(), "bias");
  if (dialogue.output_failed()) {
    return RunOutcome::kOutputFailed;
  }

  const std::optional<double> stop = decide_sweep(range).stop;
  if (stop) {
    out << "  increment does not advance the sweep\n";
  } else {
    write_table(neuron, range, out);
  }
  out.flush();
  if (dialogue.output_failed()) {
    return RunOutcome::kOutputFailed;
  }
  if (stop && dialogue.all_read()) {
    dialogue.tell_stall(range.increment, *stop);
  }
  // Checked once the table is out, so that the line stays in view below it
  // and a table never waits on the rest of this line.
  const bool bias_line_goes_on = dialogue.line_goes_on("bias");
  if (stop) {
    return RunOutcome::kSweepStalled;
  }
  if (bias_line_goes_on) {
    return RunOutcome::kTextAfterBias;
  }
  return dialogue.all_read() ? RunOutcome::kCompleted : RunOutcome::kReadFailed;
}
