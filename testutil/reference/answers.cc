/*
 * Formats the six answers as one line, passing each double through shown() so its decimal and
 * hexadecimal forms both appear.
 */
#include "testutil/reference/answers.h"

#include "testutil/runner/failure_text.h"

std::string describe(const Answers& answers) {
  return "range " + shown(answers.range.minimum) + " " +
         shown(answers.range.maximum) + " " + shown(answers.range.increment) +
         ", weights " + shown(answers.weight0) + " " + shown(answers.weight1) +
         ", bias " + shown(answers.bias);
}
