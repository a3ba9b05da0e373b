#ifndef WEB_BRIDGE_FIELDS_H_
#define WEB_BRIDGE_FIELDS_H_

#include <string>
#include <string_view>

// What the program's reader makes of one field's text alone.
enum class Verdict {
  kNumber,      // one number, nothing but white space around it
  kMissing,     // nothing but white space
  kTextAfter,   // a number, then more than white space
  kNotANumber,  // no number where one should begin
  kOutOfRange,  // a number beyond the range of a double
};

// A field's verdict, the words shown beside the field (empty for a number),
// and the number read (0 when none was).
struct FieldVerdict {
  Verdict verdict = Verdict::kMissing;
  std::string words;
  double value = 0.0;
};

FieldVerdict judge_field(std::string_view text);

// Why `increment` cannot move a sweep from `minimum` that has values below
// `maximum`: it is zero, negative, or too small to change the minimum;
// empty when it moves it, or when the sweep has no value at all.
std::string increment_words(double minimum, double maximum, double increment);

// `value` as the page writes numbers: the program's shortest round-trip
// form, and "inf", "-inf" or "nan" for what a sum may overflow to.
std::string number_text(double value);

// The sliders and the arrow keys in a field move by steps of 1/4, exact in
// binary, so that a value stepped from a whole number reads as typed.
//
// The field's number moved to the next step above it (`direction` > 0) or
// below it; empty when the text is not one number or the step is lost in
// rounding.
std::string stepped_text(std::string_view text, int direction);

// Slider position `position` (steps from zero) as a field's text.
std::string step_text(int position);

// The slider position nearest the field's number, not a number when the
// text is none; a position beyond what a slider holds is kept at its edge.
double step_position(std::string_view text);

#endif  // WEB_BRIDGE_FIELDS_H_
