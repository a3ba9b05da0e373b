#include "driver/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "testutil/reference/dialogue_text.h"

namespace {

// Where the program's standard output and standard error go.
enum class Place {
  kOneTerminal,  // the terminal the answers are typed at
  kOnePipe,      // one pipe or one open file; the answers from another pipe
  kApart,        // each a pipe of its own
};

// The system as the console sees it. On a terminal in canonical mode a read
// takes one line; a line pasted before the start was echoed at once, and the
// system counts it as waiting (FIONREAD) unless `count_fails`; a line typed
// at a prompt is echoed when it is typed, after all that was written before.
// `screen` is what a person sees where both streams meet, and `written` each
// stream's own bytes.
class PersonAtConsole final : public DescriptorCalls {
 public:
  PersonAtConsole(Place place, std::vector<std::string> pasted,
                  std::vector<std::string> typed, bool count_fails)
      : place_(place),
        pasted_(std::move(pasted)),
        typed_(std::move(typed)),
        count_fails_(count_fails) {
    if (place_ == Place::kOneTerminal) {
      for (const std::string& line : pasted_) {
        screen += line;
      }
    }
  }

  Transfer read(int /*descriptor*/, char* data, std::size_t size) override {
    std::string line;
    if (next_pasted_ < pasted_.size()) {
      line = pasted_[next_pasted_++];
    } else if (next_typed_ < typed_.size()) {
      line = typed_[next_typed_++];
      if (place_ == Place::kOneTerminal) {
        screen += line;  // the echo
      }
    }
    const std::size_t count = std::min(line.size(), size);
    std::copy_n(line.data(), count, data);
    return {count, 0};
  }
  Transfer write(int descriptor, const char* data, std::size_t size) override {
    written[descriptor].append(data, size);
    if (place_ != Place::kApart) {
      screen.append(data, size);
    }
    return {size, 0};
  }
  bool seek_by(int /*descriptor*/, long /*offset*/) override { return false; }
  bool seekable_file(int /*descriptor*/) override { return false; }
  bool same_terminal(int /*first*/, int /*second*/) override {
    return place_ == Place::kOneTerminal;
  }
  bool same_file_or_pipe(int first, int second) override {
    return place_ == Place::kOnePipe && first != 0 && second != 0;
  }
  bool echoes_typing(int /*descriptor*/) override {
    return place_ == Place::kOneTerminal;
  }
  std::optional<std::size_t> typed_ahead(int /*descriptor*/) override {
    if (count_fails_) {
      return std::nullopt;
    }
    std::size_t count = 0;
    for (std::size_t i = next_pasted_; i < pasted_.size(); ++i) {
      count += pasted_[i].size();
    }
    return count;
  }

  std::string screen;
  std::string written[3];

 private:
  Place place_;
  std::vector<std::string> pasted_;
  std::vector<std::string> typed_;
  bool count_fails_;
  std::size_t next_pasted_ = 0;
  std::size_t next_typed_ = 0;
};

int run_at(PersonAtConsole& system) {
  Console console(system);
  return run_program(console.in(), console.out(), console.err(), {});
}

// A message starts a line of its own wherever output and errors meet, and
// only there; the run ends at a line start only on a terminal. Standard
// output's own bytes are the same everywhere. A terminal that cannot say
// what waits to be read (FIONREAD fails) takes all that is read for typed
// ahead: a message never shares a line, at worst it comes below an empty one.
TEST(Console, EveryMessageStartsALineOfItsOwnWhereOutputAndErrorsMeet) {
  const std::string kBadWeight = "neuron-sim: weight(1): not a number: \"x\"\n";
  const std::string kTextAfterBias =
      "neuron-sim: bias: text after the number: \"7\"\n";
  const std::string kBadIncrement =
      "neuron-sim: increment: not a number: \"x\"\n";
  const std::string kPastedBadWeight = "-1 1.5 0.5\n1\nx\n0\n";
  const struct {
    const char* what;
    Place place;
    std::vector<std::string> pasted;
    std::vector<std::string> typed;
    bool count_fails;
    std::string screen;
    std::string output;  // standard output's own bytes
    std::string errors;  // standard error's
    int status;
  } cases[] = {
      {"pasted at a terminal",
       Place::kOneTerminal,
       {"-1 1.5 0.5\n", "1\n", "x\n", "0\n"},
       {},
       false,
       kPastedBadWeight + kOpening + "  weight(0):   weight(1): \n" +
           kBadWeight + "  please enter bias: " + kWorkedExampleTable,
       kDialogue + kWorkedExampleTable,
       "\n" + kBadWeight,
       1},
      {"pasted at a terminal that cannot count it",
       Place::kOneTerminal,
       {"-1 1.5 0.5\n", "1\n", "x\n", "0\n"},
       {},
       true,
       kPastedBadWeight + kOpening + "  weight(0):   weight(1): \n" +
           kBadWeight + "  please enter bias: " + kWorkedExampleTable,
       kDialogue + kWorkedExampleTable,
       "\n" + kBadWeight,
       1},
      // Three lines read after one prompt, so the count left after each read
      // tells whether the next one's echo came before it.
      {"the range pasted on three lines",
       Place::kOneTerminal,
       {"1\n", "2\n", "x\n", "1\n", "1\n", "0\n"},
       {},
       false,
       "1\n2\nx\n1\n1\n0\n" + kOpening + "\n" + kBadIncrement + kPrompts +
           kStalled,
       kDialogue + kStalled,
       "\n" + kBadIncrement,
       1},
      // The count goes down with each read: the third line was typed at the
      // prompt, and its echo ends that line.
      {"pasted in part, the rest typed at the same prompt",
       Place::kOneTerminal,
       {"1\n", "2\n"},
       {"x\n"},
       false,
       "1\n2\n" + kOpening + "x\n" + kBadIncrement + kPrompts + kStalled,
       kDialogue + kStalled,
       kBadIncrement,
       1},
      {"typed at the prompts",
       Place::kOneTerminal,
       {},
       {"1 0 1\n", "1\n", "1\n", "0 7\n"},
       false,
       kOpening + "1 0 1\n" + kPrompts.substr(0, 13) + "1\n" +
           kPrompts.substr(13, 13) + "1\n" + kPrompts.substr(26) + "0 7\n" +
           kTextAfterBias,
       kDialogue,
       kTextAfterBias,
       1},
      {"typed at the prompts of a terminal that cannot count what waits",
       Place::kOneTerminal,
       {},
       {"1 0 1\n", "1\n", "1\n", "0 7\n"},
       true,
       kOpening + "1 0 1\n" + kPrompts.substr(0, 13) + "1\n" +
           kPrompts.substr(13, 13) + "1\n" + kPrompts.substr(26) + "0 7\n" +
           "\n" + kTextAfterBias,
       kDialogue,
       "\n" + kTextAfterBias,
       1},
      // An answer sent by Ctrl-D without Enter: its echo holds the line.
      {"a bad answer without Enter",
       Place::kOneTerminal,
       {},
       {"1 2 x"},
       false,
       kOpening + "1 2 x\n" + kBadIncrement + kPrompts + kStalled,
       kDialogue + kStalled,
       "\n" + kBadIncrement,
       1},
      {"the bias without Enter",
       Place::kOneTerminal,
       {},
       {"1 0 1\n", "1\n", "1\n", "0"},
       false,
       kOpening + "1 0 1\n" + kPrompts.substr(0, 13) + "1\n" +
           kPrompts.substr(13, 13) + "1\n" + kPrompts.substr(26) + "0\n",
       kDialogue,
       "\n",
       0},
      {"one pipe",
       Place::kOnePipe,
       {},
       {"-1 1.5 0.5 1 x 0\n"},
       false,
       kOpening + "  weight(0):   weight(1): \n" + kBadWeight +
           "  please enter bias: " + kWorkedExampleTable,
       kDialogue + kWorkedExampleTable,
       "\n" + kBadWeight,
       1},
      {"one pipe, the table ends its line",
       Place::kOnePipe,
       {},
       {"-1 1.5 0.5 1 1 0 7\n"},
       false,
       kDialogue + kWorkedExampleTable + kTextAfterBias,
       kDialogue + kWorkedExampleTable,
       kTextAfterBias,
       1},
      {"one pipe, no message, no line end added",
       Place::kOnePipe,
       {},
       {"1 0 1 1 1 0\n"},
       false,
       kDialogue,
       kDialogue,
       "",
       0},
      {"apart",
       Place::kApart,
       {},
       {"-1 1.5 0.5 1 x 0\n"},
       false,
       "",
       kDialogue + kWorkedExampleTable,
       kBadWeight,
       1},
  };
  for (const auto& c : cases) {
    PersonAtConsole system(c.place, c.pasted, c.typed, c.count_fails);
    EXPECT_EQ(run_at(system), c.status) << c.what;
    EXPECT_EQ(system.screen, c.screen) << c.what;
    EXPECT_EQ(system.written[1], c.output) << c.what;
    EXPECT_EQ(system.written[2], c.errors) << c.what;
  }
}

}  // namespace
