// The page: at every change of the answers it marks each field the reader
// does not take, runs the program on them in a worker, and shows what the
// run wrote with its table pictured, the decision line over it and any cell
// read out. `createNeuronSim` is the program's factory.
function startPage(createNeuronSim) {
  const byId = (id) => document.getElementById(id);
  const state = makeState(byId);
  const { fields } = state;
  const sliders = ['weight0', 'weight1', 'bias'].map((id) => byId(`${id}-slider`));
  const view = makeView({
    names: state.names,
    fields,
    words: state.ids.map((id) => byId(`${id}-words`)),
    status: byId('status'),
    formula: byId('formula'),
    heldNote: byId('held-note'),
    table: byId('table'),
    tableNote: byId('table-note'),
    output: byId('output'),
    outputNote: byId('output-note'),
    messages: byId('messages'),
    downloadTable: byId('download-table'),
    downloadPicture: byId('download-picture'),
  });
  const canvas = byId('picture');
  const picture = makePicture({
    canvas,
    overlay: byId('picture-overlay'),
    boundary: byId('boundary'),
    cursor: byId('picture-cursor'),
    marks: byId('example-marks'),
    ticks: { top: byId('ticks-top'), left: byId('ticks-left') },
  });
  view.offerPicture(picture.png);
  state.readAddress(location.search);

  // The program's wasm, compiled once: for the calculator here, and handed
  // to each worker, which makes its instances of it.
  const wasm = atob(byId('program-wasm').textContent.trim());
  const bytes = new Uint8Array(wasm.length);
  for (let i = 0; i < wasm.length; i += 1) {
    bytes[i] = wasm.charCodeAt(i);
  }
  WebAssembly.compile(bytes).then((module) => createNeuronSim({
    instantiateWasm(imports, receiveInstance) {
      WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module));
      return {};
    },
  }).then((program) => start(module, makeCalculator(program), makeTrainer(program)))).catch((error) => {
    byId('status').dataset.state = 'aborted';
    byId('status').textContent = `The program could not be loaded: ${error}`;
  });

  function start(module, calculator, trainer) {
    const readout = makeReadout({
      canvas,
      readout: byId('readout'),
      place: byId('readout-place'),
      list: byId('readout').querySelector('dl'),
      input0: byId('readout-input0'),
      input1: byId('readout-input1'),
      terms: byId('readout-terms'),
      sum: byId('readout-sum'),
      output: byId('readout-output'),
    }, picture, calculator);
    let current = null;  // the run whose reply the page waits for
    let lastId = 0;
    const learning = makeLearning({
      section: byId('learning'),
      menu: byId('examples'),
      rate: byId('rate'),
      rateWords: byId('rate-words'),
      limit: byId('epochs'),
      limitWords: byId('epochs-words'),
      help: byId('marking-help'),
      stepButton: byId('step'),
      epochButton: byId('epoch'),
      trainButton: byId('train'),
      resetButton: byId('reset'),
      canvas,
    }, {
      answers: new Map(state.ids.map((id, i) => [id, fields[i]])),
      picture,
      readout,
      calculator,
      trainer,
      view: makeLearningView({
        status: byId('learning-status'),
        log: byId('learning-log'),
        plot: byId('mistakes'),
        examples: byId('learning-examples'),
      }, calculator),
      refresh: change,
      // A run of the page's is on its way: a training writes no fields that
      // would start another and leave this one unshown.
      waiting: () => current !== null && !current.shown,
    });
    const runner = makeRunner(byId('worker-source').textContent, module, (reply) => {
      if (current !== null && reply.id === current.id) {
        current.shown = true;
        show(current, reply);
      }
    });

    // Ticks at a few cells of each axis, the one whose value is 0 first, or
    // 0 itself where it falls between cells; then the first and the last.
    function ticksOf(values, extent) {
      const n = values.length;
      const list = [];
      const atCell = (index) => ({ at: (index + 0.5) / n, text: calculator.text(values[index]) });
      const zero = values.findIndex((value) => value === 0);
      if (zero >= 0) {
        list.push(atCell(zero));
      } else if (extent && extent[0] < 0 && extent[1] > 0) {
        list.push({ at: -extent[0] / (extent[1] - extent[0]), text: calculator.text(0) });
      }
      const indices = [0, n - 1, ...[1, 2, 3].map((k) => Math.round((k * (n - 1)) / 4))];
      for (const index of new Set(indices)) {
        if (index !== zero) {
          list.push(atCell(index));
        }
      }
      return { top: list, left: list };
    }

    // The decision line in fractions of the picture's side, with its ends
    // as the program's numbers.
    function lineOf(weights, extent) {
      const ends = extent && calculator.boundary(weights, extent);
      if (!ends) {
        return null;
      }
      const [low, high] = extent;
      const fraction = ([input0, input1]) =>
        [(input0 - low) / (high - low), (input1 - low) / (high - low)];
      const text = (end) => end.map(calculator.text).join(' ');
      return {
        from: fraction(ends.from),
        to: fraction(ends.to),
        ends: { from: text(ends.from), to: text(ends.to) },
      };
    }

    function show(run, reply) {
      if (reply.failed) {
        byId('status').dataset.state = 'aborted';
        byId('status').textContent = `The program could not run: ${reply.failed}`;
        return;
      }
      const [minimum, maximum, increment, weight0, weight1, bias] = run.held.values;
      view.showResult(reply, run.asTyped);
      view.showFormula({ bias: run.texts[5], weight0: run.texts[3], weight1: run.texts[4] });
      view.showHeld(run.texts, run.held.read);
      const { table } = reply;
      if (!table || table.size === 0) {
        picture.clear();
        readout.showRun(null);
        learning.showRun(null);
        canvas.setAttribute('aria-label', table ? 'The table is empty' : 'No table');
        return;
      }
      picture.draw(table.cells, table.shown);
      const values = calculator.sweepValues(minimum, maximum, increment, table.shown);
      const extent = calculator.extent(values[0], values[values.length - 1], increment);
      picture.showTicks(ticksOf(values, extent));
      picture.showBoundary(lineOf([weight0, weight1, bias], extent));
      readout.showRun({
        side: table.shown,
        values,
        weights: [weight0, weight1],
        bias,
        texts: { weight0: run.texts[3], weight1: run.texts[4], bias: run.texts[5] },
      });
      learning.showRun({ values, weights: [weight0, weight1, bias] });
      canvas.setAttribute('aria-label',
        `Picture of ${view.tableWords(table)}. The arrow keys move from cell to cell.`);
    }

    // A change of any answer: every field judged, then a run, unless an
    // answer is missing.
    function change() {
      learning.answersChanged();
      const verdicts = fields.map((field) => calculator.fieldVerdict(field.value));
      view.markFields(verdicts);
      sliders.forEach((slider, i) => {
        const field = fields[3 + i];
        const position = calculator.stepPosition(field.value, Number(slider.min), Number(slider.max));
        if (position !== null) {
          slider.value = String(position);
        }
        slider.setAttribute('aria-valuetext', field.value);
      });
      state.showPreset();
      state.keepAddress();
      lastId += 1;
      const missing = state.names.filter((_, i) => verdicts[i].verdict === 'missing');
      if (missing.length > 0) {
        current = null;
        view.showNotRun(missing);
        picture.clear();
        readout.showRun(null);
        learning.showRun(null);
        canvas.setAttribute('aria-label', 'No table');
        return;
      }
      const answers = state.answersText();
      const held = calculator.heldValues(answers);
      current = {
        id: lastId,
        held,
        texts: held.values.map(calculator.text),
        asTyped: verdicts.every(({ verdict }) => verdict === 'number'),
      };
      view.showRunning();
      runner.run(current.id, answers);
    }

    for (const field of fields) {
      field.addEventListener('input', change);
      // A step up or down without typing; the text stays the exact value.
      field.addEventListener('keydown', (event) => {
        if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') {
          return;
        }
        event.preventDefault();
        const stepped = calculator.stepped(field.value, event.key === 'ArrowUp' ? 1 : -1);
        if (stepped !== null) {
          field.value = stepped;
          change();
        }
      });
    }
    sliders.forEach((slider, i) => {
      slider.addEventListener('input', () => {
        fields[3 + i].value = calculator.stepText(Number(slider.value));
        change();
      });
    });
    byId('preset').addEventListener('change', (event) => {
      state.choosePreset(event.target.value);
      change();
    });
    byId('answers').addEventListener('submit', (event) => event.preventDefault());
    change();
  }
}
