/*
 * Checks rows byte for byte, both against literal text and against the same values sent through
 * the stream's own width-2 formatting. plain_row and written_row give those two renderings, so a
 * difference points at the ready patterns for 1, 0 and -1 or at the order of buffered and streamed
 * cells. Where equal text is not enough, a WriteLog records the separate writes and flushes as
 * well.
 */
#include "driver/row_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testutil/fakes/full_device.h"
#include "testutil/fakes/write_log.h"
#include "testutil/runner/failure_text.h"

namespace {

// The plain way: every cell through the stream's own formatting.
Bytes plain_row(const std::vector<double>& values) {
  std::ostringstream out;
  out << "  ";
  for (const double value : values) {
    out << std::setw(2) << value;
  }
  out << '\n';
  return out.str();
}

// The text is taken only after end_row, as cells may stay in the table's buffer until that call
// drains it.
Bytes written_row(const std::vector<double>& values) {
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
  const Bytes row = written_row(values);
  EXPECT_EQ(row, plain_row(values));
  // Width 2 is a minimum, so longer cells run together: -0.0, 0.5, 2.0 and -2.0 give "-0", "0.5",
  // " 2" and "-2".
  EXPECT_EQ(row,
            Bytes(std::string(
                      "  -00.5 2-2101.23457e+081e+300-1e-3004.94066e-324nan") +
                  kNegativeNan + "inf-inf 1 0-1\n"));
}

TEST(RowWriter, RowsLongerThanItsBufferStayExact) {
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i) {
    values.push_back(i % 3 - 1.0);
    // The stream formats 0.25 itself, so the cells gathered before it must be drained first, or it
    // would come out ahead of them.
    if (i % 9973 == 0) {
      values.push_back(0.25);
    }
  }
  EXPECT_EQ(written_row(values), plain_row(values));
}

// A user at a pipe or terminal sees each row arrive whole, as soon as it is.
TEST(RowWriter, EachRowLeavesInOneWriteFollowedByAFlush) {
  WriteLog log;
  std::ostream out(&log);
  RowWriter table(out);
  for (int row = 0; row < 2; ++row) {
    table.begin_row();
    // A row takes 2 + 2 * 3000 + 1 = 6003 bytes, well below kBufferSize, so nothing drains before
    // end_row.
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
  const std::vector<Bytes> expected = {row, "<flush>", row, "<flush>"};
  EXPECT_EQ(log.events, expected);
}

// Runs of cells, written cell by cell and run by run: the same writes and
// flushes, also where a row spills over the buffer (32768 cells fill it).
// A user sees nothing of it but the same pieces arriving at a pipe.
TEST(RowWriter, RunsOfCellsLeaveAsTheirCellsOneByOne) {
  // After the two-byte lead, 32767 cells fill the 65536 bytes exactly, so the next cell drains
  // them. In the last row 0.5 drains the lead at once, and -0.0 later drains a buffer four bytes
  // short of full.
  const std::vector<std::vector<std::pair<double, std::size_t>>> rows = {
      {},
      {{-1.0, 2}, {0.0, 1}, {1.0, 3}},
      {{1.0, 0}, {0.0, 0}, {-1.0, 5}},
      {{1.0, 32767}, {-1.0, 1}, {0.0, 1}},
      {{-1.0, 40000}, {0.0, 30000}, {1.0, 70000}},
      {{0.5, 2}, {1.0, 32766}, {-0.0, 1}, {1.0, 2000}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    WriteLog by_cell;
    WriteLog by_run;
    std::ostream by_cell_out(&by_cell);
    std::ostream by_run_out(&by_run);
    RowWriter cells(by_cell_out);
    RowWriter runs(by_run_out);
    cells.begin_row();
    runs.begin_row();
    for (const auto& [value, count] : rows[i]) {
      for (std::size_t k = 0; k < count; ++k) {
        cells.write_cell(value);
      }
      runs.write_cells(value, count);
    }
    ASSERT_TRUE(cells.end_row());
    ASSERT_TRUE(runs.end_row());
    EXPECT_EQ(by_run.events, by_cell.events) << "row " << i;
  }
}

TEST(RowWriter, RunsOfCellsShowTheirValues) {
  std::ostringstream out;
  RowWriter row(out);
  row.begin_row();
  row.write_cells(-1.0, 2);
  row.write_cells(0.0, 1);
  row.write_cells(1.0, 3);
  // Neither 2.5 nor -0.0 has a ready pattern, so each of these cells goes through the stream.
  row.write_cells(2.5, 2);
  row.write_cells(-0.0, 1);
  ASSERT_TRUE(row.end_row());
  EXPECT_EQ(Bytes(out.str()), "  -1-1 0 1 1 12.52.5-0\n");
}

TEST(RowWriter, EndOfRowReportsAStreamThatCannotBeWritten) {
  FullDevice device;
  std::ostream out(&device);
  RowWriter table(out);
  table.begin_row();
  // This only fills the buffer; the device is first reached when end_row drains it, so the failure
  // shows there.
  table.write_cell(1.0);
  EXPECT_FALSE(table.end_row());
}

}  // namespace
