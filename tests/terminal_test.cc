// Runs the built program on a pseudo-terminal, as a person types at it: the
// line discipline delivers a line at Enter, text without a line feed at
// Ctrl-D, and an end of input at a Ctrl-D on an empty line, after which
// every read waits for another Ctrl-D. What is typed is echoed when it is
// typed: before the prompts when it was pasted ahead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testutil/process/descriptors_posix.h"
#include "testutil/process/program_under_test.h"
#include "testutil/process/temporary_file.h"
#include "testutil/process/terminal_session.h"
#include "testutil/process/waiting.h"
#include "testutil/reference/dialogue_text.h"

namespace {

using std::chrono::milliseconds;

// How long a press of Ctrl-D is given to end the program before the next,
// where its reads cannot be seen.
constexpr milliseconds kSettle{700};

// A person types the last answer without Enter, then presses Ctrl-D until
// the program ends: once to send the text, once to end the input. A read
// that asked again after the end would wait for a third press.
TEST(AtATerminal, TheInputEndsAtTheSecondCtrlDWhateverTheLastAnswer) {
  const struct {
    const char* typed;
    int presses;
  } cases[] = {
      {"0 2 1 1 1 0", 2},           // digits
      {"0 2", 2},                   // an answer before the last
      {"-1 1.5 0.5 1 1 0.", 2},     // a point
      {"-1 1.5 0.5 1 1 5e-1", 2},   // an exponent
      {"-1 1.5 0.5 1 1 -", 2},      // a sign
      {"-1 1.5 0.5 1 1 1e", 2},     // failed text that may go on
      {"-1 1.5 0.5 1 1 1e400", 2},  // out of range, but digits may follow
      {"-1 1.5 0.5 1 1 x", 1},      // failed text that cannot: no wait at all
      {"-1 1.5 0.5 1 1 0 7", 1},    // refused text after the bias
  };
  for (const auto& c : cases) {
    TerminalSession session;
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.show_until(kRangePrompt, deadline_from_now()))
        << session.screen();
    ASSERT_TRUE(session.type(c.typed));
    int presses = 1;
    while (!session.ends_when_typed("\x04", kSettle) && presses < 5) {
      ++presses;
    }
    EXPECT_EQ(presses, c.presses) << c.typed;
  }
}

// The whole screen of a session whose answers are typed at their prompts,
// typed ahead, or pasted in one go before the program starts: each prompt
// is on the screen before the program waits for its answer; a message
// starts a line of its own, and the run ends at the start of a line, with
// no line feed added where the screen is at a line start already.
TEST(AtATerminal, EveryMessageHasALineOfItsOwnHoweverTheAnswersAreTyped) {
  const std::string kCommaHint =
      "; numbers are separated by white space and written with a decimal "
      "point (1.5)";
  const std::string kTextAfterBias =
      "neuron-sim: bias: text after the number: \"7\"\n";
  // Where the system cannot say how much typing waits, the echo of an
  // answer is not counted, so that a message never shares a line.
  const char* const kUncounted =
      "node tells a program nothing of the typing that waits (FIONREAD): "
      "after an answer typed at its prompt, a message or the end comes below "
      "an empty line";
  const std::string kBadIncrement =
      "neuron-sim: increment: not a number: \"x\"\n";
  struct Step {
    std::string prompt;  // typed once the screen ends with it
    const char* keys;
  };
  const struct {
    const char* what;
    const char* typed_ahead;
    std::vector<Step> steps;
    std::string screen;  // as written, line feeds shown as CR LF
    int status;
    bool echo;
    // What node keeps the program from seeing that the case needs, or null.
    const char* unseen_under_node = nullptr;
  } cases[] = {
      {"typed at the prompts, a bad answer",
       "",
       {{kRangePrompt, "0 2 1\n"}, {"  weight(0): ", "1,5\n"}},
       kOpening + "0 2 1\n  weight(0): 1,5\n  weight(1): \n" +
           "neuron-sim: weight(1): not a number: \",5\"" + kCommaHint + "\n" +
           "  please enter bias:    0 1\n   1 1\n",
       1,
       true},
      {"typed, an empty table, the bias without Enter",
       "",
       {{kRangePrompt, "2 2 1 1 1\n"}, {"  please enter bias: ", "1\x04\x04"}},
       kOpening + "2 2 1 1 1\n" + kPrompts + "1\n",
       0,
       true},
      {"typed, an empty table, the bias with Enter",
       "",
       {{kRangePrompt, "2 2 1 1 1\n"}, {"  please enter bias: ", "1\n"}},
       kOpening + "2 2 1 1 1\n" + kPrompts + "1\n",
       0,
       true,
       kUncounted},
      {"typed, text after the bias",
       "",
       {{kRangePrompt, "1 0 1 1 1\n"}, {"  please enter bias: ", "0 7\n"}},
       kOpening + "1 0 1 1 1\n" + kPrompts + "0 7\n" + kTextAfterBias,
       1,
       true,
       kUncounted},
      // One Ctrl-D sends the text, and the program ends at once: its echo
      // holds the line, so the message starts a line of its own.
      {"typed, text after the bias sent by Ctrl-D",
       "",
       {{kRangePrompt, "1 0 1 1 1\n"}, {"  please enter bias: ", "0 7\x04"}},
       kOpening + "1 0 1 1 1\n" + kPrompts + "0 7\n" + kTextAfterBias,
       1,
       true},
      {"typed, a bad answer sent by Ctrl-D",
       "",
       {{kRangePrompt, "1 2 x\x04"}},
       kOpening + "1 2 x\n" + kBadIncrement + kPrompts + kStalled,
       1,
       true},
      {"typed, the input ended by two Ctrl-D",
       "",
       {{kRangePrompt, "1 2 1 1\x04"}, {"  weight(0): ", "\x04"}},
       kOpening + "1 2 1 1  weight(0):   weight(1): \n" +
           "neuron-sim: weight(1): end of input\n" +
           "  please enter bias:    1\n",
       1,
       true},
      {"pasted, a bad answer",
       "-1 1.5 0.5\n1\nx\n0\n",
       {},
       "-1 1.5 0.5\n1\nx\n0\n" + kOpening + "  weight(0):   weight(1): \n" +
           "neuron-sim: weight(1): not a number: \"x\"\n" +
           "  please enter bias: " + kWorkedExampleTable,
       1,
       true},
      {"pasted, an empty table",
       "1 0 1\n1\n1\n0\n",
       {},
       "1 0 1\n1\n1\n0\n" + kDialogue + "\n",
       0,
       true},
      {"pasted, text after the bias",
       "1 0 1\n1\n1\n0 7\n",
       {},
       "1 0 1\n1\n1\n0 7\n" + kDialogue + "\n" + kTextAfterBias,
       1,
       true},
      {"pasted, the whole session on one line",
       "-1 1.5 0.5 1 1 0\n",
       {},
       "-1 1.5 0.5 1 1 0\n" + kDialogue + kWorkedExampleTable,
       0,
       true},
      {"pasted on one line, an empty table and text after the bias",
       "1 0 1 1 1 0 7\n",
       {},
       "1 0 1 1 1 0 7\n" + kDialogue + "\n" + kTextAfterBias,
       1,
       true},
      {"typed ahead in part, a bad answer typed at its prompt",
       "-1 1.5 0.5\n1\n",
       {{"  weight(1): ", "x\n"}},
       "-1 1.5 0.5\n1\n" + kOpening + "  weight(0):   weight(1): x\n" +
           "neuron-sim: weight(1): not a number: \"x\"\n" +
           "  please enter bias: " + kWorkedExampleTable,
       1,
       true,
       kUncounted},
      {"typed ahead in part, the rest typed at the same prompt",
       "1\n2\n",
       {{kRangePrompt, "x\n"}},
       "1\n2\n" + kOpening + "x\n" + kBadIncrement + kPrompts + kStalled,
       1,
       true,
       kUncounted},
      // Three lines are read after one prompt: what waits after each read
      // was echoed before the prompt all the same.
      {"pasted, the range on three lines, a bad increment",
       "1\n2\nx\n",
       {},
       "1\n2\nx\n" + kOpening + "\n" + kBadIncrement + kPrompts + kStalled,
       1,
       true},
      {"typed, not echoed (stty -echo)",
       "",
       {{kRangePrompt, "1 0 1 1 1\n"}, {"  please enter bias: ", "0 7\n"}},
       kDialogue + "\n" + kTextAfterBias,
       1,
       false,
       "node tells nothing of a terminal's modes (stty -echo)"},
  };
  std::string unseen;
  for (const auto& c : cases) {
    if (kUnderNode && c.unseen_under_node != nullptr) {
      if (unseen.find(c.unseen_under_node) == std::string::npos) {
        unseen +=
            (unseen.empty() ? "" : "; ") + std::string(c.unseen_under_node);
      }
      continue;
    }
    TerminalSetup setup;
    setup.typed_ahead = c.typed_ahead;
    setup.echo = c.echo;
    TerminalSession session(setup);
    ASSERT_TRUE(session.started()) << c.what;
    for (const Step& step : c.steps) {
      ASSERT_TRUE(session.show_until(TerminalSession::on_screen(step.prompt),
                                     deadline_from_now()))
          << c.what << "\n"
          << session.screen();
      ASSERT_TRUE(session.type(step.keys)) << c.what;
    }
    ASSERT_TRUE(session.ends()) << c.what << "\n" << session.screen();
    EXPECT_EQ(session.screen(), TerminalSession::on_screen(c.screen)) << c.what;
    EXPECT_EQ(session.status(), c.status) << c.what;
  }
  if (!unseen.empty()) {
    GTEST_SKIP() << unseen << ", as some cases need; the other cases passed";
  }
}

// Where one of the program's standard streams goes instead of the terminal.
enum class Place { kTerminal, kFile, kPipe };

const char* name(Place place) {
  switch (place) {
    case Place::kTerminal:
      return "terminal";
    case Place::kFile:
      return "file";
    case Place::kPipe:
      return "pipe";
  }
  return "?";
}

// One standard stream of the program put at a place: a file or a pipe of
// its own, or left on the terminal. Input holds `text` from the start.
class Stream {
 public:
  Stream(Place place, int descriptor, const std::string& text)
      : place_(place), descriptor_(descriptor), file_(text) {
    if (place_ == Place::kPipe && descriptor_ == 0) {
      const std::string::size_type size = text.size();
      ok_ = pipe_.created() && write(pipe_.write_end(), text.data(), size) ==
                                   static_cast<ssize_t>(size);
    } else {
      ok_ = pipe_.created() && !file_.path.empty();
    }
  }

  bool ok() const { return ok_; }

  // Runs in the child: the stream to its place.
  void take_place() const {
    if (place_ == Place::kFile) {
      dup2(file_.descriptor, descriptor_);
    } else if (place_ == Place::kPipe) {
      dup2(descriptor_ == 0 ? pipe_.read_end() : pipe_.write_end(),
           descriptor_);
    }
  }

  // Once the program has started: only the program holds the end it uses.
  void started() {
    if (descriptor_ == 0) {
      pipe_.close_read();
    } else {
      pipe_.close_write();
    }
  }

  // More input, through a pipe.
  bool send(const std::string& text) const {
    return write(pipe_.write_end(), text.data(), text.size()) ==
           static_cast<ssize_t>(text.size());
  }

  // What the program wrote there, once it has ended; nothing on the terminal.
  std::string written() {
    if (place_ == Place::kPipe) {
      return read_to_end(pipe_.read_end());
    }
    if (place_ == Place::kFile) {
      std::ifstream file(file_.path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file),
                         std::istreambuf_iterator<char>());
    }
    return "";
  }

 private:
  Place place_;
  int descriptor_;
  Pipe pipe_;
  TemporaryFile file_;
  bool ok_ = false;
};

// Input, output and errors each on the terminal, or a file or a pipe of its
// own: messages start a line of their own, and the run ends at a line start,
// only where output and errors are that same terminal; what is typed there
// moves the cursor by its echo only where the input is that terminal too.
TEST(AtATerminal, OnlyOutputAndErrorsOnOneTerminalShareItsLine) {
  const std::string answers = "2 2 1 1 x\n";
  const std::string message = "neuron-sim: weight(1): not a number: \"x\"\n";
  const std::string shared_screen = kOpening + "  weight(0):   weight(1): \n" +
                                    message + "  please enter bias: \n";
  const Place places[] = {Place::kTerminal, Place::kFile, Place::kPipe};
  for (const Place in : places) {
    for (const Place out : places) {
      for (const Place err : places) {
        const std::string what = std::string("input ") + name(in) +
                                 ", output " + name(out) + ", errors " +
                                 name(err);
        Stream input(in, 0, answers);
        Stream output(out, 1, "");
        Stream errors(err, 2, "");
        ASSERT_TRUE(input.ok() && output.ok() && errors.ok()) << what;
        TerminalSetup setup;
        setup.typed_ahead = in == Place::kTerminal ? answers : "";
        setup.prepare = [&] {
          input.take_place();
          output.take_place();
          errors.take_place();
        };
        TerminalSession session(setup);
        ASSERT_TRUE(session.started()) << what;
        input.started();
        output.started();
        errors.started();
        ASSERT_TRUE(session.ends()) << what;

        std::string screen = in == Place::kTerminal ? answers : "";
        if (out == Place::kTerminal && err == Place::kTerminal) {
          screen += shared_screen;
        } else {
          screen += out == Place::kTerminal ? kDialogue : "";
          screen += err == Place::kTerminal ? message : "";
        }
        EXPECT_EQ(session.screen(), TerminalSession::on_screen(screen)) << what;
        EXPECT_EQ(output.written(), out == Place::kTerminal ? "" : kDialogue)
            << what;
        EXPECT_EQ(errors.written(), err == Place::kTerminal ? "" : message)
            << what;
        EXPECT_EQ(session.status(), 1) << what;
      }
    }
  }
}

// An answer that arrives after its prompt through a pipe, or typed at
// another terminal, is not echoed on this one: the message after it still
// needs a line of its own. Errors on a terminal of their own do not share
// the output's line.
TEST(AtATerminal, NoEchoMovesTheCursorUnlessTypedThere) {
  const std::string message = "neuron-sim: weight(1): not a number: \"x\"\n";
  const std::string screen =
      TerminalSession::on_screen(kOpening + "  weight(0):   weight(1): \n" +
                                 message + "  please enter bias: \n");
  for (const bool typed_elsewhere : {false, true}) {
    Pipe pipe;
    PseudoTerminal other;
    ASSERT_TRUE(pipe.created() && other.opened());
    const int source = typed_elsewhere ? other.terminal() : pipe.read_end();
    const int keys = typed_elsewhere ? other.screen() : pipe.write_end();
    const auto send = [keys](const std::string& text) {
      return write(keys, text.data(), text.size()) ==
             static_cast<ssize_t>(text.size());
    };
    TerminalSetup setup;
    setup.prepare = [source] { dup2(source, STDIN_FILENO); };
    TerminalSession session(setup);
    ASSERT_TRUE(session.started());
    pipe.close_read();
    ASSERT_TRUE(send("2 2 1 1\n"));
    ASSERT_TRUE(session.show_until("  weight(1): ", deadline_from_now()))
        << session.screen();
    ASSERT_TRUE(send("x\n"));
    ASSERT_TRUE(session.ends()) << session.screen();
    EXPECT_EQ(session.screen(), screen) << typed_elsewhere;
  }
  {
    PseudoTerminal other;
    ASSERT_TRUE(other.opened());
    TerminalSetup setup;
    setup.typed_ahead = "2 2 1 1 x\n";
    setup.prepare = [&] { dup2(other.terminal(), 2); };
    TerminalSession session(setup);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.ends()) << session.screen();
    EXPECT_EQ(session.screen(),
              TerminalSession::on_screen("2 2 1 1 x\n" + kDialogue));
    // The program has ended: all it wrote there has arrived.
    ASSERT_EQ(fcntl(other.screen(), F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(read_to_end(other.screen()), TerminalSession::on_screen(message));
  }
}

}  // namespace
