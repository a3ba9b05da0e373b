#ifndef DRIVER_CELL_RUNS_H_
#define DRIVER_CELL_RUNS_H_

#include <array>
#include <cstddef>

// How the cells of a part of a row go, in index order: from -1 through 0
// to 1 (`kRising`), or from 1 through 0 to -1 (`kFalling`).
enum class CellOrder { kRising, kFalling };

// `count` cells of value `cell` in a row.
struct CellRun {
  double cell;
  std::size_t count;
};

// At most three runs, in row order; a run may be empty.
using CellRuns = std::array<CellRun, 3>;

// The cells `cell_at(0)` ... `cell_at(count - 1)` as runs, by binary search in
// O(log count) calls. Every cell must be -1.0, 0.0 or 1.0, never stepping
// against `order`; otherwise the runs are meaningless.
template <typename CellAt>
CellRuns find_cell_runs(std::size_t count, CellOrder order, CellAt cell_at);

// find_cell_runs through a search of one's own: `first_reached(begin, end,
// reached)` gives the first index in [begin, end) whose cell makes
// `reached(cell)` hold, or `end`, when it holds at every index after one
// where it holds. So a caller that can find cells faster than one by one
// looks at as few as it needs.
template <typename FirstReached>
CellRuns find_cell_runs_with(std::size_t count, CellOrder order,
                             FirstReached first_reached);

namespace cell_runs_internal {

// The first index in [begin, end) at which `reached` holds, or `end`; it must
// hold at every index after the first one.
template <typename Reached>
std::size_t first_reached(std::size_t begin, std::size_t end, Reached reached) {
  while (begin < end) {
    const std::size_t middle = begin + (end - begin) / 2;
    if (reached(middle)) {
      end = middle;
    } else {
      begin = middle + 1;
    }
  }
  return begin;
}

}  // namespace cell_runs_internal

template <typename FirstReached>
CellRuns find_cell_runs_with(std::size_t count, CellOrder order,
                             FirstReached first_reached) {
  if (order == CellOrder::kRising) {
    const std::size_t zeros =
        first_reached(0, count, [](double cell) { return cell >= 0.0; });
    const std::size_t ones =
        first_reached(zeros, count, [](double cell) { return cell > 0.0; });
    return {{{-1.0, zeros}, {0.0, ones - zeros}, {1.0, count - ones}}};
  }
  const std::size_t zeros =
      first_reached(0, count, [](double cell) { return cell <= 0.0; });
  const std::size_t minus_ones =
      first_reached(zeros, count, [](double cell) { return cell < 0.0; });
  return {
      {{1.0, zeros}, {0.0, minus_ones - zeros}, {-1.0, count - minus_ones}}};
}

template <typename CellAt>
CellRuns find_cell_runs(std::size_t count, CellOrder order, CellAt cell_at) {
  return find_cell_runs_with(
      count, order,
      [&cell_at](std::size_t begin, std::size_t end, auto reached) {
        return cell_runs_internal::first_reached(
            begin, end, [&](std::size_t k) { return reached(cell_at(k)); });
      });
}

#endif  // DRIVER_CELL_RUNS_H_
