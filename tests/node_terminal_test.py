#!/usr/bin/env python3
"""The WebAssembly program run by node on a pseudo-terminal, as a person types
at it, where the test programs themselves cannot start one.

    node_terminal_test.py NODE PROGRAM.js CASE
"""
import os
import pty
import select
import sys
import time

DEADLINE = 20.0  # seconds for a whole case
SETTLE = 0.5  # seconds without the program ending that count as waiting

RANGE_PROMPT = b"  please enter minimum, maximun, increment input values: "


class Session:
    """The program on a new pseudo-terminal, its screen as bytes."""

    def __init__(self, node, program):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execv(node, [node, program])
        self.screen = b""
        self.status = None

    def read(self, timeout):
        """Takes what arrives within `timeout`; False once the program ended."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return True
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # EIO: the program's side is closed
            data = b""
        if not data:
            self.wait()
            return False
        self.screen += data
        return True

    def show_until(self, text, deadline):
        while text not in self.screen:
            if time.monotonic() > deadline or not self.read(deadline - time.monotonic()):
                return False
        return True

    def ends_within(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not self.read(end - time.monotonic()):
                return True
        return False

    def type(self, text):
        os.write(self.fd, text)

    def wait(self):
        if self.status is None:
            _, status = os.waitpid(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def close(self):
        if self.status is None:
            os.kill(self.pid, 9)
            self.wait()
        os.close(self.fd)


def worked_example(session, deadline):
    """Each answer typed once its prompt is on the screen; the screen is the
    dialogue with the answers echoed, each line ended as a terminal shows it."""
    steps = [(RANGE_PROMPT, b"-1 1.5 0.5\n"), (b"  weight(0): ", b"1\n"),
             (b"  weight(1): ", b"1\n"), (b"  please enter bias: ", b"0\n")]
    for prompt, answer in steps:
        if not session.show_until(prompt, deadline):
            return f"no prompt {prompt!r}; screen {session.screen!r}"
        session.type(answer)
    if not session.ends_within(deadline - time.monotonic()):
        return f"the run did not end; screen {session.screen!r}"
    expected = (b"  Simulation of a Basic Neuron  \n"
                b" ============================== \n"
                b"\n"
                b"  There are two inputs\n"
                b"  please enter minimum, maximun, increment input values: -1 1.5 0.5\n"
                b"  weight(0): 1\n"
                b"  weight(1): 1\n"
                b"  please enter bias: 0\n"
                b"  -1-1-1-1 0\n"
                b"  -1-1-1 0 1\n"
                b"  -1-1 0 1 1\n"
                b"  -1 0 1 1 1\n"
                b"   0 1 1 1 1\n").replace(b"\n", b"\r\n")
    if session.screen != expected:
        return f"screen {session.screen!r}, expected {expected!r}"
    if session.wait() != 0:
        return f"exit status {session.wait()}, expected 0"
    return None


def input_ends_at_second_ctrl_d(session, deadline):
    """The last answer without Enter: one Ctrl-D sends it, the next ends the
    input. A read that asked again after the end would wait for a third."""
    if not session.show_until(RANGE_PROMPT, deadline):
        return f"no range prompt; screen {session.screen!r}"
    session.type(b"0 2 1 1 1 0")
    for presses in range(1, 6):
        session.type(b"\x04")
        if session.ends_within(SETTLE):
            if presses != 2:
                return f"ended after {presses} Ctrl-D presses, expected 2"
            if session.wait() != 0:
                return f"exit status {session.wait()}, expected 0"
            return None
    return f"still waiting after 5 Ctrl-D presses; screen {session.screen!r}"


CASES = {
    "worked_example": worked_example,
    "input_ends_at_second_ctrl_d": input_ends_at_second_ctrl_d,
}


def main():
    node, program, case = sys.argv[1:4]
    session = Session(node, program)
    try:
        failure = CASES[case](session, time.monotonic() + DEADLINE)
    finally:
        session.close()
    if failure:
        print(f"{case}: {failure}", file=sys.stderr)
        return 1
    print(f"{case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
