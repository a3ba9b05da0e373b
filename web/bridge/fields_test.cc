#include "web/bridge/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The words the page shows beside a field, for the slips a person makes.
TEST(JudgeField, GivesTheReadersVerdictAndTheWordsForIt) {
  const struct {
    const char* text;
    Verdict verdict;
    const char* words;
    double value;
  } kCases[] = {
      {"1.5", Verdict::kNumber, "", 1.5},
      {" \t-2e3 \r", Verdict::kNumber, "", -2000},
      {"", Verdict::kMissing, "no answer: type a number", 0},
      {" \t ", Verdict::kMissing, "no answer: type a number", 0},
      {"1,5", Verdict::kTextAfter,
       "text after the number 1: \",5\"; numbers are written with a decimal "
       "point: 1.5",
       1},
      {"1,5,5", Verdict::kTextAfter,
       "text after the number 1: \",5,5\"; numbers are written with a "
       "decimal point",
       1},
      {"1.5x", Verdict::kTextAfter, "text after the number 1.5: \"x\"", 1.5},
      {"-1 1.5", Verdict::kTextAfter,
       "text after the number -1: \"1.5\"; one number a field", -1},
      {"\xe2\x88\x92"
       "1",
       Verdict::kNotANumber,
       "not a number: \"\xe2\x88\x92"
       "1\"; type the minus sign as -: -1",
       0},
      {"one", Verdict::kNotANumber, "not a number: \"one\"", 0},
      {"inf", Verdict::kNotANumber, "not a number: \"inf\"", 0},
      {"1e400", Verdict::kOutOfRange,
       "out of range: \"1e400\"; beyond what a double can hold", 0},
      {"1e-400 x", Verdict::kOutOfRange,
       "out of range: \"1e-400\"; beyond what a double can hold", 0},
  };
  for (const auto& c : kCases) {
    const FieldVerdict verdict = judge_field(c.text);
    EXPECT_EQ(verdict.verdict, c.verdict) << c.text;
    EXPECT_EQ(verdict.words, c.words) << c.text;
    EXPECT_EQ(verdict.value, c.value) << c.text;
  }
}

// A mended number is suggested for a text of up to 40 bytes only, and a long
// quote is cut after 40 bytes, never inside a character of several bytes.
TEST(JudgeField, ShortensLongTextsWhole) {
  const std::string forty = "1," + std::string(38, '5');
  EXPECT_EQ(judge_field(forty).words,
            "text after the number 1: \"," + std::string(38, '5') +
                "\"; numbers are written with a decimal point: 1." +
                std::string(38, '5'));
  EXPECT_EQ(judge_field(forty + "5").words,
            "text after the number 1: \"," + std::string(39, '5') +
                "\"; numbers are written with a decimal point");

  const std::string minus = "\xe2\x88\x92";  // three bytes
  // Bytes 39 to 41 are one minus: the quote stops before it.
  const std::string text = std::string(38, 'x') + minus + "1";
  EXPECT_EQ(judge_field(text).words,
            "not a number: \"" + std::string(38, 'x') + "\"...");
  // 37 + 3 = 40 bytes: the minus fits whole.
  EXPECT_EQ(judge_field(std::string(37, 'x') + minus + "1").words,
            "not a number: \"" + std::string(37, 'x') + minus + "\"...");
}

// An increment that cannot move the sweep is a mistake at its field; a
// sweep with no value at all is an empty table, whatever the increment.
TEST(IncrementWords, SayWhyTheSweepWouldNeverMove) {
  const struct {
    double minimum, maximum, increment;
    const char* words;
  } kCases[] = {
      {-1, 1.5, 0.5, ""},
      {-1, 1.5, 0, "zero: the sweep would never leave the minimum"},
      {-1, 1.5, -1, "negative: the sweep would never leave the minimum"},
      {-1, 1.5, 1e-300,
       "too small to change the minimum (-1 + 1e-300 is -1): the sweep would "
       "never leave the minimum"},
      {9007199254740992, 1e300, 1,
       "too small to change the minimum (9007199254740992 + 1 is "
       "9007199254740992): the sweep would never leave the minimum"},
      {2, 2, 0, ""},
      {3, 2, -1, ""},
      {0, 1, 1e-320, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(increment_words(c.minimum, c.maximum, c.increment), c.words)
        << c.minimum << " " << c.maximum << " " << c.increment;
  }
}

TEST(NumberText, IsTheShortestFormAndNamesWhatSumsOverflowTo) {
  EXPECT_EQ(number_text(0.1), "0.1");
  EXPECT_EQ(number_text(20), "20");
  EXPECT_EQ(number_text(1e16), "1e+16");
  EXPECT_EQ(number_text(0.30000000000000004), "0.30000000000000004");
  EXPECT_EQ(number_text(-HUGE_VAL), "-inf");
  EXPECT_EQ(number_text(HUGE_VAL), "inf");
  EXPECT_EQ(number_text(std::nan("")), "nan");
}

// The arrow keys step to the next quarter above or below; a number between
// quarters goes to the nearest one in that direction.
TEST(SteppedText, MovesToTheNextQuarter) {
  const struct {
    const char* text;
    int direction;
    const char* stepped;
  } kCases[] = {
      {"1", 1, "1.25"},  {"1", -1, "0.75"},
      {"0.3", 1, "0.5"}, {"0.3", -1, "0.25"},
      {"-0.25", 1, "0"}, {"0.25", -1, "0"},
      {"1e300", 1, ""},  {"x", 1, ""},
      {"1 2", 1, ""},    {"1.7976931348623157e308", 1, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(stepped_text(c.text, c.direction), c.stepped)
        << c.text << " " << c.direction;
  }
}

// A slider's position is the nearest quarter, and a position reads back as
// the field's text.
TEST(StepPosition, IsTheNearestQuarterWithinTheSlidersReach) {
  const struct {
    const char* text;
    double position;
  } kCases[] = {
      {"1", 4},    {"0.3", 1},         {"0.375", 2},           {"-0.375", -2},
      {"-5", -20}, {"1e300", 1 << 20}, {"-1e300", -(1 << 20)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(step_position(c.text), c.position) << c.text;
  }
  EXPECT_TRUE(std::isnan(step_position("one")));
  EXPECT_TRUE(std::isnan(step_position("")));
  EXPECT_EQ(step_text(-16), "-4");
  EXPECT_EQ(step_text(1), "0.25");
  EXPECT_EQ(step_text(0), "0");
}

}  // namespace
