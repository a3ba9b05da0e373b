// What the page shows of learning: the last step's arithmetic, the log of
// epochs (each its mistakes and the weights and bias after it; of a long
// training its first and last epochs), the mistakes per epoch plotted, the
// examples listed, each right or wrong and the last step's marked, the
// fields for the rate and the limit marked when wrong, and one sentence on
// what happened. Numbers come as the program's doubles, their texts from
// the program's own shortest form.
export function makeLearningView({ status, step, log, plot, examples, choose, buttons }, program) {
  // The epochs the log shows of a long training: its first and its last.
  const kHeadEpochs = 100;
  const kTailEpochs = 100;
  // The most examples listed; the picture shows every one.
  const kListedExamples = 64;
  const body = log.tBodies[0];
  const text = (value) => program.numberText(value);
  // A number as a term of a sum or a product: a negative one in parentheses.
  const term = (value) => {
    const written = text(value);
    return written.startsWith('-') ? `(${written})` : written;
  };
  const context = plot.getContext('2d');
  let lastPlot = null;

  // The texts of an epoch's weights and bias, made once, when first shown.
  const textsOf = (epoch) => {
    epoch.texts ??= epoch.weights.map((value) => program.numberText(value));
    return epoch.texts;
  };

  function row(cells, className) {
    const tr = document.createElement('tr');
    if (className) {
      tr.className = className;
    }
    for (const [text, span] of cells) {
      const td = document.createElement('td');
      td.textContent = text;
      if (span) {
        td.colSpan = span;
      }
      tr.append(td);
    }
    return tr;
  }

  // The plot's colours from the page's style, so dark mode has its own.
  function colours() {
    const style = getComputedStyle(plot);
    return { ink: style.color, bars: style.getPropertyValue('--plot-bars').trim() || style.color };
  }

  // Mistakes per epoch: a bar an epoch, or where epochs outnumber columns
  // of pixels, a bar a column as high as the most of its epochs.
  function drawPlot(epochLog, most) {
    lastPlot = [epochLog, most];
    const { width, height } = plot;
    const left = 36;
    const bottom = 22;
    const top = 10;
    const right = 10;
    const across = width - left - right;
    const down = height - top - bottom;
    const { ink, bars } = colours();
    context.clearRect(0, 0, width, height);
    context.fillStyle = ink;
    context.strokeStyle = ink;
    context.lineWidth = 1;
    context.font = '24px ui-monospace, monospace';
    context.beginPath();
    context.moveTo(left - 0.5, top);
    context.lineTo(left - 0.5, top + down + 0.5);
    context.lineTo(left + across, top + down + 0.5);
    context.stroke();
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    context.fillText(String(most), left - 6, top + 6);
    context.fillText('0', left - 6, top + down - 4);
    const count = epochLog.size;
    if (count === 0 || most === 0) {
      return;
    }
    context.textBaseline = 'top';
    context.textAlign = 'left';
    context.fillText('1', left, top + down + 3);
    context.textAlign = 'right';
    context.fillText(String(count), left + across, top + down + 3);
    const y = (mistakes) => top + down - (mistakes / most) * down;
    context.fillStyle = bars;
    const mistakes = epochLog.mistakes();
    if (count <= across) {
      const step = across / count;
      const gap = step >= 4 ? 1 : 0;
      for (let i = 0; i < count; i += 1) {
        const tall = Math.max(mistakes[i] === 0 ? 0 : 2, top + down - y(mistakes[i]));
        context.fillRect(left + i * step, top + down - tall, Math.max(1, step - gap), tall);
      }
      return;
    }
    for (let x = 0; x < across; x += 1) {
      const from = Math.floor((x * count) / across);
      const to = Math.max(from + 1, Math.floor(((x + 1) * count) / across));
      let highest = 0;
      for (let i = from; i < to; i += 1) {
        highest = Math.max(highest, mistakes[i]);
      }
      const tall = highest === 0 ? 0 : Math.max(2, top + down - y(highest));
      context.fillRect(left + x, top + down - tall, 1, tall);
    }
  }

  function plotWords(epochLog) {
    const count = epochLog.size;
    if (count === 0) {
      return 'Mistakes per epoch, plotted: no epoch has ended yet.';
    }
    const first = epochLog.first();
    const last = epochLog.last();
    return count === 1
      ? `Mistakes per epoch, plotted: epoch 1 made ${first.mistakes}.`
      : `Mistakes per epoch, plotted: ${first.mistakes} in epoch 1, ${last.mistakes} in epoch ` +
        `${last.number}, the last of ${count}.`;
  }

  // The epochs of a training, kept compactly: the mistakes of each, for the
  // plot, and whole the first and the last few, for the log.
  function makeEpochLog() {
    let mistakes = new Uint32Array(1024);
    let size = 0;
    const head = [];
    let tail = [];

    function room(more) {
      if (size + more > mistakes.length) {
        let length = mistakes.length;
        while (size + more > length) {
          length *= 2;
        }
        const grown = new Uint32Array(length);
        grown.set(mistakes.subarray(0, size));
        mistakes = grown;
      }
    }

    function keep(epoch) {
      if (head.length < kHeadEpochs) {
        head.push(epoch);
        return;
      }
      tail.push(epoch);
      if (tail.length >= 2 * kTailEpochs) {
        tail = tail.slice(-kTailEpochs);
      }
    }

    return {
      push(epoch) {
        room(1);
        mistakes[size] = epoch.mistakes;
        size += 1;
        keep(epoch);
      },
      // The epochs a slice of training ended, numbered from `first`: their
      // mistakes, and their values three by three. Only those the log may
      // list are made whole: the head's, and the slice's last ones, which
      // the tail's earlier ones lead up to.
      pushSlice(first, sliceMistakes, values) {
        const count = sliceMistakes.length;
        room(count);
        const listed = (i) => size + i < kHeadEpochs || i >= count - kTailEpochs;
        for (let i = 0; i < count; i += 1) {
          if (listed(i)) {
            keep({ number: first + i, mistakes: sliceMistakes[i],
              weights: [values[3 * i], values[3 * i + 1], values[3 * i + 2]] });
          }
          mistakes[size + i] = sliceMistakes[i];
        }
        size += count;
      },
      get size() { return size; },
      mistakes: () => mistakes.subarray(0, size),
      head: () => head,
      tail: () => tail.slice(-kTailEpochs),
      first: () => head[0],
      last: () => (tail.length > 0 ? tail[tail.length - 1] : head[head.length - 1]),
    };
  }

  // Redrawn when the page's colours change.
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
    if (lastPlot) {
      drawPlot(...lastPlot);
    }
  });

  // The lines of a step's arithmetic, each a paragraph.
  function stepLines({ step: taken, count, rate }) {
    const { epoch, example, inputs, target, sum, output, mistake, delta, before, after } = taken;
    const [x0, x1] = inputs;
    const lines = [
      `Epoch ${epoch}, example ${example + 1} of ${count}: input 0 = ${text(x0)}, input 1 = ` +
        `${text(x1)}, target ${text(target)}.`,
      `sum = ${term(before[2])} + ${term(before[0])} \u00d7 ${term(x0)} + ${term(before[1])} ` +
        `\u00d7 ${term(x1)} = ${text(sum)}, so the output is ${text(output)}: ` +
        (mistake ? 'not the target, a mistake.' : 'the target, right, so nothing changed.'),
    ];
    if (!mistake) {
      return lines;
    }
    lines.push(`delta = rate \u00d7 (target \u2212 output) = ${term(rate)} \u00d7 ` +
      `(${text(target)} \u2212 ${term(output)}) = ${text(delta)}`);
    if (taken.halt !== program.Halt.none) {
      lines.push('That change would take a weight or the bias beyond the largest double, so ' +
        'the rule\'s step was not taken: nothing changed.');
      return lines;
    }
    lines.push(
      `weight(0) = ${term(before[0])} + ${term(delta)} \u00d7 ${term(x0)} = ${text(after[0])}`,
      `weight(1) = ${term(before[1])} + ${term(delta)} \u00d7 ${term(x1)} = ${text(after[1])}`,
      `bias = ${term(before[2])} + ${term(delta)} = ${text(after[2])}`,
    );
    return lines;
  }

  return {
    // The last step's arithmetic, or that there is none yet.
    showStep(shown) {
      if (!shown || shown.step.epoch === 0) {
        delete step.dataset.mistake;
        const none = document.createElement('p');
        none.textContent = 'No step yet: Step takes one, Epoch or Train many; the last one ' +
          'taken is worked out here.';
        step.replaceChildren(none);
        return;
      }
      step.dataset.mistake = String(shown.step.mistake);
      step.replaceChildren(...stepLines(shown).map((line) => {
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        return paragraph;
      }));
    },

    // While no examples are chosen, the buttons say they must be first.
    showChoosing(none) {
      choose.hidden = !none;
      for (const button of buttons) {
        if (none) {
          button.setAttribute('aria-describedby', choose.id);
        } else {
          button.removeAttribute('aria-describedby');
        }
      }
    },

    // Says what happened, in one sentence.
    say(text) {
      if (status.textContent !== text) {
        status.textContent = text;
      }
    },

    // The plot of `epochLog`, over `most` examples, and unless `rows` is
    // false the log's rows.
    showLog(epochLog, most, { rows: withRows = true } = {}) {
      drawPlot(epochLog, most);
      plot.setAttribute('aria-label', plotWords(epochLog));
      if (!withRows) {
        return;
      }
      const rows = [];
      const add = (epoch) => rows.push(row([[String(epoch.number)], [String(epoch.mistakes)],
        ...textsOf(epoch).map((text) => [text])]));
      epochLog.head().forEach(add);
      const tail = epochLog.tail();
      if (tail.length > 0) {
        const hidden = epochLog.size - epochLog.head().length - tail.length;
        if (hidden > 0) {
          rows.push(row([[`epochs ${kHeadEpochs + 1} to ${kHeadEpochs + hidden} are not listed ` +
            `(${hidden} epochs); the plot shows them all`, 5]], 'gap'));
        }
        tail.forEach(add);
      }
      body.replaceChildren(...rows);
    },

    // The examples in order, each with its target and, with a run pictured,
    // whether the neuron gets it right; the last step's is the current one.
    showExamples(list) {
      const items = list.slice(0, kListedExamples).map(({ inputs, target, right, current }) => {
        const item = document.createElement('li');
        if (current) {
          item.setAttribute('aria-current', 'step');
        }
        const [x0, x1] = inputs.map((value) => program.numberText(value));
        const verdict = right === null ? '' : right ? ': right' : ': wrong';
        item.textContent = `input 0 ${x0}, input 1 ${x1}, target ${target}${verdict}`;
        item.dataset.right = right === null ? '' : String(right);
        return item;
      });
      if (list.length > kListedExamples) {
        const more = document.createElement('li');
        more.textContent = `and ${list.length - kListedExamples} more`;
        items.push(more);
      }
      examples.replaceChildren(...items);
    },

    // Marks a field of the learning section as wrong, with its words.
    markField(field, words, said) {
      field.setAttribute('aria-invalid', String(said !== ''));
      if (said === '') {
        field.removeAttribute('aria-describedby');
      } else {
        field.setAttribute('aria-describedby', words.id);
      }
      words.textContent = said;
    },

    // An empty log for a new training.
    newLog: makeEpochLog,
  };
}
