// Runs the built program on a pseudo-terminal, as a person types at it: the
// line discipline delivers a line at Enter, text without a line feed at
// Ctrl-D, and an end of input at a Ctrl-D on an empty line, after which
// every read waits for another Ctrl-D.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testutil/terminal_session.h"

namespace {

using std::chrono::milliseconds;

constexpr std::chrono::seconds kDeadline{20};
// How long a press of Ctrl-D is given to end the program before the next.
constexpr milliseconds kSettle{700};

std::string on_screen(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return shown;
}

const std::string kRangePrompt =
    "  please enter minimum, maximun, increment input values: ";

// A person types the last answer without Enter, then presses Ctrl-D until
// the program ends: once to send the text, once to end the input. A read
// that asked again after the end would wait for a third press.
TEST(AtATerminal, TheInputEndsAtTheSecondCtrlDWhateverTheLastAnswer) {
  const struct {
    const char* typed;
    int presses;
  } cases[] = {
      {"0 2 1 1 1 0", 2},          // digits
      {"0 2", 2},                  // an answer before the last
      {"-1 1.5 0.5 1 1 0.", 2},    // a point
      {"-1 1.5 0.5 1 1 5e-1", 2},  // an exponent
      {"-1 1.5 0.5 1 1 -", 2},     // a sign
      {"-1 1.5 0.5 1 1 1e", 2},    // failed text that may go on
      {"-1 1.5 0.5 1 1 x", 1},     // failed text that cannot: no wait at all
  };
  for (const auto& c : cases) {
    TerminalSession session;
    ASSERT_TRUE(session.started());
    const auto deadline = TerminalSession::Clock::now() + kDeadline;
    ASSERT_TRUE(session.show_until(kRangePrompt, deadline)) << session.screen();
    ASSERT_TRUE(session.type(c.typed));
    int presses = 0;
    while (presses < 5) {
      ASSERT_TRUE(session.type("\x04"));
      ++presses;
      if (session.ends_within(kSettle)) {
        break;
      }
    }
    EXPECT_EQ(presses, c.presses) << c.typed;
  }
}

// Each prompt is on the screen before the answer is typed; a failed answer's
// message starts on a line of its own, not after the prompt that the read
// left on the screen.
TEST(AtATerminal, PromptsComeBeforeEachWaitAndAMessageHasItsOwnLine) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  const auto deadline = TerminalSession::Clock::now() + kDeadline;
  ASSERT_TRUE(session.show_until(on_screen("  Simulation of a Basic Neuron  \n"
                                           " ============================== \n"
                                           "\n"
                                           "  There are two inputs\n") +
                                     kRangePrompt,
                                 deadline))
      << session.screen();
  ASSERT_TRUE(session.type("0 2 1\n"));
  ASSERT_TRUE(session.show_until("  weight(0): ", deadline))
      << session.screen();
  ASSERT_TRUE(session.type("1,5\n"));
  ASSERT_TRUE(session.ends_within(milliseconds(10000))) << session.screen();
  EXPECT_EQ(session.status(), 1);
  const std::string screen = session.screen();
  const std::string expected_end = on_screen(
      "  weight(0): 1,5\n"
      "  weight(1): \n"
      "neuron-sim: weight(1): not a number: \",5\"; numbers are separated by "
      "white space and written with a decimal point (1.5)\n"
      "  please enter bias:    0 1\n"
      "   1 1\n");
  ASSERT_GE(screen.size(), expected_end.size()) << screen;
  EXPECT_EQ(screen.substr(screen.size() - expected_end.size()), expected_end);
}

// The run ends with the cursor at the start of a line, with a line feed on
// standard error where the output left it after text; never when standard
// error is not the terminal.
TEST(AtATerminal, TheRunEndsAtTheStartOfALine) {
  const struct {
    bool errors_apart;
    const char* typed;
    const char* screen_end;
    const char* errors;
  } cases[] = {
      // An empty table: the bias prompt and its answer, without Enter.
      {false, "1\x04\x04", "bias: 1\r\n", ""},
      {true, "1\x04\x04", "bias: 1", ""},
      // With Enter the cursor is already there: nothing is added.
      {false, "1\n\x04", "bias: 1\r\n", ""},
      // A message not on the terminal keeps its one line as it is.
      {true, "1x\n", "bias: 1x\r\n",
       "neuron-sim: bias: text after the number: \"x\"\n"},
  };
  for (const auto& c : cases) {
    TerminalSession session(c.errors_apart);
    ASSERT_TRUE(session.started());
    const auto deadline = TerminalSession::Clock::now() + kDeadline;
    ASSERT_TRUE(session.show_until(kRangePrompt, deadline)) << session.screen();
    ASSERT_TRUE(session.type("2 2 1 1 1\n"));
    ASSERT_TRUE(session.show_until("  please enter bias: ", deadline))
        << session.screen();
    ASSERT_TRUE(session.type(c.typed));
    ASSERT_TRUE(session.ends_within(milliseconds(10000))) << session.screen();
    const std::string screen = session.screen();
    const std::string end = c.screen_end;
    ASSERT_GE(screen.size(), end.size()) << screen;
    EXPECT_EQ(screen.substr(screen.size() - end.size()), end) << c.typed;
    EXPECT_EQ(session.errors(), c.errors) << c.typed;
  }
}

}  // namespace
