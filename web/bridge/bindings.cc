// The page's one bridge to the program's C++: every function, enum and value
// object the page's scripts call, by name.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "web/bridge/fields.h"
#include "web/bridge/learning.h"
#include "web/bridge/picture.h"
#include "web/bridge/run_values.h"

namespace {

using emscripten::val;

// Registers the std::array `Array` as a JavaScript array of its elements.
template <typename Array, std::size_t... kIndex>
void register_array(const char* name, std::index_sequence<kIndex...>) {
  // The fold adds one accessor per index in order, so element i in C++ is element i in JavaScript.
  // The registration is completed when `array` is destroyed at the end of this function.
  emscripten::value_array<Array> array(name);
  (array.element(emscripten::index<kIndex>()), ...);
}
template <typename Array>
void register_array(const char* name) {
  // An array of three gives the indices 0, 1, 2, so the JavaScript length follows the C++ type and
  // needs no count here.
  register_array<Array>(name,
                        std::make_index_sequence<std::tuple_size_v<Array>>());
}

// The values as a Float64Array of their own, copied out of the module's
// memory, which grows and so moves.
val float64_array(const std::vector<double>& values) {
  // The view only borrows the vector's storage; Float64Array's constructor, given a typed array,
  // copies the elements. The result therefore outlives the temporary vectors that callers pass.
  return val::global("Float64Array")
      .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// A count of zero or less becomes 0 before the cast: -1 cast directly to std::size_t would ask for
// an enormous table.
val sweep_values_of(double minimum, double maximum, double increment,
                    int count) {
  return float64_array(
      sweep_values({minimum, maximum, increment},
                   count > 0 ? static_cast<std::size_t>(count) : 0));
}

// Takes a std::string, which embind makes from a JavaScript string, where judge_field takes a
// string_view. The string lives until the call returns, so the view stays valid, and the verdict
// owns its words.
FieldVerdict judge(const std::string& text) { return judge_field(text); }
std::string stepped(const std::string& text, int direction) {
  return stepped_text(text, direction);
}
double position_of(const std::string& text) { return step_position(text); }

// As for the sweep's count, a side of zero or less is passed as 0, never as a wrapped huge size.
val fine_outputs_of(const NeuronValues& neuron, double low, double high,
                    int side) {
  return float64_array(fine_outputs(
      neuron, low, high, side > 0 ? static_cast<std::size_t>(side) : 0));
}
HeldValues held(const std::string& answers) { return held_values(answers); }
int start_of_table() { return static_cast<int>(table_start()); }

// A training from the page's examples, each { inputs: [input 0, input 1],
// target }; null when the library refuses it.
std::unique_ptr<PageTraining> make_training(const NeuronValues& start,
                                            double rate, const val& examples) {
  // The examples are copied in the page's order, so the index a step reports as its example is
  // also the index in the page's own list.
  std::vector<TrainingExample> list;
  const auto count = examples["length"].as<std::size_t>();
  for (std::size_t i = 0; i < count; ++i) {
    const val example = examples[i];
    const val inputs = example["inputs"];
    list.push_back({{inputs[0].as<double>(), inputs[1].as<double>()},
                    example["target"].as<double>()});
  }
  // A training that was made belongs to the JavaScript handle, and the page must call delete() on
  // it to free the C++ object.
  return PageTraining::make(start, rate, std::move(list));
}

// The epochs a slice of training ended: the first one's number, and each
// one's mistakes and values after it (weight(0), weight(1), bias in turn).
val train_slice(PageTraining& training, int limit, int most) {
  // This refers to the training's own list, which its next train() clears, so everything the page
  // gets is copied out before returning.
  const std::vector<EpochShown>& ended = training.train(limit, most);
  std::vector<double> mistakes;
  std::vector<double> values;
  for (const EpochShown& epoch : ended) {
    mistakes.push_back(epoch.mistakes);
    // The values are laid flat, three to an epoch: those of the epoch at index i start at 3 * i,
    // so two epochs give two mistakes and six values.
    values.insert(values.end(), epoch.after.begin(), epoch.after.end());
  }
  val slice = val::object();
  // An empty slice has 0 as its first number and two empty arrays; front() may not be called on an
  // empty list.
  slice.set("first", ended.empty() ? 0 : ended.front().number);
  slice.set("mistakes", float64_array(mistakes));
  slice.set("values", float64_array(values));
  return slice;
}

}  // namespace

// Runs when the module starts. A type may be registered after a function that uses it, but one
// never registered shows only when the page calls such a function, which then throws.
EMSCRIPTEN_BINDINGS(page) {
  using emscripten::function;
  using emscripten::value_object;

  // The strings are the names the scripts use: a C++ enumerator can be renamed freely, but a
  // changed string breaks the page.
  emscripten::enum_<Verdict>("Verdict")
      .value("number", Verdict::kNumber)
      .value("missing", Verdict::kMissing)
      .value("textAfter", Verdict::kTextAfter)
      .value("notANumber", Verdict::kNotANumber)
      .value("outOfRange", Verdict::kOutOfRange);
  // A value object crosses as a plain JavaScript object holding copies, so the page has nothing to
  // delete and its changes do not reach C++.
  value_object<FieldVerdict>("FieldVerdict")
      .field("verdict", &FieldVerdict::verdict)
      .field("words", &FieldVerdict::words)
      .field("value", &FieldVerdict::value);
  function("judgeField", &judge);
  function("numberText", &number_text);
  function("steppedText", &stepped);
  function("stepText", &step_text);
  function("stepPosition", &position_of);
  function("incrementWords", &increment_words);

  register_array<std::array<double, kAnswerCount>>("AnswerValues");
  register_array<std::array<bool, kAnswerCount>>("AnswersRead");
  value_object<HeldValues>("HeldValues")
      .field("values", &HeldValues::values)
      .field("read", &HeldValues::read);
  function("heldValues", &held);
  function("tableStart", &start_of_table);
  function("outputLimitError", &output_limit_error);

  // These must remain array types distinct from each other and from the answers' arrays above:
  // embind refuses to register one C++ type twice, even under another name.
  register_array<NeuronValues>("NeuronValues");
  register_array<Inputs>("Inputs");
  function("sweepValues", &sweep_values_of);
  function("cellSum", &cell_sum);
  function("cellOutput", &cell_output);
  value_object<Extent>("Extent")
      .field("low", &Extent::low)
      .field("high", &Extent::high)
      .field("drawn", &Extent::drawn);
  function("pictureExtent", &picture_extent);
  value_object<DecisionLine>("DecisionLine")
      .field("drawn", &DecisionLine::drawn)
      .field("from", &DecisionLine::from)
      .field("to", &DecisionLine::to);
  function("decisionLine", &decision_line);
  function("lineWords", &line_words);
  value_object<WeightArrow>("WeightArrow")
      .field("drawn", &WeightArrow::drawn)
      .field("from", &WeightArrow::from)
      .field("to", &WeightArrow::to);
  function("weightArrow", &weight_arrow);
  function("fineOutputs", &fine_outputs_of);

  emscripten::enum_<Halt>("Halt")
      .value("none", Halt::kNone)
      .value("refused", Halt::kRefused)
      .value("lastEpochNumber", Halt::kLastEpochNumber);
  // The page should look at halt first: a step asked of a training already halted has only that
  // field set, the others keeping their defaults.
  value_object<StepShown>("StepShown")
      .field("halt", &StepShown::halt)
      .field("epoch", &StepShown::epoch)
      .field("example", &StepShown::example)
      .field("inputs", &StepShown::inputs)
      .field("target", &StepShown::target)
      .field("sum", &StepShown::sum)
      .field("output", &StepShown::output)
      .field("mistake", &StepShown::mistake)
      .field("delta", &StepShown::delta)
      .field("before", &StepShown::before)
      .field("after", &StepShown::after)
      .field("endedEpoch", &StepShown::ended_epoch);
  value_object<EpochShown>("EpochShown")
      .field("number", &EpochShown::number)
      .field("mistakes", &EpochShown::mistakes)
      .field("after", &EpochShown::after);
  value_object<TrainingState>("TrainingState")
      .field("values", &TrainingState::values)
      .field("nextExample", &TrainingState::next_example)
      .field("converged", &TrainingState::converged)
      .field("halt", &TrainingState::halt)
      .field("repeats", &TrainingState::repeats)
      .field("last", &TrainingState::last);
  // No constructor is bound, so scripts get a training only through make, which can give null.
  // train_slice becomes a method because its first parameter is the training.
  emscripten::class_<PageTraining>("PageTraining")
      .class_function("make", &make_training)
      .function("step", &PageTraining::step)
      .function("lastStep", &PageTraining::last_step)
      .function("finishEpoch", &PageTraining::finish_epoch)
      .function("train", &train_slice)
      .function("reset", &PageTraining::reset)
      .function("state", &PageTraining::state);
}
