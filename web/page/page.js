// The page: at every change of the answers it marks each field the reader
// does not take, runs the program on them in a worker, and shows what the
// run wrote with its table pictured, the decision line over it and any cell
// read out. Made before the program is loaded, so that the fields show the
// link's answers at once; `start` runs it once the program is there.
import { arrowOf, lineOf, ticksOf } from './axes.js';
import { makeFields } from './fields.js';
import { makeLearning } from './learning.js';
import { makeLearningView } from './learning_view.js';
import { makePicture } from './picture.js';
import { makeReadout } from './readout.js';
import { makeRunView } from './run_view.js';
import { makeRunner } from './runner.js';
import { kAnswerIds, kAnswerNames, makeState } from './state.js';

export function makePage(byId) {
  const state = makeState(byId);
  const { fields } = state;
  const runView = makeRunView({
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
    exitWords: byId('exit-words'),
  });
  const canvas = byId('picture');
  const picture = makePicture({
    canvas,
    overlay: byId('picture-overlay'),
    boundary: byId('boundary'),
    boundaryBefore: byId('boundary-before'),
    arrow: byId('weight-arrow'),
    cursor: byId('picture-cursor'),
    marks: byId('example-marks'),
    ticks: { top: byId('ticks-top'), left: byId('ticks-left') },
    legend: byId('legend'),
    axisNames: { across: 'input 1 \u2192', down: 'input 0 \u2193' },
  });
  runView.offerPicture(picture.png);
  const query = state.readAddress(location.search);
  const lineWords = byId('boundary-words');
  // The neuron's outputs behind a picture of few cells, this many a side.
  const kFineSide = 64;

  // `program` the page's instance of the program, `module` its compiled
  // wasm, which each worker makes its instances of.
  function start(program, module) {
    const fieldMarks = makeFields({
      fields,
      words: kAnswerIds.map((id) => byId(`${id}-words`)),
      sliders: ['weight0', 'weight1', 'bias'].map((id) => byId(`${id}-slider`)),
    }, program);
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
    }, picture, program);
    let current = null;  // the run whose reply the page waits for
    let lastId = 0;
    let extent = null;  // the picture's, in input values, while there is one
    const buttons = ['step', 'epoch', 'train', 'reset'].map(byId);
    const learning = makeLearning({
      section: byId('learning'),
      menu: byId('examples'),
      rate: byId('rate'),
      rateWords: byId('rate-words'),
      limit: byId('epochs'),
      limitWords: byId('epochs-words'),
      pace: byId('pace'),
      help: byId('marking-help'),
      stepButton: buttons[0],
      epochButton: buttons[1],
      trainButton: buttons[2],
      resetButton: buttons[3],
      canvas,
    }, {
      answers: new Map(kAnswerIds.map((id, i) => [id, fields[i]])),
      picture,
      readout,
      program,
      view: makeLearningView({
        status: byId('learning-status'),
        step: byId('learning-step'),
        log: byId('learning-log'),
        plot: byId('mistakes'),
        examples: byId('learning-examples'),
        choose: byId('learning-choose'),
        buttons,
      }, program),
      refresh: change,
      keepAddress: () => state.keepAddress(),
      // The line of `values` (weight(0), weight(1), bias), faint, or none.
      showLineBefore: (values) => picture.showBoundaryBefore(values && extent
        ? lineOf(program, values, extent) : null),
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

    state.keepInAddress(learning.linkParams);
    learning.readLink(query);

    // No table to picture, read out or learn on.
    function showNoTable(label) {
      extent = null;
      lineWords.textContent = '';
      picture.clear();
      readout.showRun(null);
      learning.showRun(null);
      canvas.setAttribute('aria-label', label);
    }

    function show(run, reply) {
      if (reply.failed) {
        runView.showFailed(reply.failed);
        return;
      }
      const [minimum, maximum, increment, weight0, weight1, bias] = run.held.values;
      runView.showResult(reply, run.asTyped);
      runView.showFormula({ bias: run.texts[5], weight0: run.texts[3], weight1: run.texts[4] });
      runView.showHeld(run.texts, run.held.read);
      const { table } = reply;
      if (!table || table.size === 0) {
        showNoTable(table ? 'The table is empty' : 'No table');
        return;
      }
      const values = program.sweepValues(minimum, maximum, increment, table.shown);
      const neuron = [weight0, weight1, bias];
      extent = program.pictureExtent(values[0], values[values.length - 1], increment);
      picture.draw(table.cells, table.shown, extent.drawn && table.shown <= picture.fewCells
        ? { outputs: program.fineOutputs(neuron, extent.low, extent.high, kFineSide), side: kFineSide }
        : null);
      picture.showTicks(ticksOf(program, values, extent));
      picture.showBoundary(lineOf(program, neuron, extent));
      picture.showArrow(arrowOf(program, neuron, extent));
      lineWords.textContent = extent.drawn ? program.lineWords(neuron, extent.low, extent.high) : '';
      readout.showRun({
        side: table.shown,
        values,
        weights: [weight0, weight1],
        bias,
        texts: { weight0: run.texts[3], weight1: run.texts[4], bias: run.texts[5] },
      });
      learning.showRun({ values, weights: [weight0, weight1, bias] });
      canvas.setAttribute('aria-label',
        `Picture of ${runView.tableWords(table)}. The arrow keys move from cell to cell.`);
    }

    // A change of any answer: every field judged, then a run, unless an
    // answer is missing.
    function change() {
      learning.answersChanged();
      const verdicts = fieldMarks.judge();
      state.showPreset();
      state.keepAddress();
      lastId += 1;
      const missing = kAnswerNames.filter((_, i) => verdicts[i].verdict === program.Verdict.missing);
      if (missing.length > 0) {
        current = null;
        runView.showNotRun(missing);
        showNoTable('No table');
        return;
      }
      const answers = state.answersText();
      const held = program.heldValues(answers);
      current = {
        id: lastId,
        held,
        texts: held.values.map((value) => program.numberText(value)),
        asTyped: verdicts.every(({ verdict }) => verdict === program.Verdict.number),
      };
      runView.showRunning();
      runner.run(current.id, answers);
    }

    fieldMarks.listen(change);
    byId('preset').addEventListener('change', (event) => {
      state.choosePreset(event.target.value);
      change();
    });
    byId('answers').addEventListener('submit', (event) => event.preventDefault());
    change();
  }

  return { start, failed: (error) => runView.showFailed(error, { loading: true }) };
}
