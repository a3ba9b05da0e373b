// The numbers the page shows besides the program's output, each from the
// program's own code (web/page_numbers.cc) in an instance of its module on
// the page's thread: verdicts on fields, the values a run holds, the sweep's
// values, each cell's sum and output, the decision line, and number texts.
function makeCalculator(program) {
  const kVerdicts = ['number', 'missing', 'text after', 'not a number', 'out of range'];
  const kTextBytes = 512;
  const textBuffer = program._malloc(kTextBytes);
  const doubles = program._malloc(8 * 8);
  const verdictAt = program._malloc(4);

  // Calls `call` with `text` as a C string, freed afterwards.
  function withText(text, call) {
    const size = program.lengthBytesUTF8(text) + 1;
    const at = program._malloc(size);
    program.stringToUTF8(text, at, size);
    try {
      return call(at);
    } finally {
      program._free(at);
    }
  }

  // The text that `write(buffer, capacity)` writes, however long it is.
  function textOf(write) {
    const length = write(textBuffer, kTextBytes);
    if (length < kTextBytes) {
      return program.UTF8ToString(textBuffer);
    }
    const at = program._malloc(length + 1);
    try {
      write(at, length + 1);
      return program.UTF8ToString(at);
    } finally {
      program._free(at);
    }
  }

  const doublesAt = (at, count) => program.HEAPF64.slice(at / 8, at / 8 + count);

  return {
    // What the reader makes of one field's text, and the words for it.
    fieldVerdict(text) {
      return withText(text, (at) => {
        const words = textOf((buffer, capacity) =>
          program._page_field_verdict(at, verdictAt, buffer, capacity));
        return { verdict: kVerdicts[program.HEAP32[verdictAt / 4]], words };
      });
    },

    // The six values a run of `answers` holds, and which were read.
    heldValues(answers) {
      const read = withText(answers, (at) => program._page_held_values(at, doubles));
      return {
        values: Array.from(doublesAt(doubles, 6)),
        read: Array.from({ length: 6 }, (_, i) => ((read >> i) & 1) === 1),
      };
    },

    // The sweep's first `count` values at most, as the table adds them up.
    sweepValues(minimum, maximum, increment, count) {
      const at = program._malloc(8 * Math.max(count, 1));
      try {
        const filled = program._page_sweep_values(minimum, maximum, increment, count, at);
        return doublesAt(at, filled);
      } finally {
        program._free(at);
      }
    },

    sum: (weights, inputs) => program._page_sum(...weights, ...inputs),
    output: (weights, inputs) => program._page_output(...weights, ...inputs),

    // The picture's extent in input values, [low, high], or null.
    extent(first, last, increment) {
      return program._page_extent(first, last, increment, doubles) === 1
        ? Array.from(doublesAt(doubles, 2)) : null;
    },

    // The decision line's ends as [input 0, input 1] pairs, or null.
    boundary(weights, [low, high]) {
      if (program._page_boundary(...weights, low, high, doubles) !== 1) {
        return null;
      }
      const [a, b, c, d] = doublesAt(doubles, 4);
      return { from: [a, b], to: [c, d] };
    },

    // A number in its shortest round-trip form.
    text: (value) => textOf((buffer, capacity) =>
      program._page_shortest_text(value, buffer, capacity)),

    // The field's number one step up (direction 1) or down (-1), or null.
    stepped(text, direction) {
      const stepped = withText(text, (at) => textOf((buffer, capacity) =>
        program._page_stepped_text(at, direction, buffer, capacity)));
      return stepped === '' ? null : stepped;
    },

    // A slider's position as a field's text, and a field's text as the
    // nearest position in [lowest, highest] (null when it is no number).
    stepText: (position) => textOf((buffer, capacity) =>
      program._page_step_text(position, buffer, capacity)),
    stepPosition(text, lowest, highest) {
      const position = withText(text, (at) => program._page_step_position(at, lowest, highest));
      return position < lowest ? null : position;
    },
  };
}
