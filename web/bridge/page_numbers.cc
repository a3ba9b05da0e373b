// Every number the page shows, computed by the program's own code: the
// reader decides each field's verdict and the values a run holds, the sweep's
// values come by repeated addition, and the neuron gives each cell's sum and
// output. Called from the page's script through WebAssembly.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/number_reader.h"
#include "driver/number_text.h"
#include "driver/quoted_text.h"
#include "neuron/neuron.h"

namespace {

constexpr std::int32_t kInputCount = 2;
constexpr std::size_t kAnswerCount = 6;
// A failed read stores nothing: the range and the bias keep 0, the weights 1.
constexpr std::array<double, kAnswerCount> kUnreadValues = {0, 0, 0, 1, 1, 0};
// The steps of the sliders and of the arrow keys in a field: exact in binary,
// so a value stepped from a whole number reads as typed.
constexpr double kStepsPerUnit = 4;
constexpr std::string_view kUnicodeMinus = "\xe2\x88\x92";

// A neuron whose output is its weighted sum, computed as Neuron::output()
// computes it: the bias first, then each rounded product in index order.
class SumNeuron : public Neuron {
 public:
  using Neuron::Neuron;
  double activation(double net) const override { return net; }
};

// The output of `neuron` with these weights, bias and inputs.
double evaluate(Neuron& neuron, double weight0, double weight1, double bias,
                double input0, double input1) {
  neuron.weight(0) = weight0;
  neuron.weight(1) = weight1;
  neuron.bias() = bias;
  neuron.input(0) = input0;
  neuron.input(1) = input1;
  return neuron.output();
}

// `text` from `from` up to the next white space.
std::string_view token_at(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && !is_white_space(text[end])) {
    ++end;
  }
  return text.substr(from, end - from);
}

// `text` in double quotes, cut after kQuotedLimit bytes (never inside a
// UTF-8 sequence) with "..." after the quote.
std::string page_quoted(std::string_view text) {
  if (text.size() <= kQuotedLimit) {
    return '"' + std::string(text) + '"';
  }
  std::size_t end = kQuotedLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
    --end;  // a continuation byte: the sequence starts before it
  }
  return '"' + std::string(text.substr(0, end)) + "\"...";
}

// `value` as the program writes numbers (driver/number_text.h), which
// takes finite ones: a sum may overflow, or be inf - inf.
std::string number_text(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  return shortest_text(value);
}

// What the program's reader makes of a field's text alone.
enum class Verdict : int {
  kNumber = 0,      // one number, nothing but white space around it
  kMissing = 1,     // nothing but white space
  kTextAfter = 2,   // a number, then more than white space
  kNotANumber = 3,  // no number where one should begin
  kOutOfRange = 4,  // a number beyond the range of a double
};

struct FieldReading {
  Verdict verdict = Verdict::kMissing;
  double value = 0.0;
  std::size_t problem_at = 0;  // where the text in question begins
};

FieldReading read_field(std::string_view text) {
  std::istringstream in{std::string(text)};
  const NumberRead read = read_number(in);
  FieldReading reading;
  if (read.value) {
    reading.value = *read.value;
    // What the reader left: white space up to the end, or the problem.
    std::size_t at =
        in.eof() ? text.size() : static_cast<std::size_t>(in.tellg());
    while (at < text.size() && is_white_space(text[at])) {
      ++at;
    }
    reading.verdict =
        at == text.size() ? Verdict::kNumber : Verdict::kTextAfter;
    reading.problem_at = at;
    return reading;
  }
  std::size_t at = 0;
  while (at < text.size() && is_white_space(text[at])) {
    ++at;
  }
  reading.problem_at = at;
  switch (read.failure) {
    case ReadFailure::kOutOfRange:
      reading.verdict = Verdict::kOutOfRange;
      break;
    case ReadFailure::kEndOfInput:
      reading.verdict = Verdict::kMissing;
      break;
    default:
      reading.verdict = Verdict::kNotANumber;
      break;
  }
  return reading;
}

// `text` with each `from` replaced by `to`, if that makes it one number
// short enough to suggest; empty otherwise.
std::string mended(std::string_view text, std::string_view from,
                   std::string_view to) {
  if (text.size() > kQuotedLimit) {
    return "";
  }
  std::string result(text);
  for (std::size_t at = result.find(from); at != std::string::npos;
       at = result.find(from, at + to.size())) {
    result.replace(at, from.size(), to);
  }
  return read_field(result).verdict == Verdict::kNumber ? result : "";
}

// Whether `text` begins with a number the reader takes.
bool starts_number(std::string_view text) {
  std::istringstream in{std::string(text)};
  return read_number(in).value.has_value();
}

// The hint for two slips the reader cannot take: a decimal comma and a
// Unicode minus sign; empty for others.
std::string hint_for(std::string_view text, std::string_view problem) {
  if (problem.front() == ',') {
    const std::string point = mended(text, ",", ".");
    return "; numbers are written with a decimal point" +
           (point.empty() ? std::string() : ": " + point);
  }
  if (problem.substr(0, kUnicodeMinus.size()) == kUnicodeMinus) {
    const std::string minus = mended(text, kUnicodeMinus, "-");
    return "; type the minus sign as -" +
           (minus.empty() ? std::string() : ": " + minus);
  }
  return "";
}

// The words shown beside a field whose text the reader does not take whole.
std::string verdict_words(std::string_view text, const FieldReading& reading) {
  const std::string_view rest = text.substr(reading.problem_at);
  switch (reading.verdict) {
    case Verdict::kNumber:
      return "";
    case Verdict::kMissing:
      return "no answer: type a number";
    case Verdict::kTextAfter:
      return "text after the number " + number_text(reading.value) + ": " +
             page_quoted(rest) + hint_for(text, rest) +
             (starts_number(rest) ? "; one number a field" : "");
    case Verdict::kNotANumber:
      return "not a number: " +
             page_quoted(token_at(text, reading.problem_at)) +
             hint_for(text, rest);
    case Verdict::kOutOfRange:
      return "out of range: " +
             page_quoted(token_at(text, reading.problem_at)) +
             "; beyond what a double can hold";
  }
  return "";
}

// Copies `text` with its terminating null into `out` of `capacity` bytes,
// cut if it must be; the length of the whole text.
int copy_out(const std::string& text, char* out, int capacity) {
  if (capacity > 0) {
    const std::size_t kept =
        std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
  }
  return static_cast<int>(text.size());
}

struct Point {
  double input0 = 0.0;
  double input1 = 0.0;
};

// Where bias + weight0 x0 + weight1 x1 = 0 meets the edges of the square
// [low, high]^2, corners once.
std::vector<Point> edge_crossings(double weight0, double weight1, double bias,
                                  double low, double high) {
  std::vector<Point> points;
  const auto add = [&](double input0, double input1) {
    const bool inside =
        input0 >= low && input0 <= high && input1 >= low && input1 <= high;
    for (const Point& point : points) {
      if (point.input0 == input0 && point.input1 == input1) {
        return;
      }
    }
    if (inside) {
      points.push_back({input0, input1});
    }
  };
  for (const double edge : {low, high}) {
    if (weight1 != 0) {
      add(edge, -(bias + weight0 * edge) / weight1);
    }
    if (weight0 != 0) {
      add(-(bias + weight1 * edge) / weight0, edge);
    }
  }
  return points;
}

}  // namespace

// The verdict on one field's text into `verdict` (a Verdict), and into
// `words` what to say of it beside the field; the words' length.
extern "C" EMSCRIPTEN_KEEPALIVE int page_field_verdict(const char* text,
                                                       int* verdict,
                                                       char* words,
                                                       int capacity) {
  const std::string_view field(text);
  const FieldReading reading = read_field(field);
  *verdict = static_cast<int>(reading.verdict);
  return copy_out(verdict_words(field, reading), words, capacity);
}

// The six values a run holds after reading `answers` as the program reads
// them, into `held`; bit i of the result is set when answer i was read.
extern "C" EMSCRIPTEN_KEEPALIVE int page_held_values(const char* answers,
                                                     double* held) {
  std::istringstream in{std::string(answers)};
  int read_ones = 0;
  for (std::size_t i = 0; i < kAnswerCount; ++i) {
    const NumberRead read = read_number(in);
    held[i] = read.value ? *read.value : kUnreadValues[i];
    read_ones |= read.value ? 1 << i : 0;
  }
  return read_ones;
}

// The sweep's first `count` values into `values`, each the previous one plus
// `increment` as the table adds it; how many there are below `maximum`.
extern "C" EMSCRIPTEN_KEEPALIVE int page_sweep_values(double minimum,
                                                      double maximum,
                                                      double increment,
                                                      int count,
                                                      double* values) {
  int filled = 0;
  for (double value = minimum; filled < count && value < maximum;
       value += increment) {
    values[filled++] = value;
  }
  return filled;
}

// The weighted sum as the neuron computes it, and the neuron's output.
extern "C" EMSCRIPTEN_KEEPALIVE double page_sum(double weight0, double weight1,
                                                double bias, double input0,
                                                double input1) {
  SumNeuron neuron(kInputCount);
  return evaluate(neuron, weight0, weight1, bias, input0, input1);
}

extern "C" EMSCRIPTEN_KEEPALIVE double page_output(double weight0,
                                                   double weight1, double bias,
                                                   double input0,
                                                   double input1) {
  Neuron neuron(kInputCount);
  return evaluate(neuron, weight0, weight1, bias, input0, input1);
}

// The picture's extent in input values, its cells centred on the values
// from `first` to `last`: into ends[0] and ends[1]; 0 when it has none.
extern "C" EMSCRIPTEN_KEEPALIVE int page_extent(double first, double last,
                                                double increment,
                                                double* ends) {
  ends[0] = first - increment / 2;
  ends[1] = last + increment / 2;
  return std::isfinite(ends[0]) && std::isfinite(ends[1]) && ends[0] < ends[1]
             ? 1
             : 0;
}

// The decision line's two ends on the edge of the square [low, high]^2, as
// (input 0, input 1) pairs into ends[0..3], the end of smaller input 0 (then
// input 1) first; 0 when the line does not cross the square.
extern "C" EMSCRIPTEN_KEEPALIVE int page_boundary(double weight0,
                                                  double weight1, double bias,
                                                  double low, double high,
                                                  double* ends) {
  const std::vector<Point> points =
      edge_crossings(weight0, weight1, bias, low, high);
  if (points.size() < 2) {
    return 0;  // none, or a corner touched
  }
  // Rounding may put a crossing near a corner on both of its edges: the two
  // farthest apart are the ends.
  Point from = points[0];
  Point to = points[1];
  double longest = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double length = std::hypot(points[i].input0 - points[j].input0,
                                       points[i].input1 - points[j].input1);
      if (length > longest) {
        longest = length;
        from = points[i];
        to = points[j];
      }
    }
  }
  if (to.input0 < from.input0 ||
      (to.input0 == from.input0 && to.input1 < from.input1)) {
    std::swap(from, to);
  }
  // A zero reached as -(0 + 0) / w is -0; the ends are points, not signs.
  ends[0] = from.input0 + 0.0;
  ends[1] = from.input1 + 0.0;
  ends[2] = to.input0 + 0.0;
  ends[3] = to.input1 + 0.0;
  return 1;
}

// `value` in its shortest round-trip form into `text`; the form's length.
extern "C" EMSCRIPTEN_KEEPALIVE int page_shortest_text(double value, char* text,
                                                       int capacity) {
  return copy_out(number_text(value), text, capacity);
}

// The number in `text` moved to the next step above it (`direction` > 0) or
// below it, into `out`; empty when `text` is not one number or the step is
// lost in rounding.
extern "C" EMSCRIPTEN_KEEPALIVE int page_stepped_text(const char* text,
                                                      int direction, char* out,
                                                      int capacity) {
  const FieldReading reading = read_field(text);
  if (reading.verdict != Verdict::kNumber) {
    return copy_out("", out, capacity);
  }
  const double steps = reading.value * kStepsPerUnit;  // exact, or infinite
  const double next =
      (direction > 0 ? std::floor(steps) + 1 : std::ceil(steps) - 1) /
      kStepsPerUnit;
  if (!std::isfinite(next) || next == reading.value) {
    return copy_out("", out, capacity);
  }
  return copy_out(number_text(next + 0.0), out, capacity);  // never -0
}

// The slider position `position` steps from zero as a field's text.
extern "C" EMSCRIPTEN_KEEPALIVE int page_step_text(int position, char* out,
                                                   int capacity) {
  return copy_out(number_text(position / kStepsPerUnit + 0.0), out, capacity);
}

// The slider position nearest the number in `text`, within [lowest,
// highest]; `lowest` - 1 when `text` is not one number.
extern "C" EMSCRIPTEN_KEEPALIVE int page_step_position(const char* text,
                                                       int lowest,
                                                       int highest) {
  const FieldReading reading = read_field(text);
  if (reading.verdict != Verdict::kNumber) {
    return lowest - 1;
  }
  const double position = std::round(reading.value * kStepsPerUnit);
  if (position < lowest) {
    return lowest;
  }
  return position > highest ? highest : static_cast<int>(position);
}

// The error the page's output device gives a write past its limit, as a
// full file gives it: "File too large".
extern "C" EMSCRIPTEN_KEEPALIVE int page_output_limit_error() { return EFBIG; }
