#ifndef TESTUTIL_REFERENCE_DIALOGUE_TEXT_H_
#define TESTUTIL_REFERENCE_DIALOGUE_TEXT_H_

#include <string>

// What the program writes, as the tests expect it: the opening up to the
// range prompt, the other prompts with no answers echoed (as over a pipe), and
// the table of the worked example (-1 1.5 0.5, weights 1 and 1, bias 0).
inline const std::string kRangePrompt =
    "  please enter minimum, maximun, increment input values: ";
inline const std::string kOpening =
    "  Simulation of a Basic Neuron  \n"
    " ============================== \n"
    "\n"
    "  There are two inputs\n" +
    kRangePrompt;
inline const std::string kPrompts =
    "  weight(0):   weight(1):   please enter bias: ";
inline const std::string kDialogue = kOpening + kPrompts;
// Written instead of the table when the increment cannot end the sweep.
inline const std::string kStalled = "  increment does not advance the sweep\n";
inline const std::string kWorkedExampleTable =
    "  -1-1-1-1 0\n"
    "  -1-1-1 0 1\n"
    "  -1-1 0 1 1\n"
    "  -1 0 1 1 1\n"
    "   0 1 1 1 1\n";

#endif  // TESTUTIL_REFERENCE_DIALOGUE_TEXT_H_
