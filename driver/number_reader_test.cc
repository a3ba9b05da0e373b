#include "driver/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/table.h"
#include "neuron/neuron.h"
#include "testutil/fakes/terminal_input.h"

namespace {

std::string unread(std::istream& in) {
  return {std::istreambuf_iterator<char>(in.rdbuf()),
          std::istreambuf_iterator<char>()};
}

TEST(ReadNumber, AcceptsTheNumberFormsAndLeavesTheRestUnread) {
  const struct {
    const char* text;
    double value;
    const char* rest;
  } cases[] = {
      {"42", 42.0, ""},
      {" \t\n\r\v\f42 next", 42.0, " next"},
      {"+7", 7.0, ""},
      {"-3.25", -3.25, ""},
      {".5", 0.5, ""},
      {"5.", 5.0, ""},
      {"007", 7.0, ""},
      {"0.1", 0.1, ""},
      {"1e5", 1e5, ""},
      {"1E+2", 100.0, ""},
      {"-2.5e-3x", -0.0025, "x"},
      {"1.5x", 1.5, "x"},
      {"1.5e5.3", 150000.0, ".3"},
      {"1.2.3", 1.2, ".3"},
      {"1,000", 1.0, ",000"},
      {"0x10", 0.0, "x10"},
      {"1e+5e", 1e5, "e"},
      {"12345678901234567890123456789", 12345678901234567890123456789.0, ""},
      // Within range: the largest double, subnormals, and zero however
      // small its exponent.
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), ""},
      {"2e-310", 2e-310, ""},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(),
       ""},
      {"3e-324", std::numeric_limits<double>::denorm_min(), ""},
      {"0e-400", 0.0, ""},
      {"0.000e99999999999999999999", 0.0, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    const std::optional<double> value = read_number(in).value;
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
    EXPECT_FALSE(in.fail()) << c.text;
    EXPECT_EQ(unread(in), c.rest) << c.text;
  }
}

TEST(ReadNumber, KeepsTheSignOfZero) {
  std::istringstream in("-0 +0 0");
  for (const bool negative : {true, false, false}) {
    const std::optional<double> value = read_number(in).value;
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    EXPECT_EQ(std::signbit(*value), negative);
  }
}

TEST(ReadNumber, RefusesWhatIsNotANumberOrOutOfRange) {
  const struct {
    const char* text;
    const char* rest;  // after the characters that could still begin a number
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"x", "x"},
      {"e5", "e5"},
      {".", ""},
      {".e1", "e1"},
      {"-", ""},
      {"+ 1", " 1"},
      {"--1", "-1"},
      {"1e", ""},
      {"1e+", ""},
      {"1ex", "x"},
      {"1e-x", "x"},
      {"inf", "inf"},
      {"-infinity", "infinity"},
      {"nan", "nan"},
      {"1e400", ""},
      {"-1e400", ""},
      {"1.7976931348623159e308", ""},
      {"1e-400", ""},
      {"-1e-400", ""},
      {"2e-324", ""},
      {"1e99999999999999999999", ""},
      // 2^64 + 5: an exponent that wrapped at 64 bits would read as 1e5.
      {"1e18446744073709551621", ""},
      {"1e-18446744073709551621", ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    EXPECT_FALSE(read_number(in).value.has_value()) << c.text;
    EXPECT_TRUE(in.fail()) << c.text;
    EXPECT_EQ(unread(in), c.rest) << c.text;
  }
}

TEST(ReadNumber, TellsWhyItFailedAndWhatItTook) {
  const struct {
    std::string text;
    ReadFailure failure;
    const char* taken;
  } cases[] = {
      {"", ReadFailure::kEndOfInput, ""},
      {" \t\n\r\v\f", ReadFailure::kEndOfInput, ""},
      {"x", ReadFailure::kNotANumber, ""},
      {" ,5", ReadFailure::kNotANumber, ""},
      {"-", ReadFailure::kNotANumber, "-"},
      {"+.e1", ReadFailure::kNotANumber, "+."},
      {"1e+x", ReadFailure::kNotANumber, "1e+"},
      {"-1.5E", ReadFailure::kNotANumber, "-1.5E"},
      {std::string("\0", 1), ReadFailure::kNotANumber, ""},
      {"1e400 ", ReadFailure::kOutOfRange, "1e400"},
      {"\n-2.5e-400x", ReadFailure::kOutOfRange, "-2.5e-400"},
      {"1", ReadFailure::kNone, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    const NumberRead read = read_number(in);
    EXPECT_EQ(read.failure, c.failure) << c.text;
    EXPECT_EQ(read.value.has_value(), c.failure == ReadFailure::kNone)
        << c.text;
    EXPECT_EQ(read.taken, c.taken) << c.text;
    EXPECT_EQ(read.taken_count, read.taken.size()) << c.text;
  }
}

TEST(ReadNumber, KeepsOnlyTheStartOfALongTextItTook) {
  const std::string digits(1000000, '7');
  const struct {
    std::string text;
    ReadFailure failure;
    std::size_t count;
  } cases[] = {
      {digits + "e", ReadFailure::kNotANumber, 1000001},
      {digits + " 1", ReadFailure::kOutOfRange, 1000000},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    const NumberRead read = read_number(in);
    EXPECT_EQ(read.failure, c.failure) << c.count;
    EXPECT_EQ(read.taken, std::string(40, '7')) << c.count;
    EXPECT_EQ(read.taken_count, c.count);
  }
}

// Numbers longer than the digits the reader keeps: the value must still be
// the correctly rounded one.
TEST(ReadNumber, LongNumbersRoundCorrectly) {
  // Exactly halfway between 1 and the next double: ties to even give 1, and
  // any non-zero digit however far behind tips it up.
  const std::string halfway =
      "1.00000000000000011102230246251565404236316680908203125";
  const std::string zeros(5000, '0');
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {halfway, 1.0},
      {halfway + zeros, 1.0},
      {halfway + zeros + "1", 1.0000000000000002},
      {halfway + zeros + "1" + zeros + "e0", 1.0000000000000002},
      {"1" + zeros + "e-5000", 1.0},
      {"0." + zeros + "1e5001", 1.0},
      {"-0." + zeros + "25e+5000", -0.25},
      {"00000" + zeros + ".5", 0.5},
      {"0." + zeros + "e99999999999999999999999", 0.0},
      {std::string(3000, '9') + "e-3000", 1.0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text + " next");
    EXPECT_EQ(read_number(in).value, c.value) << c.text.substr(0, 60);
    EXPECT_EQ(unread(in), " next") << c.text.substr(0, 60);
  }
  for (const std::string& text :
       {"1" + zeros, "0." + zeros + "1", "-1" + zeros + "e-400",
        std::string(1000000, '7')}) {
    std::istringstream in(text + "x");
    EXPECT_FALSE(read_number(in).value.has_value()) << text.substr(0, 60);
    EXPECT_EQ(unread(in), "x") << text.substr(0, 60);
  }
}

// 2.5 times the smallest subnormal, exactly: the halfway point between 2 and 3
// times it, whose 753 significant digits end in 5. A reader that keeps fewer
// digits and folds the rest into a sticky one sees every number here below
// the tie, so those above it read as 2 times the smallest subnormal, not 3.
const std::string kTieOf753Digits =
    "1.23516411460311636044142198217055343091264950653581191106396420625168"
    "8768175521879663249590904089980949491411738614294327316641775889849490"
    "9969369900269546953157517829757785113196145429196224552592217965901424"
    "9682680762501596852288391246096828118349318292403785007928846349518531"
    "5596413977927566646391716920467598900776562329863178978731138323263641"
    "3610028187003242749988548299735227010414083113118928696725368169503983"
    "8809652887533700881623368004844756702677687292583305671118833393020810"
    "7984023095723364592015026502876542452438269585569329582311976245631182"
    "6940939818119686640211945509336174248834117544931694293962814151377997"
    "8287622277536275946568454181273895934743339974841620248529105142565927"
    "256981069188614130727188467062660492956638336181640625";

TEST(ReadNumber, ATieIsDecidedByItsLastDigitHoweverFarBehind) {
  const std::string tie = kTieOf753Digits + "e-323";
  std::string below = kTieOf753Digits;
  below.back() = '4';
  std::string above = kTieOf753Digits;
  above.back() = '6';
  const std::string thousand_zeros(1000, '0');
  const struct {
    std::string text;
    double value;
  } cases[] = {
      // Ties to even: 2 times the smallest subnormal.
      {tie, 0x2p-1074},
      {"-" + tie, -0x2p-1074},
      {kTieOf753Digits + thousand_zeros + "e-323", 0x2p-1074},
      {below + "9999e-323", 0x2p-1074},
      {above + "e-323", 0x3p-1074},
      {kTieOf753Digits + thousand_zeros + "1e-323", 0x3p-1074},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(read_number(in).value, c.value) << c.text.substr(700);
  }
}

// (2^54 - 1) / 2^1075 in full, halfway between 2^-1021 - 2^-1074 and 2^-1021:
// its deciding 5 is the 768th significant digit, the most a tie can have.
// Ties to even give 2^-1021; a reader that keeps fewer digits and folds the
// rest into a sticky one sees it below the tie.
const std::string kTieOf768Digits =
    "4.45014771701440251914764251404153604015403552681397747857675352661202"
    "6656834995141370812682920646108478216498644075432112022520600248054754"
    "3836695927855394428741579816730655978088636997294650082209345461693939"
    "5562405743247311393587179131470373640557744498962306030263523273266659"
    "3891906862738444380616107575389880823487415619645161481977761103235814"
    "2380042975188038317843029641638497805266254045146423695015437229044481"
    "9242526339724727755372028367612233140452755328181529638887107210867274"
    "7455956029186201357320984235033569817043022319534746646678383966442653"
    "7070382566775697838267614310656819420077579872544813734533267952182996"
    "6869966268975935330693818311826037979822904224956476109468201955118135"
    "219258317189939548603786162277173854562306587467901408672332763671875"
    "e-308";

TEST(ReadNumber, TheLongestTieDecidesItsTableCell) {
  std::istringstream in(kTieOf768Digits);
  const std::optional<double> tie = read_number(in).value;
  ASSERT_EQ(tie, 0x1p-1021);
  // With weights the tie and -(2^-1021 - 2^-1074), the one cell at inputs 1
  // and 1 sums to 2^-1074, shown as 1; read below the tie it would be 0.
  Neuron neuron(2);
  neuron.weight(0) = *tie;
  neuron.weight(1) = -4.4501477170144023e-308;
  neuron.bias() = 0.0;
  std::ostringstream table;
  write_table(neuron, {1.0, 1.5, 1.0}, table);
  EXPECT_EQ(table.str(), "   1\n");
}

// The point's position and the exponent are combined before anything is
// clamped: a long mantissa with the opposite exponent, long runs of leading
// zeros and exponents of 100000 digits all read as their value.
TEST(ReadNumber, AnyLengthOfDigitsOrOfExponentReadsAsItsValue) {
  const auto zeros = [](std::size_t count) { return std::string(count, '0'); };
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"1" + zeros(100010) + "e-100010", 1.0},
      {"1" + zeros(200000) + "e-200000", 1.0},
      {"1" + zeros(1000000) + "e-1000000", 1.0},
      {"-0." + zeros(200000) + "25e200000", -0.25},
      {"1" + zeros(100000) + "e-99700", 1e300},
      {"0." + zeros(100000) + "1e100001", 1.0},
      {"0." + zeros(100000) + "1e99700", 1e-301},
      {zeros(100000) + "1.5", 1.5},
      {"1e-" + zeros(99999) + "1", 0.1},
      {"1e+" + zeros(99997) + "308", 1e308},
      {"1" + zeros(100000) + "e-" + zeros(99994) + "100000", 1.0},
      {"0.0e" + std::string(100000, '9'), 0.0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text + " next");
    EXPECT_EQ(read_number(in).value, c.value) << c.text.substr(0, 60);
    EXPECT_EQ(unread(in), " next") << c.text.substr(0, 60);
  }
  for (const std::string& text :
       {"1" + zeros(100000) + "e-99600", "0." + zeros(100000) + "1e99600",
        "1e1" + zeros(99999), "1e-" + std::string(100000, '1'),
        "1" + zeros(200000) + "e-" + std::string(100000, '9')}) {
    std::istringstream in(text + "x");
    EXPECT_EQ(read_number(in).failure, ReadFailure::kOutOfRange)
        << text.substr(0, 60);
    EXPECT_EQ(unread(in), "x") << text.substr(0, 60);
  }
}

TEST(ReadNumber, OnceFailedEveryLaterReadFailsWithoutReading) {
  std::istringstream in("1 x 2 3");
  EXPECT_EQ(read_number(in).value, 1.0);
  EXPECT_EQ(read_number(in).failure, ReadFailure::kNotANumber);
  EXPECT_EQ(read_number(in).failure, ReadFailure::kAlreadyFailed);
  EXPECT_EQ(unread(in), "x 2 3");
}

TEST(ReadNumber, NumberEndingAtEndOfInputIsStoredAndTheNextReadFails) {
  std::istringstream in("1 2.5");
  EXPECT_EQ(read_number(in).value, 1.0);
  EXPECT_FALSE(in.eof());
  EXPECT_EQ(read_number(in).value, 2.5);
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.fail());
  EXPECT_EQ(read_number(in).failure, ReadFailure::kEndOfInput);
  EXPECT_TRUE(in.fail());

  // White space after the last number: the read after it reaches the end.
  std::istringstream spaced("1 ");
  EXPECT_EQ(read_number(spaced).value, 1.0);
  EXPECT_FALSE(spaced.eof());
  EXPECT_EQ(read_number(spaced).failure, ReadFailure::kEndOfInput);
  EXPECT_TRUE(spaced.eof());
  EXPECT_TRUE(spaced.fail());
}

// The reader asks its input once at the end and never again, as at a
// terminal each further request would wait for another Ctrl-D; every form
// a number can end in at the end of input.
TEST(ReadNumber, AsksTheInputOnceAtItsEndAndNeverAgain) {
  const struct {
    const char* text;
    int reads;  // how many give a number
  } cases[] = {
      {"7", 1},   {"7.", 1},  {"7.5", 1}, {"7e5", 1}, {"7e+5", 1},
      {"-7", 1},  {"+", 0},   {"7e", 0},  {"7e-", 0}, {".", 0},
      {"7 8", 2}, {" \t", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    TerminalInput terminal(c.text);
    std::istream in(&terminal);
    int numbers = 0;
    for (int i = 0; i < 6; ++i) {
      numbers += read_number(in).value ? 1 : 0;
    }
    EXPECT_EQ(numbers, c.reads) << c.text;
    EXPECT_EQ(terminal.requests_past_end(), 1) << c.text;
  }
}

// The classic locale's character classes, but for '_', which is white space
// here, and the tab, which is not.
class UnderscoreSpace : public std::ctype<char> {
 public:
  UnderscoreSpace() : std::ctype<char>(table()) {}

 private:
  static const mask* table() {
    static const std::vector<mask> kTable = [] {
      std::vector<mask> classes(classic_table(), classic_table() + table_size);
      classes['_'] |= space;
      classes['\t'] &= static_cast<mask>(~space);
      return classes;
    }();
    return kTable.data();
  }
};

// The reader skips the same white space as the rest of the run and the web
// page, not that of the stream's locale.
TEST(ReadNumber, SkipsTheSameWhiteSpaceWhateverTheLocaleOfTheStream) {
  const struct {
    const char* text;
    std::optional<double> value;
    const char* rest;
  } cases[] = {
      {"\t5 ", 5.0, " "},
      {"_5 ", std::nullopt, "_5 "},
      {" \t", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    in.imbue(std::locale(std::locale::classic(), new UnderscoreSpace));
    EXPECT_EQ(read_number(in).value, c.value) << c.text;
    EXPECT_EQ(unread(in), c.rest) << c.text;
  }
}

// Counts the flushes that reach it.
class FlushCounter : public std::streambuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return 0;
  }
};

TEST(ReadNumber, FlushesTheTieOnlyBeforeAReadThatStartsOnAGoodStream) {
  const struct {
    const char* text;
    int reads;
    int flushes;
  } cases[] = {
      {"1 2 3", 3, 3},
      {"1 2 3 ", 5, 4},  // the fourth read starts good and fails at the end
      {"1 2", 4, 2},     // "2" ends at the end: no later read starts good
      {"x 2 3", 3, 1},
      {"", 2, 1},
  };
  for (const auto& c : cases) {
    FlushCounter counter;
    std::ostream tied(&counter);
    std::istringstream in(c.text);
    in.tie(&tied);
    for (int i = 0; i < c.reads; ++i) {
      read_number(in);
    }
    EXPECT_EQ(counter.flushes, c.flushes) << c.text << " " << c.reads;
  }
}

}  // namespace
