// The readout of one cell of the picture: the cell pointed at (mouse or
// touch) or moved to by keyboard (Home, End, the arrow keys), its inputs,
// the sum as the neuron computes it and the output, each from the program's
// own code.
export function makeReadout({ canvas, readout, place, list, input0, input1, terms, sum, output },
  picture, program) {
  let run = null;  // the run pictured: its weights, bias and sweep values
  let cell = null;

  // A number as a term of the sum: a negative one in parentheses.
  const term = (text) => (text.startsWith('-') ? `(${text})` : text);

  function meaning(outputValue, sumValue) {
    if (Number.isNaN(sumValue)) {
      return 'the sum is not a number';
    }
    return outputValue > 0 ? 'the sum is above zero'
      : outputValue < 0 ? 'the sum is below zero' : 'the sum is zero';
  }

  function show() {
    picture.showCursor(cell);
    list.hidden = !run || !cell;
    if (!run || !cell) {
      place.textContent = run
        ? 'Point at a cell, or focus the picture and use the arrow keys, to read it out.'
        : 'No table to read out.';
      for (const element of [input0, input1, terms, sum, output]) {
        element.textContent = '';
      }
      return;
    }
    const inputs = [run.values[cell.row], run.values[cell.column]];
    const weights = [...run.weights, run.bias];
    const sumValue = program.cellSum(weights, inputs);
    const outputValue = program.cellOutput(weights, inputs);
    const [x0, x1] = inputs.map((value) => program.numberText(value));
    place.textContent = `Row ${cell.row + 1}, column ${cell.column + 1}, of ${run.side}:`;
    input0.textContent = x0;
    input1.textContent = x1;
    terms.textContent = `${term(run.texts.bias)} + ${term(run.texts.weight0)} × ${term(x0)} + ` +
      `${term(run.texts.weight1)} × ${term(x1)}`;
    sum.textContent = program.numberText(sumValue);
    output.textContent = `${program.numberText(outputValue)}: ${meaning(outputValue, sumValue)}`;
  }

  // Its room is kept, so very long numbers scroll within it: it is then
  // reached by Tab, to scroll by keyboard. Told when what it holds changes
  // size, once the page is laid out, so asking costs no layout of its own.
  new ResizeObserver(() => {
    if (readout.scrollHeight > readout.clientHeight) {
      readout.tabIndex = 0;
    } else {
      readout.removeAttribute('tabindex');
    }
  }).observe(list);

  function select(next) {
    cell = next;
    show();
  }

  // Moves by keyboard, as in a grid: Home the first cell, End the last.
  function move(key) {
    const last = run.side - 1;
    const { row, column } = cell || { row: 0, column: 0 };
    const moves = {
      Home: [0, 0],
      End: [last, last],
      ArrowUp: [Math.max(0, row - 1), column],
      ArrowDown: [Math.min(last, row + 1), column],
      ArrowLeft: [row, Math.max(0, column - 1)],
      ArrowRight: [row, Math.min(last, column + 1)],
    };
    const [r, c] = cell || key === 'End' ? moves[key] : [0, 0];
    select({ row: r, column: c });
  }

  canvas.addEventListener('pointermove', (event) => {
    const pointed = picture.cellAt(event.clientX, event.clientY);
    if (pointed && run) {
      select(pointed);
    }
  });
  canvas.addEventListener('pointerdown', (event) => {
    const pointed = picture.cellAt(event.clientX, event.clientY);
    if (pointed && run) {
      select(pointed);
    }
  });
  canvas.addEventListener('keydown', (event) => {
    if (!run || !['Home', 'End', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']
      .includes(event.key)) {
      return;
    }
    event.preventDefault();
    move(event.key);
  });
  // Spoken as it follows the keys, only while the picture has focus.
  canvas.addEventListener('focus', () => readout.setAttribute('aria-live', 'polite'));
  canvas.addEventListener('blur', () => readout.removeAttribute('aria-live'));

  return {
    // A new run pictured: the same cell stays read out where it still is.
    showRun(next) {
      run = next;
      if (cell && (!run || cell.row >= run.side || cell.column >= run.side)) {
        cell = null;
      }
      show();
    },
    // The cell read out, which learning marks by keyboard; null when none.
    get cell() { return cell; },
  };
}
