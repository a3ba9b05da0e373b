// Learning: the perceptron rule of the program's library finds weights and
// a bias for examples, a gate's truth table or cells marked on the picture,
// a step, an epoch or a training at a time. Each writes what was learned
// into the weight and bias fields, so that the table, picture, line and
// link follow. A training goes in slices of a few milliseconds, so every
// keystroke still gets through; choosing other examples or a rate, or
// changing a weight or the bias by hand, starts afresh from the fields.
export function makeLearning(elements, {
  answers, picture, readout, program, trainer, view, refresh, waiting,
}) {
  const {
    section, menu, rate, rateWords, limit, limitWords, help, stepButton, epochButton, trainButton,
    resetButton, canvas,
  } = elements;
  const kWeightIds = ['weight0', 'weight1', 'bias'];
  const weightFields = kWeightIds.map((id) => answers.get(id));
  const kGateInputs = [[0, 0], [0, 1], [1, 0], [1, 1]];
  // Each gate's targets over kGateInputs, 1 true and -1 false, and whether
  // a straight line separates them.
  const kGates = new Map([
    ['and', { targets: [-1, -1, -1, 1], separable: true }],
    ['or', { targets: [-1, 1, 1, 1], separable: true }],
    ['nand', { targets: [1, 1, 1, -1], separable: true }],
    ['nor', { targets: [1, -1, -1, -1], separable: true }],
    ['xor', { targets: [-1, 1, 1, -1], separable: false }],
  ]);
  // The sweep whose picture holds just the gates' four cells.
  const kGateSweep = [['minimum', '0'], ['maximum', '2'], ['increment', '1']];
  const kMostEpochs = 1000000;
  // A slice of training ends once it has run this long; then the page has
  // its turn (keystrokes, runs, frames) before the next.
  const kSliceMilliseconds = 4;

  const texts = () => weightFields.map((field) => field.value);
  const counted = (count, noun) => `${count} ${noun}${count === 1 ? '' : 's'}`;
  let marks = [];  // the cells marked: { inputs, target }, in the order marked
  let training = null;  // { session, examples, startTexts, log }, or none: afresh
  let written = texts();  // the weight and bias texts learning last wrote or started from
  let slicing = null;  // the training going in slices, or null
  let run = null;  // the run pictured: the sweep's values and the weights it held

  // The next slice comes as a task of its own, after the page's waiting
  // input; a nested timer would wait 4 ms after a few. One message at most
  // is on its way, so a training started anew never runs twice over.
  const channel = new MessageChannel();
  let nextSlice = null;
  let posted = false;
  channel.port1.onmessage = () => {
    posted = false;
    const next = nextSlice;
    nextSlice = null;
    next?.();
  };
  function later(slice) {
    nextSlice = slice;
    if (!posted) {
      posted = true;
      channel.port2.postMessage(null);
    }
  }

  function examples() {
    const gate = kGates.get(menu.value);
    return gate ? kGateInputs.map((inputs, i) => ({ inputs, target: gate.targets[i] })) : marks;
  }

  // The number in a field as the program's reader takes it (the first value
  // a run of that text would hold), or the words for its mistake.
  function numberIn(text) {
    const { verdict, words, value } = program.judgeField(text);
    return verdict === program.Verdict.number ? { value, words: '' }
      : { value: null, words };
  }

  function readRate() {
    const read = numberIn(rate.value);
    return read.value === null || read.value > 0 ? read
      : { value: null, words: 'the rate must be above zero' };
  }

  function readLimit() {
    const read = numberIn(limit.value);
    return read.value === null || (Number.isInteger(read.value) && read.value >= 1 &&
      read.value <= kMostEpochs) ? read
      : { value: null, words: `a whole number of epochs from 1 to ${kMostEpochs}` };
  }

  function stopSlicing() {
    slicing = null;
    nextSlice = null;
    trainButton.textContent = 'Train';
    section.dataset.state = 'idle';
  }

  // No training any more: the next one starts from the fields.
  function afresh(words) {
    stopSlicing();
    if (training) {
      training.session.end();
      training = null;
      view.showLog(view.newLog(), examples().length);
      view.say(words);
    }
    written = texts();
  }

  // The training under way, or one made from the fields; null, with the
  // reason said, when none can be made.
  function ensureTraining() {
    if (training) {
      return training;
    }
    const list = examples();
    if (list.length === 0) {
      view.say('Mark at least one cell of the picture as an example first.');
      return null;
    }
    const weights = weightFields.map((field) => numberIn(field.value));
    const wrong = weights.findIndex(({ value }) => value === null);
    if (wrong >= 0) {
      view.say(`Learning starts from the fields, and ${['weight(0)', 'weight(1)', 'the bias'][wrong]} ` +
        'holds no number; mend it first.');
      return null;
    }
    const rateRead = readRate();
    if (rateRead.value === null) {
      view.say(`The rate is not one to learn with (${rateRead.words}).`);
      return null;
    }
    const session = trainer.start(weights.map(({ value }) => value), rateRead.value, list);
    if (!session) {
      view.say('The program could not start the training.');
      return null;
    }
    training = { session, examples: list.slice(), startTexts: texts(), log: view.newLog() };
    return training;
  }

  // The learned weights and bias into their fields, each in the shortest
  // form that reads back as the rule's double, and the page run on them;
  // the log's rows too, unless a training goes on (they cost milliseconds).
  function writeLearned({ rows = true } = {}) {
    const { weights } = training.session.state();
    written = weights.map((value) => program.numberText(value));
    weightFields.forEach((field, i) => { field.value = written[i]; });
    refresh();
    view.showLog(training.log, training.examples.length, { rows });
  }

  const haltWords = (halt) => (halt === 'beyond doubles'
    ? 'Stopped: the next step would take a weight or the bias beyond the largest double, so ' +
      'it was not taken; reset, or start afresh with a smaller rate.'
    : 'Stopped: the epochs are numbered up to 2147483647.');

  function weightsWords() {
    const [w0, w1, bias] = texts();
    return `weight(0) ${w0}, weight(1) ${w1}, bias ${bias}`;
  }

  function step() {
    stopSlicing();
    if (!ensureTraining()) {
      return;
    }
    const { session, examples: list, log } = training;
    const epoch = session.state().last.number + 1;
    const taken = session.step();
    if (taken.halt) {
      view.say(haltWords(taken.halt));
      return;
    }
    if (taken.ended) {
      log.push(session.state().last);
    }
    writeLearned();
    const { inputs, target } = list[taken.example];
    const [x0, x1] = inputs.map((value) => program.numberText(value));
    const output = program.numberText(taken.output);
    const moved = taken.mistake ? `wrong, so the rule moved them: ${weightsWords()}`
      : 'right, so nothing moved';
    const ended = taken.ended
      ? ` Epoch ${epoch} ended with ${counted(log.last().mistakes, 'mistake')}.` : '';
    view.say(`Epoch ${epoch}, example ${taken.example + 1} of ${list.length} (input 0 ${x0}, ` +
      `input 1 ${x1}, target ${target}): the output was ${output}, ${moved}.${ended}`);
  }

  function finishEpoch() {
    stopSlicing();
    if (!ensureTraining()) {
      return;
    }
    const { session, log } = training;
    const halt = session.finishEpoch();
    if (halt) {
      writeLearned();
      view.say(haltWords(halt));
      return;
    }
    const { last } = session.state();
    log.push(last);
    writeLearned();
    view.say(`Epoch ${last.number} ended with ${counted(last.mistakes, 'mistake')}: ` +
      `${weightsWords()}.`);
  }

  // What the end of a training says: learned, the limit reached (and
  // whether a straight line could separate these examples), or halted.
  function outcomeWords(limitValue) {
    const { session } = training;
    const halt = session.halt();
    if (halt) {
      return ['halted', haltWords(halt)];
    }
    const { converged, last } = session.state();
    if (converged) {
      return ['learned', `Learned: epoch ${last.number} made no mistake, with ${weightsWords()}.`];
    }
    const reached = `The limit of ${counted(limitValue, 'epoch')} is reached with ` +
      `${counted(last.mistakes, 'mistake')} in the last epoch`;
    const gate = kGates.get(menu.value);
    if (gate && !gate.separable) {
      return ['limit', `${reached}: no straight line separates these examples, so one neuron ` +
        'cannot learn them.'];
    }
    return ['limit', gate
      ? `${reached}, though a straight line does separate these examples: more epochs, or ` +
        'another rate, may find one.'
      : `${reached}: either no straight line separates these examples, so one neuron cannot ` +
        'learn them, or it needs more epochs.'];
  }

  // A training's progress at the next frame, once however many slices end
  // before it: the plot, and the fields unless the page's last run is not
  // yet shown (a run started before it would leave it unshown).
  let progressAsked = false;
  function showProgress() {
    if (progressAsked) {
      return;
    }
    progressAsked = true;
    requestAnimationFrame(() => {
      progressAsked = false;
      if (!slicing) {
        return;
      }
      if (waiting()) {
        view.showLog(training.log, training.examples.length, { rows: false });
      } else {
        writeLearned({ rows: false });
      }
    });
  }

  // Epochs until one makes no mistake or the limit, in slices; pressed
  // while it goes, it stops at the end of an epoch.
  function train() {
    if (slicing) {
      stopSlicing();
      view.showLog(training.log, training.examples.length);
      view.say(`Training stopped after epoch ${training.session.state().last.number}.`);
      return;
    }
    const limitRead = readLimit();
    if (limitRead.value === null) {
      view.say(`The limit is not a number of epochs (${limitRead.words}).`);
      return;
    }
    if (!ensureTraining()) {
      return;
    }
    const going = training;
    const token = {};
    slicing = token;
    trainButton.textContent = 'Stop training';
    section.dataset.state = 'training';
    view.say(`Training, up to epoch ${limitRead.value}.`);
    const slice = () => {
      if (slicing !== token || training !== going) {
        return;
      }
      const until = performance.now() + kSliceMilliseconds;
      let ended = [];
      do {
        ended = going.session.train(limitRead.value);
        ended.forEach((epoch) => going.log.push(epoch));
      } while (ended.length === trainer.sliceEpochs && performance.now() < until);
      if (ended.length === trainer.sliceEpochs) {
        showProgress();
        later(slice);
        return;
      }
      writeLearned();
      stopSlicing();
      const [outcome, words] = outcomeWords(limitRead.value);
      section.dataset.state = outcome;
      view.say(words);
    };
    slice();
  }

  function reset() {
    stopSlicing();
    if (!training) {
      view.say('Nothing to reset: no training since the fields were last set.');
      return;
    }
    training.session.reset();
    training.log = view.newLog();
    written = training.startTexts;
    weightFields.forEach((field, i) => { field.value = written[i]; });
    refresh();
    view.showLog(training.log, training.examples.length);
    view.say(`Back to the weights and bias before training: ${weightsWords()}.`);
  }

  // The examples on the picture and in the list, each right or wrong for
  // the weights and bias of the run pictured.
  function showExamples() {
    const list = examples().map(({ inputs, target }) => ({
      inputs,
      target,
      right: run ? program.cellOutput(run.weights, inputs) === target : null,
    }));
    view.showExamples(list);
    if (!run) {
      picture.showExamples([]);
      return;
    }
    const indexOf = (value) => run.values.indexOf(value);
    picture.showExamples(list.map(({ inputs, target, right }) =>
      ({ row: indexOf(inputs[0]), column: indexOf(inputs[1]), target, right }))
      .filter(({ row, column }) => row >= 0 && column >= 0));
  }

  // Marks a cell of the picture: a click marks it 1, a second click (or a
  // shift-click) -1, and the next unmarks it; `remove` unmarks it at once.
  function mark(cell, { negative = false, remove = false } = {}) {
    if (menu.value !== 'marked' || !run || !cell) {
      return;
    }
    const inputs = [run.values[cell.row], run.values[cell.column]];
    const at = marks.findIndex((m) => m.inputs[0] === inputs[0] && m.inputs[1] === inputs[1]);
    const [x0, x1] = inputs.map((value) => program.numberText(value));
    let words;
    if (remove || (at >= 0 && marks[at].target === -1)) {
      if (at < 0) {
        view.say(`Input 0 ${x0}, input 1 ${x1} is not marked.`);
        return;
      }
      marks = marks.filter((_, i) => i !== at);
      words = `Unmarked input 0 ${x0}, input 1 ${x1}; ${counted(marks.length, 'example')} left.`;
    } else if (at >= 0 || negative) {
      marks = at >= 0 ? marks.map((m, i) => (i === at ? { inputs, target: -1 } : m))
        : [...marks, { inputs, target: -1 }];
      words = `Marked input 0 ${x0}, input 1 ${x1} as an example with target -1.`;
    } else {
      marks = [...marks, { inputs, target: 1 }];
      words = `Marked input 0 ${x0}, input 1 ${x1} as an example with target 1.`;
    }
    afresh('');
    showExamples();
    view.say(`${words} Learning starts afresh from the fields.`);
  }

  function chooseExamples() {
    help.hidden = menu.value !== 'marked';
    afresh('');
    if (kGates.has(menu.value)) {
      kGateSweep.forEach(([id, text]) => { answers.get(id).value = text; });
      refresh();
      view.say('The sweep is now 0, 2, 1, so the picture shows the four cells of these ' +
        'examples. Learning starts afresh from the fields.');
    } else {
      showExamples();
      view.say('Mark cells of the picture as examples. Learning starts afresh from the fields.');
    }
  }

  stepButton.addEventListener('click', step);
  epochButton.addEventListener('click', finishEpoch);
  trainButton.addEventListener('click', train);
  resetButton.addEventListener('click', reset);
  menu.addEventListener('change', chooseExamples);
  rate.addEventListener('input', () => {
    const read = readRate();
    view.markField(rate, rateWords, read.words);
    afresh('The rate changed: learning starts afresh from the fields.');
  });
  limit.addEventListener('input', () => view.markField(limit, limitWords, readLimit().words));
  canvas.addEventListener('click', (event) => {
    mark(picture.cellAt(event.clientX, event.clientY), { negative: event.shiftKey });
  });
  canvas.addEventListener('keydown', (event) => {
    const remove = event.key === 'Delete' || event.key === 'Backspace';
    if (menu.value !== 'marked' || !(remove || event.key === ' ' || event.key === 'Enter')) {
      return;
    }
    event.preventDefault();
    if (!readout.cell) {
      view.say('Move to a cell with the arrow keys (Home for the first), then mark it.');
      return;
    }
    mark(readout.cell, { negative: event.shiftKey, remove });
  });
  help.hidden = menu.value !== 'marked';
  view.showLog(view.newLog(), examples().length);

  return {
    // Any change of the answers: a weight or the bias changed by hand, not
    // by learning, starts afresh.
    answersChanged() {
      if (texts().some((text, i) => text !== written[i])) {
        afresh('A weight or the bias was changed by hand: learning starts afresh from the fields.');
      }
    },

    // A run pictured (null: none), its sweep's values and the weights and
    // bias it held, on which the examples are right or wrong.
    showRun(next) {
      run = next;
      showExamples();
    },
  };
}
