// Time of the response table into /dev/null, medians of repetitions, each
// against baselines from the same run:
// - the byte-copying limit: the same table's ready rows copied into a
//   buffer and written, one write a row;
// - the plain way: every cell through `out << std::setw(2) << value`;
// - the per-cell path: a derived neuron with the same threshold, whose
//   every cell goes through output().
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/copy_rows.h"
#include "driver/table.h"
#include "neuron/neuron.h"
#include "testutil/reference/plain_table.h"
#include "testutil/reference/table_paths.h"

namespace {

// The diagonal table: weights 1 and -1, bias 0, both inputs from 0 by 1.
void configure(Neuron& neuron) {
  neuron.weight(0) = 1.0;
  neuron.weight(1) = -1.0;
  neuron.bias() = 0.0;
}

SweepRange sweep_of(const benchmark::State& state) {
  return {0.0, static_cast<double>(state.range(0)), 1.0};
}

void count_cells(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

template <typename NeuronType,
          void (*Write)(Neuron&, const SweepRange&, std::ostream&)>
void table_benchmark(benchmark::State& state) {
  std::ofstream out("/dev/null");
  NeuronType neuron(2);
  configure(neuron);
  for (auto _ : state) {
    Write(neuron, sweep_of(state), out);
  }
  if (!out) {
    state.SkipWithError("could not write /dev/null");
  }
  count_cells(state);
}

void copy_limit_benchmark(benchmark::State& state) {
  Neuron neuron(2);
  configure(neuron);
  std::ostringstream table;
  write_table(neuron, sweep_of(state), table);
  const std::string rows = table.str();
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    if (fd < 0 || !copy_rows(rows, fd)) {
      state.SkipWithError("could not write /dev/null");
      break;
    }
  }
  if (fd >= 0) {
    ::close(fd);
  }
  count_cells(state);
}

// Keeps the median real time of each benchmark while reporting as usual.
class MedianRecorder : public benchmark::ConsoleReporter {
 public:
  MedianRecorder() : ConsoleReporter(OO_None) {}

  std::map<std::string, double> medians;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name + "/" + run.run_name.args] =
            run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void add(const char* name, void (*benchmark)(benchmark::State&), int side) {
  benchmark::RegisterBenchmark(name, benchmark)
      ->Arg(side)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(9);
}

void print_ratio(const MedianRecorder& reporter, const std::string& over,
                 const std::string& under, int side) {
  const std::string suffix = "/" + std::to_string(side);
  const auto a = reporter.medians.find(over + suffix);
  const auto b = reporter.medians.find(under + suffix);
  if (a != reporter.medians.end() && b != reporter.medians.end()) {
    std::cout << over << " / " << under << ", " << side << " x " << side << ": "
              << std::fixed << std::setprecision(2) << a->second / b->second
              << " (medians)\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Interleaved by size, so that a slow spell of the machine touches all.
  for (const int side : {300, 3000, 10000}) {
    add("table/writer", table_benchmark<Neuron, write_table>, side);
    add("table/copy_limit", copy_limit_benchmark, side);
    if (side <= 3000) {
      add("table/per_cell", table_benchmark<SameThreshold, write_table>, side);
      add("table/plain_stream", table_benchmark<Neuron, write_plain_table>,
          side);
    }
  }
  benchmark::Initialize(&argc, argv);
  MedianRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const int side : {300, 3000, 10000}) {
    print_ratio(reporter, "table/writer", "table/copy_limit", side);
    print_ratio(reporter, "table/per_cell", "table/writer", side);
    print_ratio(reporter, "table/plain_stream", "table/writer", side);
  }
  benchmark::Shutdown();
  return 0;
}
