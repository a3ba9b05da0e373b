// The page's one bridge to the program's C++: every function, enum and value
// object the page's scripts call, by name.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "web/bridge/fields.h"
#include "web/bridge/picture.h"
#include "web/bridge/run_values.h"

namespace {

using emscripten::val;

// The values as a Float64Array of their own, copied out of the module's
// memory, which grows and so moves.
val float64_array(const std::vector<double>& values) {
  return val::global("Float64Array")
      .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

val sweep_values_of(double minimum, double maximum, double increment,
                    int count) {
  return float64_array(
      sweep_values({minimum, maximum, increment},
                   count > 0 ? static_cast<std::size_t>(count) : 0));
}

FieldVerdict judge(const std::string& text) { return judge_field(text); }
std::string stepped(const std::string& text, int direction) {
  return stepped_text(text, direction);
}
double position_of(const std::string& text) { return step_position(text); }
HeldValues held(const std::string& answers) { return held_values(answers); }
int start_of_table() { return static_cast<int>(table_start()); }

}  // namespace

EMSCRIPTEN_BINDINGS(page) {
  using emscripten::function;
  using emscripten::value_array;
  using emscripten::value_object;

  emscripten::enum_<Verdict>("Verdict")
      .value("number", Verdict::kNumber)
      .value("missing", Verdict::kMissing)
      .value("textAfter", Verdict::kTextAfter)
      .value("notANumber", Verdict::kNotANumber)
      .value("outOfRange", Verdict::kOutOfRange);
  value_object<FieldVerdict>("FieldVerdict")
      .field("verdict", &FieldVerdict::verdict)
      .field("words", &FieldVerdict::words)
      .field("value", &FieldVerdict::value);
  function("judgeField", &judge);
  function("numberText", &number_text);
  function("steppedText", &stepped);
  function("stepText", &step_text);
  function("stepPosition", &position_of);

  value_array<std::array<double, kAnswerCount>>("AnswerValues")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>())
      .element(emscripten::index<2>())
      .element(emscripten::index<3>())
      .element(emscripten::index<4>())
      .element(emscripten::index<5>());
  value_array<std::array<bool, kAnswerCount>>("AnswersRead")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>())
      .element(emscripten::index<2>())
      .element(emscripten::index<3>())
      .element(emscripten::index<4>())
      .element(emscripten::index<5>());
  value_object<HeldValues>("HeldValues")
      .field("values", &HeldValues::values)
      .field("read", &HeldValues::read);
  function("heldValues", &held);
  function("tableStart", &start_of_table);
  function("outputLimitError", &output_limit_error);

  value_array<NeuronValues>("NeuronValues")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>())
      .element(emscripten::index<2>());
  value_array<Inputs>("Inputs")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>());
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
}
