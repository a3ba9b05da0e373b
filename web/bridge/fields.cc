#include "web/bridge/fields.h"

#include <cmath>
#include <cstddef>
#include <sstream>

#include "driver/number_reader.h"
#include "driver/number_text.h"
#include "driver/quoted_text.h"

namespace {

constexpr double kStepsPerUnit = 4;
// The farthest a slider reaches from zero, in steps either way.
constexpr double kLargestPosition = 1 << 20;
constexpr std::string_view kUnicodeMinus = "\xe2\x88\x92";

struct FieldReading {
  Verdict verdict = Verdict::kMissing;
  double value = 0.0;
  std::size_t problem_at = 0;  // where the text in question begins
};

std::size_t skip_white_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_white_space(text[at])) {
    ++at;
  }
  return at;
}

FieldReading read_field(std::string_view text) {
  std::istringstream in{std::string(text)};
  const NumberRead read = read_number(in);
  FieldReading reading;
  if (read.value) {
    reading.value = *read.value;
    // What the reader left: white space up to the end, or the problem.
    const std::size_t left =
        in.eof() ? text.size() : static_cast<std::size_t>(in.tellg());
    reading.problem_at = skip_white_space(text, left);
    reading.verdict = reading.problem_at == text.size() ? Verdict::kNumber
                                                        : Verdict::kTextAfter;
    return reading;
  }
  reading.problem_at = skip_white_space(text, 0);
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

// `text` from `from` up to the next white space.
std::string_view token_at(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && !is_white_space(text[end])) {
    ++end;
  }
  return text.substr(from, end - from);
}

// `text` in double quotes, cut after kQuotedLimit bytes with "..." after the
// quote, as the program's messages quote it; but shown as typed, never cut
// inside a UTF-8 sequence, where the program writes other bytes as \xNN: a
// field shows its text as the browser does, a Unicode minus as a minus.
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

bool starts_number(std::string_view text) {
  std::istringstream in{std::string(text)};
  return read_number(in).value.has_value();
}

// The hints for two slips the reader cannot take, a decimal comma and a
// Unicode minus sign, each with the number mended where that reads; empty
// for others. A field holds one number, so unlike the program's hint for a
// comma this one says nothing of white space between numbers.
std::string hint_for(std::string_view text, std::string_view problem) {
  if (problem.substr(0, 1) == ",") {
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

}  // namespace

FieldVerdict judge_field(std::string_view text) {
  const FieldReading reading = read_field(text);
  return {reading.verdict, verdict_words(text, reading), reading.value};
}

std::string increment_words(double minimum, double maximum, double increment) {
  if (!(minimum < maximum) || minimum + increment > minimum) {
    return "";
  }
  const std::string never = ": the sweep would never leave the minimum";
  if (increment == 0) {
    return "zero" + never;
  }
  if (increment < 0) {
    return "negative" + never;
  }
  return "too small to change the minimum (" + number_text(minimum) + " + " +
         number_text(increment) + " is " + number_text(minimum) + ")" + never;
}

std::string number_text(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  return shortest_text(value);
}

std::string stepped_text(std::string_view text, int direction) {
  const FieldReading reading = read_field(text);
  if (reading.verdict != Verdict::kNumber) {
    return "";
  }
  const double steps = reading.value * kStepsPerUnit;  // exact, or infinite
  const double next =
      (direction > 0 ? std::floor(steps) + 1 : std::ceil(steps) - 1) /
      kStepsPerUnit;
  if (!std::isfinite(next) || next == reading.value) {
    return "";
  }
  return number_text(next + 0.0);  // never -0
}

std::string step_text(int position) {
  return number_text(position / kStepsPerUnit + 0.0);
}

double step_position(std::string_view text) {
  const FieldReading reading = read_field(text);
  if (reading.verdict != Verdict::kNumber) {
    return std::nan("");
  }
  const double position = std::round(reading.value * kStepsPerUnit) + 0.0;
  return std::fmax(-kLargestPosition, std::fmin(kLargestPosition, position));
}
