// Where the picture's ticks and its decision line fall, as fractions of the
// picture's side, each labelled with the program's own numbers.

// Ticks at a few cells of each axis, the one whose value is 0 first, or 0
// itself where it falls between cells; then the first and the last.
export function ticksOf(program, values, extent) {
  const n = values.length;
  const list = [];
  const atCell = (index) => ({ at: (index + 0.5) / n, text: program.numberText(values[index]) });
  const zero = values.findIndex((value) => value === 0);
  if (zero >= 0) {
    list.push(atCell(zero));
  } else if (extent.drawn && extent.low < 0 && extent.high > 0) {
    list.push({ at: -extent.low / (extent.high - extent.low), text: program.numberText(0) });
  }
  const indices = [0, n - 1, ...[1, 2, 3].map((k) => Math.round((k * (n - 1)) / 4))];
  for (const index of new Set(indices)) {
    if (index !== zero) {
      list.push(atCell(index));
    }
  }
  return { top: list, left: list };
}

// The decision line of `weights` (weight(0), weight(1), bias) across the
// picture, with its ends as the program's numbers; null where it does not
// cross the picture.
export function lineOf(program, weights, extent) {
  const line = extent.drawn && program.decisionLine(weights, extent.low, extent.high);
  return line && line.drawn ? placed(program, line, extent) : null;
}

// `from` and `to`, each [input 0, input 1], as fractions of the picture's
// side, with their texts.
function placed(program, { from, to }, { low, high }) {
  const fraction = ([input0, input1]) => [(input0 - low) / (high - low), (input1 - low) / (high - low)];
  const text = (end) => end.map((value) => program.numberText(value)).join(' ');
  return { from: fraction(from), to: fraction(to), ends: { from: text(from), to: text(to) } };
}

// The arrow from the line towards where the sum is above zero, as the line
// is given; null where there is no line on the picture.
export function arrowOf(program, weights, extent) {
  const arrow = extent.drawn && program.weightArrow(weights, extent.low, extent.high);
  return arrow && arrow.drawn ? placed(program, arrow, extent) : null;
}
