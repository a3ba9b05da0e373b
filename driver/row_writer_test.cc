#include "driver/row_writer.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/full_device.h"

namespace {

// The plain way: every cell through the stream's own formatting.
std::string plain_row(const std::vector<double>& values) {
  std::ostringstream out;
  out << "  ";
  for (const double value : values) {
    out << std::setw(2) << value;
  }
  out << '\n';
  return out.str();
}

std::string written_row(const std::vector<double>& values) {
  std::ostringstream out;
  RowWriter table(out);
  table.begin_row();
  for (const double value : values) {
    table.write_cell(value);
  }
  EXPECT_TRUE(table.end_row());
  return out.str();
}

TEST(RowWriter, WritesTheThreeCellsOfTheThreshold) {
  EXPECT_EQ(written_row({1.0, 0.0, -1.0, -1.0, 1.0}), "   1 0-1-1 1\n");
  EXPECT_EQ(written_row({}), "  \n");
}

// MinGW-w64's C library writes a not-a-number without its sign.
#ifdef __MINGW32__
constexpr char kNegativeNan[] = "nan";
#else
constexpr char kNegativeNan[] = "-nan";
#endif

TEST(RowWriter, OtherValuesTakeTheStreamsDefaultNotationInWidthTwo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> values = {
      -0.0, 0.5, 2.0,  -2.0,     10.0,      123456789.0, 1e300, -1e-300,
      tiny, nan, -nan, infinity, -infinity, 1.0,         0.0,   -1.0};
  const std::string row = written_row(values);
  EXPECT_EQ(row, plain_row(values));
  EXPECT_EQ(
      row, std::string("  -00.5 2-2101.23457e+081e+300-1e-3004.94066e-324nan") +
               kNegativeNan + "inf-inf 1 0-1\n");
}

TEST(RowWriter, RowsLongerThanItsBufferStayExact) {
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i) {
    values.push_back(i % 3 - 1.0);
    if (i % 9973 == 0) {
      values.push_back(0.25);
    }
  }
  EXPECT_EQ(written_row(values), plain_row(values));
}

// Records every write and flush that reaches the stream buffer.
class WriteLog : public std::streambuf {
 public:
  std::vector<std::string> events;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    events.emplace_back(text, static_cast<std::size_t>(size));
    return size;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      events.emplace_back(1, traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    events.emplace_back("<flush>");
    return 0;
  }
};

TEST(RowWriter, EachRowLeavesInOneWriteFollowedByAFlush) {
  WriteLog log;
  std::ostream out(&log);
  RowWriter table(out);
  for (int row = 0; row < 2; ++row) {
    table.begin_row();
    for (int i = 0; i < 3000; ++i) {
      table.write_cell(1.0);
    }
    ASSERT_TRUE(table.end_row());
  }
  std::string row = "  ";
  for (int i = 0; i < 3000; ++i) {
    row += " 1";
  }
  row += "\n";
  const std::vector<std::string> expected = {row, "<flush>", row, "<flush>"};
  EXPECT_EQ(log.events, expected);
}

TEST(RowWriter, EndOfRowReportsAStreamThatCannotBeWritten) {
  FullDevice device;
  std::ostream out(&device);
  RowWriter table(out);
  table.begin_row();
  table.write_cell(1.0);
  EXPECT_FALSE(table.end_row());
}

}  // namespace
