#include "driver/cell_runs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Cells written as text, one character each: '-' for -1, '0' and '1'.
std::vector<double> cells_of(const std::string& text) {
  std::vector<double> cells;
  for (const char c : text) {
    cells.push_back(c == '-' ? -1.0 : c == '0' ? 0.0 : 1.0);
  }
  return cells;
}

// A row's cells as the search looks at them: past `budget` looks it throws,
// so a search that makes no progress ends its test at once.
class BudgetedCells {
 public:
  BudgetedCells(std::function<double(std::size_t)> cell_at, int budget)
      : cell_at_(std::move(cell_at)), budget_(budget) {}
  double operator()(std::size_t k) {
    if (++looks_ > budget_) {
      throw std::runtime_error("the search went on past its budget of looks");
    }
    return cell_at_(k);
  }

 private:
  std::function<double(std::size_t)> cell_at_;
  int budget_;
  int looks_ = 0;
};

// Two searches of a row of up to 15 cells look at most 4 cells each.
constexpr int kShortRowLooks = 8;

// The runs as text, each "cell x count", to compare in one line.
std::string runs_text(const CellRuns& runs) {
  std::string text;
  for (const CellRun& run : runs) {
    text += std::to_string(static_cast<int>(run.cell)) + "x" +
            std::to_string(run.count) + " ";
  }
  return text;
}

TEST(FindCellRuns, SplitsAMonotoneRowIntoItsThreeRuns) {
  const struct {
    const char* cells;
    CellOrder order;
    const char* runs;
  } cases[] = {
      {"", CellOrder::kRising, "-1x0 0x0 1x0 "},
      {"", CellOrder::kFalling, "1x0 0x0 -1x0 "},
      {"-", CellOrder::kRising, "-1x1 0x0 1x0 "},
      {"0", CellOrder::kRising, "-1x0 0x1 1x0 "},
      {"1", CellOrder::kRising, "-1x0 0x0 1x1 "},
      {"1", CellOrder::kFalling, "1x1 0x0 -1x0 "},
      {"--00111", CellOrder::kRising, "-1x2 0x2 1x3 "},
      {"---1", CellOrder::kRising, "-1x3 0x0 1x1 "},
      {"0000", CellOrder::kRising, "-1x0 0x4 1x0 "},
      {"0000", CellOrder::kFalling, "1x0 0x4 -1x0 "},
      {"-111111111", CellOrder::kRising, "-1x1 0x0 1x9 "},
      {"1110------", CellOrder::kFalling, "1x3 0x1 -1x6 "},
      {"00--", CellOrder::kFalling, "1x0 0x2 -1x2 "},
      {"11111", CellOrder::kFalling, "1x5 0x0 -1x0 "},
      {"-----", CellOrder::kFalling, "1x0 0x0 -1x5 "},
  };
  for (const auto& c : cases) {
    const std::vector<double> cells = cells_of(c.cells);
    BudgetedCells cell_at([&](std::size_t k) { return cells[k]; },
                          kShortRowLooks);
    const CellRuns runs =
        find_cell_runs(cells.size(), c.order, std::ref(cell_at));
    EXPECT_EQ(runs_text(runs), c.runs) << '"' << c.cells << '"';
  }
}

TEST(FindCellRuns, FindsEveryPlaceOfTheBoundsInShortRows) {
  for (std::size_t count = 0; count <= 9; ++count) {
    for (std::size_t first_end = 0; first_end <= count; ++first_end) {
      for (std::size_t zero_end = first_end; zero_end <= count; ++zero_end) {
        for (const CellOrder order :
             {CellOrder::kRising, CellOrder::kFalling}) {
          const double outer = order == CellOrder::kRising ? -1.0 : 1.0;
          BudgetedCells cell_at(
              [&](std::size_t k) {
                return k < first_end ? outer : k < zero_end ? 0.0 : -outer;
              },
              kShortRowLooks);
          const CellRuns runs = find_cell_runs(count, order, std::ref(cell_at));
          const CellRuns expected = {{{outer, first_end},
                                      {0.0, zero_end - first_end},
                                      {-outer, count - zero_end}}};
          EXPECT_EQ(runs_text(runs), runs_text(expected))
              << count << " " << first_end << " " << zero_end;
        }
      }
    }
  }
}

// The count of looks pins the mechanism; a user sees a row of millions of
// cells written at once.
TEST(FindCellRuns, LooksAtFewCellsOfALongRow) {
  // A million cells, -1 below 400000, 0 up to 400002, 1 above.
  constexpr std::size_t kCount = 1000000;
  // Two searches of at most 20 steps each.
  BudgetedCells cell_at(
      [](std::size_t k) { return k < 400000   ? -1.0
                                 : k < 400003 ? 0.0
                                              : 1.0; },
      40);
  const CellRuns runs =
      find_cell_runs(kCount, CellOrder::kRising, std::ref(cell_at));
  EXPECT_EQ(runs_text(runs), "-1x400000 0x3 1x599997 ");
}

}  // namespace
