// Learning: the perceptron rule of the program's library finds weights and
// a bias for examples, a gate's truth table or cells marked on the picture,
// a step, an epoch or a training at a time, at a pace to watch or at once.
// Each writes what was learned into the weight and bias fields, so that the
// table, picture, line and link follow, and shows its last step's
// arithmetic. A training at once goes in slices of a few milliseconds, so
// every keystroke still gets through; choosing other examples or a rate, or
// changing a weight or the bias by hand, starts afresh from the fields.
export function makeLearning(elements, {
  answers, picture, readout, program, view, refresh, waiting, keepAddress, showLineBefore,
}) {
  const {
    section, menu, rate, rateWords, limit, limitWords, pace, help, stepButton, epochButton,
    trainButton, resetButton, canvas,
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
  // A slice of training at once ends after this long, or this many epochs;
  // then the page has its turn (keystrokes, runs, frames) before the next.
  const kSliceMilliseconds = 2;
  const kSliceEpochs = 1024;
  // The paces to watch: the time between the epochs, or the steps, shown.
  const kPaces = new Map([['instant', 0], ['epochs', 500], ['steps', 250]]);
  const kChooseFirst = 'Choose the examples to learn first: a gate, or cells marked on the picture.';

  const texts = () => weightFields.map((field) => field.value);
  const counted = (count, noun) => `${count} ${noun}${count === 1 ? '' : 's'}`;
  const text = (value) => program.numberText(value);
  let marks = [];  // the cells marked: { inputs, target }, in the order marked
  // The training under way ({ session, examples, rate, startTexts, log,
  // cycle }), or none: the next starts afresh from the fields.
  let training = null;
  let written = texts();  // the weight and bias texts learning last wrote or started from
  let going = null;  // the training going (its token), or null
  let timer = null;  // the next paced step or epoch
  let run = null;  // the run pictured: the sweep's values and the weights it held
  let shownStep = null;  // the step whose arithmetic is shown, with its training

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
    if (gate) {
      return kGateInputs.map((inputs, i) => ({ inputs, target: gate.targets[i] }));
    }
    return menu.value === 'marked' ? marks : [];
  }

  // The number in a field as the program's reader takes it, or the words
  // for its mistake.
  function numberIn(fieldText) {
    const { verdict, words, value } = program.judgeField(fieldText);
    return verdict === program.Verdict.number ? { value, words: '' } : { value: null, words };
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

  function stopTraining() {
    going = null;
    nextSlice = null;
    clearTimeout(timer);
    timer = null;
    trainButton.textContent = 'Train';
    section.dataset.state = 'idle';
  }

  function showStep(step) {
    shownStep = step && training ? { step, training } : null;
    view.showStep(step && training ? { step, count: training.examples.length, rate: training.rate }
      : null);
    showExamples();
  }

  // No training any more: the next one starts from the fields.
  function afresh(words) {
    stopTraining();
    if (training) {
      training.session.delete();
      training = null;
      view.showLog(view.newLog(), examples().length);
      view.say(words);
    }
    showStep(null);
    written = texts();
  }

  // The training under way, or one made from the fields; null, with the
  // reason said, when none can be made.
  function ensureTraining() {
    if (training) {
      return training;
    }
    if (menu.value === 'none') {
      view.say(kChooseFirst);
      return null;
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
    const session = program.PageTraining.make(weights.map(({ value }) => value), rateRead.value,
      list);
    if (!session) {
      view.say('The program could not start the training.');
      return null;
    }
    training = {
      session, examples: list.slice(), rate: rateRead.value, startTexts: texts(), log: view.newLog(),
      cycle: null,
    };
    return training;
  }

  // The learned weights and bias into their fields, each in the shortest
  // form that reads back as the rule's double, and the page run on them;
  // the log's rows too, unless a training goes on at once (they cost
  // milliseconds).
  function writeLearned({ rows = true } = {}) {
    const { values } = training.session.state();
    written = values.map(text);
    weightFields.forEach((field, i) => { field.value = written[i]; });
    refresh();
    view.showLog(training.log, training.examples.length, { rows });
  }

  // Keeps the epoch that ended, and whether it repeats an earlier one.
  function epochEnded() {
    const state = training.session.state();
    const { number, mistakes, after } = state.last;
    training.log.push({ number, mistakes, weights: after });
    if (state.repeats > 0 && !training.cycle) {
      training.cycle = { epoch: state.last.number, earlier: state.repeats };
    }
  }

  const haltWords = (halt) => (halt === program.Halt.refused
    ? 'Stopped: the next step would take a weight or the bias beyond the largest double, so ' +
      'it was not taken; reset, or start afresh with a smaller rate.'
    : 'Stopped: the epochs are numbered up to 2147483647.');

  function weightsWords() {
    const [w0, w1, bias] = texts();
    return `weight(0) ${w0}, weight(1) ${w1}, bias ${bias}`;
  }

  function cycleWords() {
    const { epoch, earlier } = training.cycle;
    return `Epoch ${epoch} ended with the weights and bias that epoch ${earlier} ended with ` +
      `(${weightsWords()}), so training would go round the same epochs forever: it stops here. ` +
      'No straight line separates these examples, so one neuron cannot learn them.';
  }

  // A step's sentence: its example, its output and what it moved.
  function stepWords(step) {
    const { inputs, target } = training.examples[step.example];
    const [x0, x1] = inputs.map(text);
    const moved = step.mistake ? `wrong, so the rule moved them: ${weightsWords()}`
      : 'right, so nothing moved';
    const ended = step.endedEpoch
      ? ` Epoch ${step.epoch} ended with ${counted(training.log.last().mistakes, 'mistake')}.` : '';
    const repeats = step.endedEpoch && training.cycle?.epoch === step.epoch ? ` ${cycleWords()}` : '';
    return `Epoch ${step.epoch}, example ${step.example + 1} of ${training.examples.length} ` +
      `(input 0 ${x0}, input 1 ${x1}, target ${target}): the output was ${text(step.output)}, ` +
      `${moved}.${ended}${repeats}`;
  }

  // One step, shown with its arithmetic; false when the training halted.
  function takeStep() {
    const step = training.session.step();
    if (step.halt !== program.Halt.none) {
      showStep(training.session.lastStep());
      view.say(haltWords(step.halt));
      return false;
    }
    if (step.endedEpoch) {
      epochEnded();
    }
    writeLearned();
    showStep(step);
    return true;
  }

  // The rest of the epoch under way, or a whole one; false when it halted.
  function takeEpoch() {
    const halt = training.session.finishEpoch();
    if (halt !== program.Halt.none) {
      writeLearned();
      showStep(training.session.lastStep());
      view.say(haltWords(halt));
      return false;
    }
    epochEnded();
    writeLearned();
    showStep(training.session.lastStep());
    return true;
  }

  function epochWords() {
    const { last } = training.session.state();
    const repeats = training.cycle?.epoch === last.number ? ` ${cycleWords()}` : '';
    return `Epoch ${last.number} ended with ${counted(last.mistakes, 'mistake')}: ` +
      `${weightsWords()}.${repeats}`;
  }

  function step() {
    stopTraining();
    if (ensureTraining() && takeStep()) {
      view.say(stepWords(training.session.lastStep()));
    }
  }

  function finishEpoch() {
    stopTraining();
    if (ensureTraining() && takeEpoch()) {
      view.say(epochWords());
    }
  }

  // How a training ends, once it has: learned, a repeat found, the limit
  // reached (and whether a straight line could separate these examples), or
  // halted; null while it may go on.
  function outcome(limitValue) {
    const state = training.session.state();
    if (state.halt !== program.Halt.none) {
      return ['halted', haltWords(state.halt)];
    }
    if (state.converged) {
      return ['learned', `Learned: epoch ${state.last.number} made no mistake, with ` +
        `${weightsWords()}.`];
    }
    if (training.cycle) {
      return ['repeats', cycleWords()];
    }
    if (state.last.number < limitValue || state.nextExample !== 0) {
      return null;
    }
    const reached = `The limit of ${counted(limitValue, 'epoch')} is reached with ` +
      `${counted(state.last.mistakes, 'mistake')} in the last epoch`;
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

  function finish(ended) {
    stopTraining();
    section.dataset.state = ended[0];
    view.say(ended[1]);
  }

  // A training at once's progress at the next frame, once however many
  // slices end before it: the plot, and the fields unless the page's last
  // run is not yet shown (a run started before it would leave it unshown).
  let progressAsked = false;
  function showProgress() {
    if (progressAsked) {
      return;
    }
    progressAsked = true;
    requestAnimationFrame(() => {
      progressAsked = false;
      if (!going) {
        return;
      }
      if (waiting()) {
        view.showLog(training.log, training.examples.length, { rows: false });
      } else {
        writeLearned({ rows: false });
      }
    });
  }

  // Epochs at once, in slices, until the training ends.
  function trainAtOnce(token, limitValue) {
    const { session, log } = training;
    const slice = () => {
      if (going !== token) {
        return;
      }
      const until = performance.now() + kSliceMilliseconds;
      let count = 0;
      do {
        const { first, mistakes, values } = session.train(limitValue, kSliceEpochs);
        count = mistakes.length;
        log.pushSlice(first, mistakes, values);
      } while (count === kSliceEpochs && performance.now() < until);
      const { repeats, last } = session.state();
      if (repeats > 0) {
        training.cycle = { epoch: last.number, earlier: repeats };
      }
      if (count === kSliceEpochs || !outcome(limitValue)) {
        showProgress();
        later(slice);
        return;
      }
      writeLearned();
      showStep(session.lastStep());
      finish(outcome(limitValue));
    };
    slice();
  }

  // A step or an epoch at a time, each shown, at the pace chosen.
  function trainAtPace(token, limitValue, interval, bySteps) {
    const tick = () => {
      timer = null;
      if (going !== token) {
        return;
      }
      if (bySteps) {
        takeStep();
      } else {
        takeEpoch();
      }
      const ended = outcome(limitValue);
      if (ended) {
        finish(ended);
        return;
      }
      view.say(bySteps ? stepWords(training.session.lastStep()) : epochWords());
      timer = setTimeout(tick, interval);
    };
    tick();
  }

  // Epochs until one makes no mistake, one repeats an earlier one, or the
  // limit; pressed while it goes, it stops.
  function train() {
    if (going) {
      stopTraining();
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
    const already = outcome(limitRead.value);
    if (already) {
      finish(already);
      return;
    }
    const token = {};
    going = token;
    trainButton.textContent = 'Stop training';
    section.dataset.state = 'training';
    const interval = kPaces.get(pace.value) ?? 0;
    view.say(interval === 0 ? `Training, up to epoch ${limitRead.value}.`
      : `Training, ${pace.value === 'steps' ? 'a step' : 'an epoch'} at a time, up to epoch ` +
        `${limitRead.value}; press Stop training to stop.`);
    if (interval === 0) {
      trainAtOnce(token, limitRead.value);
    } else {
      trainAtPace(token, limitRead.value, interval, pace.value === 'steps');
    }
  }

  function reset() {
    stopTraining();
    if (!training) {
      view.say('Nothing to reset: no training since the fields were last set.');
      return;
    }
    training.session.reset();
    training.log = view.newLog();
    training.cycle = null;
    written = training.startTexts;
    weightFields.forEach((field, i) => { field.value = written[i]; });
    refresh();
    view.showLog(training.log, training.examples.length);
    showStep(null);
    view.say(`Back to the weights and bias before training: ${weightsWords()}.`);
  }

  // The examples on the picture and in the list, each right or wrong for
  // the weights and bias of the run pictured, the last step's marked; and
  // the line before that step, where it moved the line.
  function showExamples() {
    const current = shownStep && shownStep.training === training ? shownStep.step : null;
    const list = examples().map(({ inputs, target }, i) => ({
      inputs,
      target,
      right: run ? program.cellOutput(run.weights, inputs) === target : null,
      current: current !== null && current.example === i,
    }));
    view.showExamples(list);
    const learned = current !== null && texts().every((fieldText, i) => fieldText === written[i]);
    showLineBefore(learned && current.mistake && current.halt === program.Halt.none
      ? current.before : null);
    if (!run) {
      picture.showExamples([]);
      return;
    }
    const indexOf = (value) => run.values.indexOf(value);
    picture.showExamples(list.map(({ inputs, target, right, current: under }) =>
      ({ row: indexOf(inputs[0]), column: indexOf(inputs[1]), target, right, current: under }))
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
    const [x0, x1] = inputs.map(text);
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
    keepAddress();
    view.say(`${words} Learning starts afresh from the fields.`);
  }

  function showChoice() {
    help.hidden = menu.value !== 'marked';
    view.showChoosing(menu.value === 'none');
  }

  function chooseExamples() {
    showChoice();
    afresh('');
    keepAddress();
    if (kGates.has(menu.value)) {
      kGateSweep.forEach(([id, fieldText]) => { answers.get(id).value = fieldText; });
      refresh();
      view.say('The sweep is now 0, 2, 1, so the picture shows the four cells of these ' +
        'examples. Learning starts afresh from the fields.');
    } else {
      showExamples();
      view.say(menu.value === 'none' ? kChooseFirst
        : 'Mark cells of the picture as examples. Learning starts afresh from the fields.');
    }
  }

  // The settings as the address holds them: the examples, the rate, the
  // limit, the pace and the cells marked (each input 0, input 1, target).
  function linkParams() {
    const params = [['examples', menu.value], ['rate', rate.value], ['epochs', limit.value],
      ['pace', pace.value]];
    if (menu.value === 'marked') {
      params.push(['marked', marks.map(({ inputs, target }) =>
        [...inputs.map(text), String(target)].join(' ')).join(',')]);
    }
    return params;
  }

  // The settings from the address; a value the page cannot take is said.
  function readLink(query) {
    const problems = [];
    const choose = (select, name) => {
      if (!query.has(name)) {
        return;
      }
      const value = query.get(name);
      if ([...select.options].some((option) => option.value === value)) {
        select.value = value;
      } else {
        problems.push(`${name} "${value}" is none of ${[...select.options].map((o) => o.value)
          .join(', ')}`);
      }
    };
    choose(menu, 'examples');
    choose(pace, 'pace');
    for (const [field, name] of [[rate, 'rate'], [limit, 'epochs']]) {
      if (query.has(name)) {
        field.value = query.get(name);
      }
    }
    if (query.has('marked') && query.get('marked') !== '') {
      const read = query.get('marked').split(',').map((cell) => {
        const parts = cell.trim().split(/\s+/).map(numberIn);
        const target = parts[2]?.value;
        return parts.length === 3 && parts.every(({ value }) => value !== null) &&
          (target === 1 || target === -1) ? { inputs: [parts[0].value, parts[1].value], target }
          : null;
      });
      const bad = read.findIndex((cell) => cell === null);
      if (bad >= 0) {
        problems.push(`marked cell ${bad + 1}, "${query.get('marked').split(',')[bad]}", is not ` +
          'input 0, input 1 and a target of 1 or -1');
      }
      marks = read.filter((cell) => cell !== null);
    }
    view.markField(rate, rateWords, readRate().words);
    view.markField(limit, limitWords, readLimit().words);
    showChoice();
    if (problems.length > 0) {
      view.say(`The link's ${problems.join('; ')}.`);
    }
  }

  stepButton.addEventListener('click', step);
  epochButton.addEventListener('click', finishEpoch);
  trainButton.addEventListener('click', train);
  resetButton.addEventListener('click', reset);
  menu.addEventListener('change', chooseExamples);
  rate.addEventListener('input', () => {
    view.markField(rate, rateWords, readRate().words);
    keepAddress();
    afresh('The rate changed: learning starts afresh from the fields.');
  });
  limit.addEventListener('input', () => {
    view.markField(limit, limitWords, readLimit().words);
    keepAddress();
  });
  pace.addEventListener('change', keepAddress);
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
  showChoice();
  view.showLog(view.newLog(), examples().length);

  return {
    linkParams,
    readLink,

    // Any change of the answers: a weight or the bias changed by hand, not
    // by learning, starts afresh.
    answersChanged() {
      if (texts().some((fieldText, i) => fieldText !== written[i])) {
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
