#include "driver/program.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/descriptor_streams.h"
#include "driver/messages.h"
#include "driver/quoted_text.h"
#include "driver/simulation.h"
#include "driver/version.h"

namespace {

constexpr const char kUsage[] =
    "Usage: neuron-sim [--help | --version]\n"
    "\n"
    "Simulates one neuron with two inputs and a threshold activation over a\n"
    "square grid. Reads six numbers from standard input: the minimum, the\n"
    "maximum and the increment of the sweep, the weights of input 0 and\n"
    "input 1, and the bias; writes the table of outputs (-1, 0, 1) to\n"
    "standard output.\n"
    "\n"
    "Numbers are separated by white space and written with a decimal point\n"
    "(1.5). After the bias, its line may hold only blanks, tabs, vertical\n"
    "tabs, form feeds and a carriage return.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Messages go to standard error, one line each. The exit status is 0 when\n"
    "all was done, 1 when a message says what went wrong, 2 for a wrong\n"
    "command line; the manual page, neuron-sim(1), tells each case and what\n"
    "standard output holds in it.\n";

// The message for a failed allocation, whose `text` the neuron or this file
// gives. Allocates nothing, as memory is short.
int report_allocation_failure(std::ostream& out, std::ostream& err,
                              const char* text) {
  out.flush();
  err << kMessagePrefix << text;
  err.flush();
  return kExitFailed;
}

// The message for a failed write of `out`, in the system's words for the
// error of that write where its buffer kept one. Allocates nothing either.
int report_output_failure(std::ostream& out, std::ostream& err) {
  out.flush();
  const int error = recorded_error(out);
  err << kMessagePrefix << "cannot write to standard output";
  if (error != 0) {
    err << ": " << std::strerror(error);
  }
  err << '\n';
  err.flush();
  return kExitFailed;
}

// One simulation run and the exit status its outcome gives.
int simulation_exit_status(std::istream& in, std::ostream& out,
                           std::ostream& err) {
  switch (run_simulation(in, out, err)) {
    case RunOutcome::kCompleted:
      return kExitCompleted;
    case RunOutcome::kOutputFailed:
      return report_output_failure(out, err);
    case RunOutcome::kReadFailed:
    case RunOutcome::kTextAfterBias:
    case RunOutcome::kSweepStalled:
      break;
  }
  return kExitFailed;
}

// The message for a wrong command line, naming the first wrong `argument`.
int report_wrong_argument(std::string_view argument, std::ostream& err) {
  err << kMessagePrefix << "unexpected argument " << quoted_start(argument)
      << "; see neuron-sim --help\n";
  err.flush();
  return kExitWrongCommandLine;
}

// The options: each writes its text to `out` and ends the program.
int answer_option(const std::vector<std::string_view>& arguments,
                  std::ostream& out, std::ostream& err) {
  const std::string_view option = arguments.front();
  if (option != "--help" && option != "--version") {
    return report_wrong_argument(option, err);
  }
  if (arguments.size() > 1) {
    return report_wrong_argument(arguments[1], err);
  }
  out << (option == "--help" ? kUsage : "neuron-sim " NEURON_SIM_VERSION "\n");
  out.flush();
  return out ? kExitCompleted : report_output_failure(out, err);
}

}  // namespace

int run_program(std::istream& in, std::ostream& out, std::ostream& err,
                const std::vector<std::string_view>& arguments) {
  try {
    return arguments.empty() ? simulation_exit_status(in, out, err)
                             : answer_option(arguments, out, err);
  } catch (const char* text) {
    // The neuron's own allocation failure: its exception is the message.
    return report_allocation_failure(out, err, text);
  } catch (const std::bad_alloc&) {
    return report_allocation_failure(out, err, "memory allocation failure\n");
  }
}
