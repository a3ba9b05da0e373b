#include "driver/table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "driver/cell_runs.h"
#include "driver/row_writer.h"

namespace {

// Every cell through output(), as a derived activation may return anything.
// A row whose output has failed stops at the end of its block of
// `held_columns` columns, where the runs below stop too.
void write_cell_by_cell(Neuron& neuron, const SweepRange& range,
                        RowWriter& rows, std::size_t held_columns) {
  // The indices are always in domain, so look each input up once. The
  // sweep is a local, so its bounds stay in registers across the calls of
  // the per-cell path.
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  const SweepValues values(range);
  for (const double row : values) {
    row_input = row;
    rows.begin_row();
    std::size_t in_block = 0;
    for (const double column : values) {
      column_input = column;
      rows.write_cell(neuron.output());
      if (++in_block == held_columns) {
        in_block = 0;
        if (rows.failed()) {
          break;
        }
      }
    }
    if (!rows.end_row()) {
      return;
    }
  }
}

// Columns in the sweep, counted up to `limit`.
std::size_t count_columns(const SweepRange& range, std::size_t limit) {
  const SweepValues values(range);
  std::size_t count = 0;
  for (SweepValues::Iterator column = values.begin();
       count < limit && column != values.end(); ++column) {
    ++count;
  }
  return count;
}

// The columns of a sweep, walked once as the first row reaches them. Every
// stride-th one is kept, at most `capacity` of them: when they fill, every
// second one goes and the stride doubles. So memory stays bounded however
// wide the row, and any column is found again from the kept one before it
// in fewer than stride additions, the very sums the sweep's walk makes.
class ColumnIndex {
 public:
  ColumnIndex(const SweepRange& range, std::size_t capacity)
      : capacity_(std::max(capacity, std::size_t{2})),
        increment_(range.increment),
        next_(SweepValues(range).begin()),
        end_(SweepValues(range).end()) {
    // Taken once: growing the vector would hold the old and the new at once.
    kept_.reserve(count_columns(range, capacity_));
  }

  // Walks on to column `end` (not included) unless the sweep ends first;
  // gives the last column walked plus one, or `end`.
  std::uint64_t walk_to(std::uint64_t end) {
    for (; walked_ < end && next_ != end_; ++next_, ++walked_) {
      if ((walked_ & stride_mask()) == 0) {
        keep(*next_);
      }
    }
    return std::min(end, walked_);
  }

  // Whether the sweep has a column `k`, for k up to the columns walked.
  bool has_column(std::uint64_t k) const {
    return k < walked_ || next_ != end_;
  }

  // Column `k`, walked already.
  double at(std::uint64_t k) const { return *from_kept(k); }

  // The first column k in [begin, end), all walked, whose value makes
  // `reached` hold, or `end`; `reached` must hold at every column after one
  // where it holds. A binary search over the kept columns, then a walk over
  // fewer than two strides.
  template <typename Reached>
  std::uint64_t first_reached(std::uint64_t begin, std::uint64_t end,
                              Reached reached) const {
    const std::size_t low = first_kept_from(begin);
    const std::size_t high = first_kept_from(end);
    const std::size_t place = cell_runs_internal::first_reached(
        low, high, [&](std::size_t j) { return reached(kept_[j]); });
    // Past the kept column before `place`, and at most the one at it.
    std::uint64_t k = place == low ? begin : kept_column(place - 1) + 1;
    const std::uint64_t last = place == high ? end : kept_column(place);
    if (k < last) {
      for (SweepValues::Iterator column = from_kept(k); k < last;
           ++k, ++column) {
        if (reached(*column)) {
          return k;
        }
      }
    }
    return last;
  }

 private:
  std::uint64_t stride_mask() const {
    return (std::uint64_t{1} << stride_shift_) - 1;
  }
  std::uint64_t kept_column(std::size_t place) const {
    return std::uint64_t{place} << stride_shift_;
  }
  // The place in kept_ of the first kept column at or after column `k`.
  std::size_t first_kept_from(std::uint64_t k) const {
    return static_cast<std::size_t>((k + stride_mask()) >> stride_shift_);
  }
  // Column `k` reached from the kept column at or before it.
  SweepValues::Iterator from_kept(std::uint64_t k) const {
    SweepValues::Iterator column(
        kept_[static_cast<std::size_t>(k >> stride_shift_)], increment_);
    for (std::uint64_t steps = k & stride_mask(); steps > 0; --steps) {
      ++column;
    }
    return column;
  }

  void keep(double column) {
    if (kept_.size() == capacity_) {
      for (std::size_t i = 0; 2 * i < kept_.size(); ++i) {
        kept_[i] = kept_[2 * i];
      }
      kept_.resize((kept_.size() + 1) / 2);
      ++stride_shift_;
      if ((walked_ & stride_mask()) != 0) {
        return;  // not a column of the doubled stride
      }
    }
    kept_.push_back(column);
  }

  std::size_t capacity_;
  double increment_;
  std::vector<double> kept_;  // columns 0, stride, 2 * stride, ...
  int stride_shift_ = 0;      // the stride is 2^stride_shift_
  std::uint64_t walked_ = 0;  // columns walked
  SweepValues::Iterator next_;
  SweepValues::End end_;
};

void write_runs(RowWriter& rows, const CellRuns& runs) {
  for (const CellRun& run : runs) {
    rows.write_cells(run.cell, run.count);
  }
}

// Neuron's own output() at (row, column) is the sign of
// fl(fl(w1 * column) + fl(fl(w0 * row) + bias)). Rounding is monotone, so
// along a row (columns strictly increasing) the products never fall when w1
// has no sign bit and never rise when it has, and so neither do the sums;
// zeros of either sign all give 0. A not-a-number comes only from
// infinities, and always where its -1 fits: -inf + inf at the low end; a row
// part of -inf, or a w1 that is nan, makes every cell -1; w1 = +-inf gives
// nan at a zero column, beside the -inf products whose cells are -1 too.
// Each row is therefore at most three runs, found by binary search on the
// very sums output() would take, block by block of `held_columns`.
void write_threshold_runs(Neuron& neuron, const SweepRange& range,
                          RowWriter& rows, std::size_t held_columns) {
  double& row_input = neuron.input(0);
  double& column_input = neuron.input(1);
  const double weight0 = neuron.weight(0);
  const double weight1 = neuron.weight(1);
  const double bias = neuron.bias();
  const CellOrder order =
      std::signbit(weight1) ? CellOrder::kFalling : CellOrder::kRising;

  ColumnIndex columns(range, held_columns);
  for (const double row : SweepValues(range)) {
    row_input = row;
    rows.begin_row();
    // In output()'s order: product first, then added to the sum so far.
    const double row_part = weight0 * row + bias;
    const auto cell_of = [&](double column) {
      return neuron.Neuron::activation(weight1 * column + row_part);
    };
    std::uint64_t begin = 0;
    do {
      const std::uint64_t end = columns.walk_to(begin + held_columns);
      const auto search = [&](std::size_t first, std::size_t last,
                              auto reached) {
        const auto reached_at = [&](double column) {
          return reached(cell_of(column));
        };
        return static_cast<std::size_t>(
            columns.first_reached(begin + first, begin + last, reached_at) -
            begin);
      };
      write_runs(rows,
                 find_cell_runs_with(static_cast<std::size_t>(end - begin),
                                     order, search));
      begin = end;
      // A failed output ends even a row of 2^53 cells at once.
    } while (columns.has_column(begin) && !rows.failed());
    column_input = columns.at(begin - 1);
    if (!rows.end_row()) {
      return;
    }
  }
}

}  // namespace

void write_table(Neuron& neuron, const SweepRange& range, std::ostream& out) {
  write_table_in_blocks(neuron, range, out, kMaxHeldColumns);
}

void write_table_in_blocks(Neuron& neuron, const SweepRange& range,
                           std::ostream& out, std::size_t held_columns) {
  RowWriter rows(out);
  // Only Neuron's own activation is known to be the sign of the sum.
  held_columns = std::max(held_columns, std::size_t{1});
  if (typeid(neuron) == typeid(Neuron)) {
    write_threshold_runs(neuron, range, rows, held_columns);
  } else {
    write_cell_by_cell(neuron, range, rows, held_columns);
  }
}
