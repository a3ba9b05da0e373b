// Cells per second of the response table: the program's table writer against
// the plain way, every cell through `out << std::setw(2) << value`, both into
// /dev/null in the same run. Prints the ratio of their median times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "driver/table.h"
#include "neuron/neuron.h"
#include "tests/plain_table.h"

namespace {

// The diagonal table: weights 1 and -1, bias 0, both inputs from 0 by 1.
void configure(Neuron& neuron) {
  neuron.weight(0) = 1.0;
  neuron.weight(1) = -1.0;
  neuron.bias() = 0.0;
}

template <void (*Write)(Neuron&, const SweepRange&, std::ostream&)>
void table_benchmark(benchmark::State& state) {
  const auto side = static_cast<double>(state.range(0));
  std::ofstream out("/dev/null");
  Neuron neuron(2);
  configure(neuron);
  for (auto _ : state) {
    Write(neuron, {0.0, side, 1.0}, out);
  }
  if (!out) {
    state.SkipWithError("could not write /dev/null");
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(side * side));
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

}  // namespace

int main(int argc, char** argv) {
  for (const int side : {300, 3000}) {
    benchmark::RegisterBenchmark("table/writer", table_benchmark<write_table>)
        ->Arg(side)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("table/plain_stream",
                                 table_benchmark<write_plain_table>)
        ->Arg(side)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
  }
  benchmark::Initialize(&argc, argv);
  MedianRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const int side : {300, 3000}) {
    const std::string suffix = "/" + std::to_string(side);
    const auto writer = reporter.medians.find("table/writer" + suffix);
    const auto plain = reporter.medians.find("table/plain_stream" + suffix);
    if (writer != reporter.medians.end() && plain != reporter.medians.end()) {
      std::cout << "plain stream / table writer, " << side << " x " << side
                << ": " << std::fixed << std::setprecision(1)
                << plain->second / writer->second
                << " times faster (medians)\n";
    }
  }
  benchmark::Shutdown();
  return 0;
}
