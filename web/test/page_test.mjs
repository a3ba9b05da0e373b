// The page in a real browser: Debian's chromium, driven by puppeteer-core,
// opens build/web/site/index.html from file:// (or a static server) and is
// used as a person would, by keyboard, mouse and touch. One case a run; each
// saves a screenshot of the page and fails on any console error.
// A case that cannot run here (no chromium, no npm packages) says why and
// how to mend it, and exits with status 77, which CTest takes for a skip.
//   node page_test.mjs PAGE.html SCREENSHOT_DIR CASE
//   node page_test.mjs --list
import { mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { findChromium, kAxeScript, missing, openPage, settled } from './launcher.mjs';

// The status that tells CTest a case was skipped.
const kSkipped = 77;

const kOpening =
  '  Simulation of a Basic Neuron  \n' +
  ' ============================== \n' +
  '\n' +
  '  There are two inputs\n' +
  '  please enter minimum, maximun, increment input values: ';
const kDialogue = kOpening + '  weight(0):   weight(1):   please enter bias: ';
const kWorkedExampleTable =
  '  -1-1-1-1 0\n' +
  '  -1-1-1 0 1\n' +
  '  -1-1 0 1 1\n' +
  '  -1 0 1 1 1\n' +
  '   0 1 1 1 1\n';
const kWorkedExample = { minimum: '-1', maximum: '1.5', increment: '0.5', weight0: '1', weight1: '1',
  bias: '0' };
const kFieldIds = Object.keys(kWorkedExample);
const kOutputLimit = 2 * 1024 * 1024;
// The most of a stream the page puts into its text at once.
const kShownLimit = 32 * 1024;
// The ids the page's issues fixed, with the element each names.
const kContractIds = [
  ['answers', 'form'], ['preset', 'select'], ['minimum', 'input'], ['maximum', 'input'],
  ['increment', 'input'], ['weight0', 'input'], ['weight1', 'input'], ['bias', 'input'],
  ['weight0-slider', 'input'], ['weight1-slider', 'input'], ['bias-slider', 'input'],
  ['status', 'p'], ['picture', 'canvas'], ['picture-overlay', 'svg'], ['boundary', 'g'],
  ['boundary-before', 'g'], ['weight-arrow', 'g'], ['example-marks', 'g'],
  ['picture-cursor', 'g'], ['ticks-top', 'div'], ['ticks-left', 'div'],
  ['boundary-words', 'p'], ['held-note', 'p'], ['legend', 'ul'], ['formula', 'div'],
  ['readout', 'div'], ['readout-place', 'p'], ['readout-input0', 'dd'], ['readout-input1', 'dd'],
  ['readout-terms', 'span'], ['readout-sum', 'span'], ['readout-output', 'dd'],
  ['table', 'pre'], ['table-note', 'p'], ['download-table', 'a'], ['download-picture', 'a'],
  ['output', 'pre'], ['output-note', 'p'], ['messages', 'pre'], ['exit-words', 'p'],
  ['learning', 'section'], ['examples', 'select'], ['rate', 'input'], ['epochs', 'input'],
  ['pace', 'select'], ['marking-help', 'p'], ['step', 'button'], ['epoch', 'button'],
  ['train', 'button'], ['reset', 'button'], ['learning-status', 'p'], ['learning-step', 'div'],
  ['mistakes', 'canvas'], ['learning-examples', 'ol'], ['learning-log', 'table'],
  ['program-wasm', 'script'], ['worker-source', 'script'],
];
// The picture's colours of -1, 0 and 1.
const kColours = { '-1': [0x00, 0x72, 0xb2], 0: [0xf0, 0xe4, 0x42], 1: [0xd5, 0x5e, 0x00] };

// Replaces a field's text by keyboard: into the field, everything selected,
// then the new text typed key by key (each key a change of the field).
async function typeInto(page, id, text) {
  await page.focus(`#${id}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

// Sets the fields' texts at once, one change for them all, as a paste does.
async function fill(page, answers) {
  await page.evaluate((texts) => {
    const ids = Object.keys(texts);
    for (const id of ids) {
      document.getElementById(id).value = texts[id];
    }
    document.getElementById(ids[0]).dispatchEvent(new Event('input'));
  }, answers);
}

// A failure shows each side up to this many characters of its JSON.
const kShownLength = 2000;

function expectEqual(actual, expected, what) {
  const [got, wanted] = [actual, expected].map((value) => JSON.stringify(value));
  if (got !== wanted) {
    const cut = (text) => (text.length > kShownLength
      ? `${text.slice(0, kShownLength)}... (${text.length} characters)` : text);
    throw new Error(`${what}: ${cut(got)}, expected ${cut(wanted)}`);
  }
}

function expectMatch(text, pattern, what) {
  if (!pattern.test(text)) {
    throw new Error(`${what}: ${JSON.stringify(text)} does not match ${pattern}`);
  }
}

// The colour at the centre of each cell of an n by n picture.
function cellColours(page, n) {
  return page.evaluate((cells) => {
    // Read from a copy: reading the page's own canvas again and again
    // makes chromium warn.
    const canvas = document.getElementById('picture');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const { data } = copy.getImageData(0, 0, canvas.width, canvas.height);
    const colours = [];
    for (let r = 0; r < cells; r += 1) {
      const row = [];
      for (let c = 0; c < cells; c += 1) {
        const x = Math.floor(((c + 0.5) * canvas.width) / cells);
        const y = Math.floor(((r + 0.5) * canvas.height) / cells);
        const at = 4 * (y * canvas.width + x);
        row.push([data[at], data[at + 1], data[at + 2]]);
      }
      colours.push(row);
    }
    return colours;
  }, n);
}

// What the page shows beside the output: fields marked, their words, the
// sum, the decision line, the ticks, the readout.
function shownNumbers(page) {
  return page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    const boundary = byId('boundary');
    const ticks = (id) => [...byId(id).querySelectorAll('.tick')].map((t) => t.dataset.value)
      .sort();
    return {
      invalid: [...document.querySelectorAll('input[aria-invalid="true"]')].map((f) => f.id),
      described: [...document.querySelectorAll('input[aria-describedby]')]
        .map((f) => [f.id, byId(f.getAttribute('aria-describedby')).textContent]),
      formula: byId('formula').querySelector('.numbers').textContent,
      boundary: getComputedStyle(boundary).display === 'none' ? null
        : [boundary.dataset.from, boundary.dataset.to],
      before: (({ style, dataset }) => (style.display === 'none' ? null : [dataset.from, dataset.to]))(
        byId('boundary-before')),
      arrow: (({ style, dataset }) => (style.display === 'none' ? null : [dataset.from, dataset.to]))(
        byId('weight-arrow')),
      lineWords: byId('boundary-words').textContent,
      ticks: [ticks('ticks-top'), ticks('ticks-left')],
      readout: ['input0', 'input1', 'terms', 'sum', 'output']
        .map((name) => byId(`readout-${name}`).textContent),
      held: byId('held-note').textContent,
    };
  });
}

// The colours on the screen at these points of the page, as a screenshot
// shows them: what the picture's overlay leaves of the cells.
async function screenColours(page, points) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, at) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height).getContext('2d');
    canvas.drawImage(image, 0, 0);
    const { data } = canvas.getImageData(0, 0, image.width, image.height);
    return at.map(([x, y]) => {
      const i = 4 * (Math.round(y) * image.width + Math.round(x));
      return [data[i], data[i + 1], data[i + 2]];
    });
  }, shot, points);
}

// The centre of a cell of an n by n picture, in the page's coordinates.
async function cellCentre(page, row, column, n) {
  const box = await page.$eval('#picture', (canvas) => {
    const { left, top, width, height } = canvas.getBoundingClientRect();
    return { left, top, width, height };
  });
  return [box.left + ((column + 0.5) * box.width) / n, box.top + ((row + 0.5) * box.height) / n];
}

// Each kind of colour-blindness as a matrix on linear RGB (Machado, Oliveira
// and Fernandes 2009, full severity); a pair of colours counts as told apart
// when their CIELAB distance stays above kDistinct for every kind.
const kColourBlindness = {
  protanopia: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
    [-0.003882, -0.048116, 1.051998]],
  deuteranopia: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
    [-0.01182, 0.04294, 0.968881]],
  tritanopia: [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602],
    [0.004733, 0.691367, 0.3039]],
};
const kDistinct = 20;

function seenAs(matrix, rgb) {
  const linear = rgb.map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92
    : ((c / 255 + 0.055) / 1.055) ** 2.4));
  const [r, g, b] = matrix.map((row) =>
    Math.min(1, Math.max(0, row[0] * linear[0] + row[1] * linear[1] + row[2] * linear[2])));
  const [x, y, z] = [(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
    0.2126 * r + 0.7152 * g + 0.0722 * b, (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883];
  const f = (t) => (t > 0.008856 ? Math.cbrt(t) : 7.787 * t + 16 / 116);
  return [116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))];
}

// The pairs of colours that some kind of colour-blindness does not tell apart.
function confusedColours(colours) {
  const confused = [];
  for (const [kind, matrix] of Object.entries(kColourBlindness)) {
    const seen = colours.map((colour) => seenAs(matrix, colour));
    for (let i = 0; i < seen.length; i += 1) {
      for (let j = i + 1; j < seen.length; j += 1) {
        const distance = Math.hypot(...seen[i].map((v, k) => v - seen[j][k]));
        if (distance < kDistinct) {
          confused.push(`${kind}: ${colours[i]} and ${colours[j]} (${distance.toFixed(1)})`);
        }
      }
    }
  }
  return confused;
}

// The ids that `count` presses of Tab reach from element `from`.
async function tabOrder(page, from, count) {
  await page.focus(`#${from}`);
  const order = [];
  for (let i = 0; i < count; i += 1) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  return order;
}

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    await page.addScriptTag({ content: readFileSync(kAxeScript, 'utf8') });
  }
  return page.evaluate(async () => {
    const { violations } = await axe.run(document, { resultTypes: ['violations'] });
    return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// What learning shows: the weights and bias in their fields, the section's
// state and sentence, the log's rows (each its cells joined by a space),
// the examples marked on the picture (row,column target right|wrong, wrong
// where its ring is drawn dashed).
function learningShown(page) {
  return page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    return {
      fields: ['weight0', 'weight1', 'bias'].map((id) => byId(id).value),
      state: byId('learning').dataset.state,
      status: byId('learning-status').textContent,
      log: [...byId('learning-log').tBodies[0].rows]
        .map((row) => [...row.cells].map((cell) => cell.textContent).join(' ')),
      marks: [...document.querySelectorAll('#example-marks .mark')].map((mark) => {
        const { row, column, target } = mark.dataset;
        const dashed = getComputedStyle(mark.querySelector('.disc')).strokeDasharray !== 'none';
        return `${row},${column} ${target} ${dashed ? 'wrong' : 'right'}`;
      }),
      // The last step worked out, line by line, and whether it was a
      // mistake; the example it took, in the list and on the picture; the
      // line before it where it moved the line.
      step: [...byId('learning-step').querySelectorAll('p')].map((line) => line.textContent),
      mistake: byId('learning-step').dataset.mistake ?? null,
      current: [...byId('learning-examples').children]
        .findIndex((item) => item.getAttribute('aria-current') === 'step'),
      currentMark: [...document.querySelectorAll('#example-marks .mark.current')]
        .map(({ dataset }) => `${dataset.row},${dataset.column}`),
      before: (({ style, dataset }) => (style.display === 'none' ? null : [dataset.from, dataset.to]))(
        byId('boundary-before')),
    };
  });
}

// Presses a learning button once the page is still, then waits for a
// training to end and the run of the fields it wrote to be shown.
async function press(page, id) {
  await settled(page);
  await page.click(`#${id}`);
  await page.waitForFunction(() => document.getElementById('learning').dataset.state !== 'training',
    { timeout: 20000, polling: 'mutation' });
  await settled(page);
  return learningShown(page);
}

// Sets a field of the learning section, as typing it does.
function setLearningField(page, id, text) {
  return page.evaluate((fieldId, value) => {
    const field = document.getElementById(fieldId);
    field.value = value;
    field.dispatchEvent(new Event('input'));
  }, id, text);
}

// Each case gets { page, complaints, session options }; `options` opens the
// page otherwise than at 1280 x 800 from file://.
const cases = {
  // Standard output exact in the transcript, the table alone, and the
  // download; the sum, the line and the ticks as worked out by hand.
  async worked_example({ page }) {
    const shown = await settled(page);
    expectEqual(shown.output, kDialogue + kWorkedExampleTable, 'output');
    expectEqual(shown.table, kWorkedExampleTable, 'table');
    expectEqual(shown.download, kDialogue + kWorkedExampleTable, 'download');
    expectEqual([shown.messages, shown.state], ['', 'ended'], 'messages and state');
    expectMatch(shown.status, /^Done: a 5 by 5 table: 10 cells -1, 5 cells 0, 10 cells 1\.$/, 'status');
    expectEqual(await page.evaluate(() => [document.getElementById('status').dataset.exit,
      document.getElementById('exit-words').textContent]),
    ['0', 'Exit status 0: the program did all it had to.'], 'exit status');
    const numbers = await shownNumbers(page);
    expectEqual(numbers.formula, '= 0 + 1 × input 0 + 1 × input 1', 'formula');
    // The cells are centred on -1, -0.5, ..., 1, so the picture spans
    // -1.25 to 1.25 and x0 + x1 = 0 runs corner to corner.
    expectEqual(numbers.boundary, ['-1.25 1.25', '1.25 -1.25'], 'decision line');
    // From the line's middle a tenth of the side (0.25) along (1, 1) / sqrt(2).
    expectEqual([numbers.arrow, numbers.lineWords], [['0 0', '0.17677669529663687 0.17677669529663687'],
      'The line 0 + 1 × input 0 + 1 × input 1 = 0: it crosses input 1 = 0 where input 0 is 0, and ' +
      'it crosses input 0 = 0 where input 1 is 0.'], 'the arrow and the line in words');
    const ticks = ['-0.5', '-1', '0', '0.5', '1'];
    expectEqual(numbers.ticks, [ticks, ticks], 'ticks');
    expectEqual(numbers.invalid, [], 'fields marked');
    const attributes = await page.evaluate(() => ({
      download: document.getElementById('download-table').getAttribute('download'),
      line: [...document.querySelectorAll('#boundary line')].map((line) =>
        ['x1', 'y1', 'x2', 'y2'].map((name) => line.getAttribute(name)).join(' ')),
      legend: document.getElementById('legend').textContent.replace(/\s+/g, ' ').trim(),
      swatches: ['minus', 'zero', 'plus'].map((kind) =>
        getComputedStyle(document.querySelector(`.swatch.${kind}`)).backgroundColor),
    }));
    expectEqual(attributes.download, 'neuron-sim-output.txt', 'download attribute');
    expectEqual(attributes.line, ['5 0 0 5', '5 0 0 5'], 'line drawn, in cells');
    expectMatch(attributes.legend, /^-1: the sum is below zero 0: the sum is zero 1: the sum is above zero /, 'legend');
    expectEqual(attributes.swatches, [kColours['-1'], kColours[0], kColours[1]]
      .map(([r, g, b]) => `rgb(${r}, ${g}, ${b})`), 'legend colours');
  },

  // At 1280 x 800 the fields, the picture and the table's first row are on
  // the first screen, the table whole across; at 380 px nothing runs off
  // sideways, and the vertical axis's arrow points down.
  async first_screen({ page, screenshot }) {
    await settled(page);
    const layout = () => page.evaluate((ids) => {
      const bottom = (element) => element.getBoundingClientRect().bottom;
      const table = document.getElementById('table');
      const lineHeight = parseFloat(getComputedStyle(table).lineHeight);
      return {
        fields: ids.map((id) => bottom(document.getElementById(id)) <= innerHeight),
        picture: bottom(document.getElementById('picture')) <= innerHeight,
        firstRow: table.getBoundingClientRect().top + table.clientTop +
          parseFloat(getComputedStyle(table).paddingTop) + lineHeight <= innerHeight,
        tableWhole: table.scrollWidth <= table.clientWidth,
        pageWidth: document.documentElement.scrollWidth <= innerWidth,
        arrow: [...document.querySelectorAll('.down-name .arrow')].map((arrow) =>
          [arrow.textContent, getComputedStyle(arrow).writingMode]),
      };
    }, kFieldIds);
    expectEqual(await layout(), { fields: kFieldIds.map(() => true), picture: true, firstRow: true,
      tableWhole: true, pageWidth: true, arrow: [['↓', 'horizontal-tb']] }, 'at 1280 x 800');
    await page.setViewport({ width: 380, height: 800 });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const narrow = await layout();
    expectEqual([narrow.pageWidth, narrow.tableWhole], [true, true], 'at 380 px: page and table width');
    // Long tick labels (0.9999999999999999) stay within the figure.
    await fill(page, { minimum: '-1', maximum: '1', increment: '0.1' });
    await settled(page);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const labels = await page.evaluate(() => {
      const figure = document.querySelector('.figure').getBoundingClientRect();
      return [...document.querySelectorAll('.tick-label')].map((label) => {
        const box = label.getBoundingClientRect();
        return box.left >= figure.left - 1 && box.right <= figure.right + 1;
      });
    });
    expectEqual([(await layout()).pageWidth, labels.length > 2, labels.every(Boolean)], [true, true, true],
      'at 380 px: long tick labels within the page');
    await screenshot('first_screen_380', { fullPage: true });
    await page.setViewport({ width: 1280, height: 800 });
  },

  // Where bias + w0 x0 + w1 x1 = 0 crosses the picture, its ends in input
  // values; hidden where it does not. And the ticks.
  async decision_line({ page }) {
    await settled(page);
    // The line's ends, the arrow from its middle a tenth of the side
    // (0.25 here) along (weight(0), weight(1)), and the line in words.
    for (const [answers, line, arrow, words] of [
      [{ weight0: '0', weight1: '1', bias: '0' }, ['-1.25 0', '1.25 0'], ['0 0', '0 0.25'],
        'The line 0 + 0 × input 0 + 1 × input 1 = 0: it is the line input 1 = 0, and it crosses ' +
        'input 0 = 0 where input 1 is 0.'],
      [{ weight0: '1', weight1: '0', bias: '-0.5' }, ['0.5 -1.25', '0.5 1.25'], ['0.5 0', '0.75 0'],
        'The line (-0.5) + 1 × input 0 + 0 × input 1 = 0: it crosses input 1 = 0 where input 0 is ' +
        '0.5, and it never meets input 0 = 0.'],
      [{ weight0: '1', weight1: '1', bias: '5' }, null, null,
        'The line 5 + 1 × input 0 + 1 × input 1 = 0 passes above and to the left of the picture, ' +
        'so every cell of it is on the side where the sum is above zero.'],
      [{ weight0: '0', weight1: '0', bias: '0' }, null, null,
        'No line: both weights are 0, so the sum is the bias, 0, at every cell.'],
      [{ weight0: '-2', weight1: '1', bias: '0.5' }, ['-0.375 -1.25', '0.875 1.25'],
        ['0.25 0', '0.026393202250021036 0.11180339887498948'],
        'The line 0.5 + (-2) × input 0 + 1 × input 1 = 0: it crosses input 1 = 0 where input 0 ' +
        'is 0.25, and it crosses input 0 = 0 where input 1 is -0.5.'],
      // AND over 0 and 1: cells centred on 0 and 1, so the picture spans
      // -0.5 to 1.5, which x0 + x1 = 1.5 leaves at (0, 1.5) and (1.5, 0).
      [{ minimum: '0', maximum: '2', increment: '1', weight0: '1', weight1: '1', bias: '-1.5' },
        ['0 1.5', '1.5 0'], ['0.75 0.75', '0.8914213562373094 0.8914213562373094'],
        'The line (-1.5) + 1 × input 0 + 1 × input 1 = 0: it crosses input 1 = 0 where input 0 is ' +
        '1.5, and it crosses input 0 = 0 where input 1 is 1.5.'],
    ]) {
      await fill(page, answers);
      await settled(page);
      const numbers = await shownNumbers(page);
      expectEqual([numbers.boundary, numbers.arrow, numbers.lineWords], [line, arrow, words],
        JSON.stringify(answers));
    }
    // Behind the AND picture's 2 x 2 cells the sides of the line, finely and
    // paler: the corners far from it, and the cells' own colours at their
    // centres.
    const corners = await page.$eval('#picture', (canvas) => {
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      const { data } = copy.getImageData(0, 0, canvas.width, canvas.height);
      const at = (x, y) => [...data.slice(4 * (y * canvas.width + x), 4 * (y * canvas.width + x) + 3)];
      const last = canvas.width - 1;
      const half = canvas.width >> 1;
      return [at(0, 0), at(last, last), at(half >> 1, half >> 1), at(last - (half >> 1), last - (half >> 1))];
    });
    expectEqual(corners, [[153, 199, 224], [238, 191, 153], kColours[-1], kColours[1]],
      'the sides behind few cells');
    // Ticks at the sweep's values as repeated addition gives them, and at
    // 0, which falls between two cells here.
    await fill(page, { minimum: '-1', maximum: '1', increment: '0.3' });
    await settled(page);
    const ticks = ['-0.09999999999999998', '-0.39999999999999997', '-1', '0', '0.5', '0.8'];
    expectEqual((await shownNumbers(page)).ticks, [ticks, ticks], 'ticks with 0 between cells');
    // Each in the shorter of its plain and exponent forms, as the program
    // writes numbers: 20, not 2e+01.
    await fill(page, { minimum: '0', maximum: '100', increment: '10' });
    await settled(page);
    const tens = ['0', '20', '50', '70', '90'];
    expectEqual((await shownNumbers(page)).ticks, [tens, tens], 'ticks of tens');
  },

  // A cell read out by mouse, by keyboard and by touch: its inputs, the sum
  // as the neuron computes it, and the output.
  async readout({ page }) {
    await settled(page);
    await fill(page, { minimum: '0', maximum: '1', increment: '0.1', weight1: '-1' });
    await settled(page);
    const readout = async () => (await shownNumbers(page)).readout;
    await page.mouse.move(...await cellCentre(page, 3, 0, 11));
    expectEqual(await readout(), ['0.30000000000000004', '0', '0 + 1 × 0.30000000000000004 + (-1) × 0',
      '0.30000000000000004', '1: the sum is above zero'], 'row 4, column 1 by mouse');
    // The pointed cell is framed; it and the cells around keep their colours.
    const around = [[3, 0, 1], [3, 1, 1], [4, 2, 1], [0, 3, -1], [1, 2, -1]];
    expectEqual(await screenColours(page, await Promise.all(around.map(([r, c]) =>
      cellCentre(page, r, c, 11)))), around.map(([, , v]) => kColours[v]), 'cells on the screen');
    await page.focus('#picture');
    await page.keyboard.press('Home');
    expectEqual(await readout(), ['0', '0', '0 + 1 × 0 + (-1) × 0', '0', '0: the sum is zero'],
      'Home');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight']) {
      await page.keyboard.press(key);
    }
    expectEqual((await readout()).slice(1), ['0.30000000000000004',
      '0 + 1 × 0 + (-1) × 0.30000000000000004', '-0.30000000000000004', '-1: the sum is below zero'],
    'three cells right');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowLeft');
    expectEqual((await readout()).slice(0, 2), ['0.1', '0.2'], 'down one, left one');
    await page.keyboard.press('End');
    expectEqual(await readout(), ['0.9999999999999999', '0.9999999999999999',
      '0 + 1 × 0.9999999999999999 + (-1) × 0.9999999999999999', '0', '0: the sum is zero'], 'End');
    await page.keyboard.press('ArrowRight');
    expectEqual((await readout())[1], '0.9999999999999999', 'stays in the last column');
    // The table shrinks under the cell read out, row 6 of 11: none is read
    // out in the 5 rows left, and End goes to the new last cell.
    await page.keyboard.press('Home');
    for (let i = 0; i < 5; i += 1) {
      await page.keyboard.press('ArrowDown');
    }
    expectEqual((await readout())[0], '0.5', 'row 6');
    await fill(page, { maximum: '0.5' });
    await settled(page);
    expectEqual([await readout(), await page.$eval('#readout-place', (place) => place.textContent)],
      [['', '', '', '', ''], 'Point at a cell, or focus the picture and use the arrow keys, to read it out.'],
    'the cell gone with the table shrunk');
    await page.focus('#picture');
    await page.keyboard.press('End');
    expectEqual((await readout()).slice(0, 2), ['0.4', '0.4'], 'End of the smaller table');
    await page.keyboard.press('ArrowDown');
    expectEqual((await readout()).slice(0, 2), ['0.4', '0.4'], 'and no further');
    // The bias first: 1 + 1e16 rounds to 1e16, so the sum is 0, not 1.
    await page.select('#preset', 'order');
    await settled(page);
    await page.touchscreen.tap(...await cellCentre(page, 2, 0, 3));
    expectEqual(await readout(), ['1e+16', '-1e+16', '1 + 1 × 1e+16 + 1 × (-1e+16)', '0',
      '0: the sum is zero'], 'the order of the sum, by touch');
    // Products that overflow: inf + -inf is not a number, and the output -1.
    await fill(page, { minimum: '1e308', maximum: '1.5e308', increment: '1e308', weight0: '1e308',
      weight1: '-1e308', bias: '0' });
    expectEqual((await settled(page)).table, '  -1\n', 'a sum that is not a number');
    await page.focus('#picture');
    await page.keyboard.press('Home');
    expectEqual(await readout(), ['1e+308', '1e+308', '0 + 1e+308 × 1e+308 + (-1e+308) × 1e+308',
      'nan', '-1: the sum is not a number'], 'its readout');
  },

  // Each weight and the bias stepped without typing: the arrow keys in the
  // field and the slider beside it, the field keeping the exact value.
  async steps({ page }) {
    await settled(page);
    const value = (id) => page.$eval(`#${id}`, (field) => field.value);
    await page.focus('#weight0');
    await page.keyboard.press('ArrowUp');
    expectEqual(await value('weight0'), '1.25', 'weight(0) one step up');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    expectEqual(await value('weight0'), '0.75', 'two steps down');
    await typeInto(page, 'bias', '0.3');
    await page.keyboard.press('ArrowUp');
    expectEqual(await value('bias'), '0.5', 'bias 0.3 up to the next step');
    await typeInto(page, 'bias', '-0.3');
    await page.keyboard.press('ArrowUp');
    expectEqual(await value('bias'), '-0.25', 'bias -0.3 up to the next step');
    await page.keyboard.press('ArrowUp');
    expectEqual(await value('bias'), '0', 'and up to 0');
    const slider = (id) => page.$eval(`#${id}-slider`, (s) => [s.value, s.getAttribute('aria-valuetext')]);
    await typeInto(page, 'weight1', '1e300');
    await page.keyboard.press('ArrowDown');
    expectEqual(await value('weight1'), '1e300', 'a step lost in rounding leaves the text');
    const range = (id) => page.$eval(`#${id}-slider`, (s) => [s.min, s.max]);
    // 1e300 is past any slider: the range grows as far as a slider reaches.
    expectEqual([await slider('weight1'), await range('weight1')],
      [['1048576', '1e300'], ['-16', '1048576']], 'the slider at its farthest for 1e300');
    for (const [text, position] of [['-0.6', '-2'], ['0.3', '1'], ['0.375', '2'], ['-0.375', '-2'],
      ['0.125', '1'], ['-4', '-16']]) {
      await typeInto(page, 'weight1', text);
      expectEqual([await slider('weight1'), await range('weight1')],
        [[position, text], ['-16', '16']], `the slider at the step nearest ${text}`);
    }
    // A learned bias of -5 is beyond the slider's first range: it grows to hold it.
    await typeInto(page, 'bias', '-5');
    expectEqual([await slider('bias'), await range('bias')], [['-20', '-5'], ['-20', '16']],
      'the range grown to -5');
    await page.focus('#bias-slider');
    await page.keyboard.press('Home');
    expectEqual(await value('bias'), '-5', 'the slider at its lowest');
    await page.keyboard.press('ArrowRight');
    expectEqual([await value('bias'), await range('bias')], ['-4.75', ['-20', '16']],
      'one step right of the lowest');
    await typeInto(page, 'bias', '0');
    expectEqual(await range('bias'), ['-16', '16'], 'the range back');
    await typeInto(page, 'weight1', '-0.6');
    await typeInto(page, 'weight1', '1');
    await page.focus('#weight1-slider');
    await page.keyboard.press('ArrowLeft');
    expectEqual(await value('weight1'), '0.75', 'slider one step left');
    await page.keyboard.press('End');
    expectEqual(await value('weight1'), '4', 'slider at its end');
    expectEqual(await slider('weight1'), ['16', '4'], 'slider position and its text');
    await typeInto(page, 'bias', '0');
    await typeInto(page, 'weight0', '1');
    const shown = await settled(page);
    expectEqual(shown.table, '  -1-1-1 1 1\n  -1-1-1 1 1\n  -1-1 0 1 1\n  -1-1 1 1 1\n  -1-1 1 1 1\n',
      'table with weight(1) 4');
  },

  // Each preset fills the six fields; each gate's 2 x 2 table is its truth
  // table over the inputs 0 and 1, 1 true and -1 false.
  async presets({ page }) {
    await settled(page);
    for (const [preset, answers, table] of [
      ['and', ['0', '2', '1', '1', '1', '-1.5'], '  -1-1\n  -1 1\n'],
      ['or', ['0', '2', '1', '1', '1', '-0.5'], '  -1 1\n   1 1\n'],
      ['nand', ['0', '2', '1', '-1', '-1', '1.5'], '   1 1\n   1-1\n'],
      ['nor', ['0', '2', '1', '-1', '-1', '0.5'], '   1-1\n  -1-1\n'],
      ['worked', Object.values(kWorkedExample), kWorkedExampleTable],
    ]) {
      await page.select('#preset', preset);
      const shown = await settled(page);
      const fields = await page.evaluate((ids) => ids.map((id) => document.getElementById(id).value),
        kFieldIds);
      expectEqual([fields, shown.table], [answers, table], preset);
    }
    await typeInto(page, 'bias', '2');
    await settled(page);
    expectEqual(await page.$eval('#preset', (menu) => menu.value), 'own', 'menu after a change');
  },

  // The address holds the answers: opened with them, the page starts with
  // them (a missing one keeps its default, a bad one is shown as the
  // mistake it is); every change keeps the address up to date.
  async link({ page, visit }) {
    await settled(page);
    // The address is rewritten at once, or, within 250 ms of the last
    // time, 250 ms after it.
    const pause = () => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    const query = () => page.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
    // Learning's settings follow the answers (see learning_link).
    const learning = { examples: 'none', rate: '1', epochs: '100', pace: 'instant' };
    await pause();
    await typeInto(page, 'weight1', '-1');
    await pause();
    expectEqual(await query(), { ...kWorkedExample, weight1: '-1', ...learning },
      'address after keystrokes');
    await pause();
    await page.keyboard.press('Backspace');
    expectEqual(await query(), { ...kWorkedExample, weight1: '-', ...learning },
      'address at once after a pause');
    for (const [search, fields, invalid, table] of [
      ['?minimum=0&maximum=2&increment=1&weight0=1&weight1=1&bias=-1.5',
        ['0', '2', '1', '1', '1', '-1.5'], [], '  -1-1\n  -1 1\n'],
      ['?bias=1', ['-1', '1.5', '0.5', '1', '1', '1'], [], null],
      ['?weight0=1%2C5&increment=0.5', ['-1', '1.5', '0.5', '1,5', '1', '0'], ['weight0'], null],
      // An empty answer is kept empty: nothing runs.
      ['?bias=&weight0=2', ['-1', '1.5', '0.5', '2', '1', ''], ['bias'], ''],
    ]) {
      const other = await visit(search);
      const shown = await settled(other);
      const got = await other.evaluate((ids) => ids.map((id) => document.getElementById(id).value),
        kFieldIds);
      expectEqual(got, fields, `${search}: fields`);
      expectEqual((await shownNumbers(other)).invalid, invalid, `${search}: marked`);
      if (table !== null) {
        expectEqual(shown.table, table, `${search}: table`);
      }
    }
  },

  // The downloads: standard output exactly, and the picture as PNG with
  // each cell a square of whole pixels.
  async downloads({ page, browser, profile }) {
    await settled(page);
    await fill(page, { minimum: '0', maximum: '1000', increment: '1', weight1: '-1' });
    const large = await settled(page);
    expectEqual(large.download.length, kDialogue.length + 1000 * 2003, 'download of 1000 x 1000');
    expectEqual(large.download.slice(kDialogue.length, kDialogue.length + 12), '   0-1-1-1-1',
      'its first row');
    // 10 x 10 cells of x0 + x1 - 15: -1 but for the bottom right corner.
    await fill(page, { minimum: '0', maximum: '10', increment: '1', weight0: '1', weight1: '1',
      bias: '-15' });
    await settled(page);
    const folder = join(profile, 'downloads');
    mkdirSync(folder);
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    // The picture downloaded: the file's name and bytes, the file then
    // removed, so that the next download has the folder to itself.
    const download = async () => {
      const done = new Promise((resolve) => {
        const listener = (event) => {
          if (event.state === 'completed') {
            session.off('Browser.downloadProgress', listener);
            resolve();
          }
        };
        session.on('Browser.downloadProgress', listener);
      });
      await page.click('#download-picture');
      await done;
      const [file] = readdirSync(folder);
      const bytes = readFileSync(join(folder, file));
      rmSync(join(folder, file));
      return [file, bytes];
    };
    const [name, png] = await download();
    expectEqual([name, png.subarray(1, 4).toString()], ['neuron-sim-picture.png', 'PNG'],
      'picture file');
    // What the page shows, drawn as it shows it: the picture's 10 x 10 cells
    // each 48 pixels a side (at least 480 in all), the line over them, the
    // ticks and axis names above and beside, the legend below.
    const drawn = await page.evaluate(async (base64) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`))
        .blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
      const at = (x, y) => [...data.slice(4 * (y * width + x), 4 * (y * width + x) + 3)];
      const same = (a, b) => a.every((v, i) => v === b[i]);
      const blue = [0x00, 0x72, 0xb2];
      // The picture's top-left corner: the first pixel of a -1 cell.
      let top = -1;
      let left = -1;
      for (let y = 0; y < height && top < 0; y += 1) {
        for (let x = 0; x < width; x += 1) {
          if (same(at(x, y), blue)) {
            [top, left] = [y, x];
            break;
          }
        }
      }
      const dark = (x0, y0, x1, y1) => {
        for (let y = y0; y < y1; y += 1) {
          for (let x = x0; x < x1; x += 1) {
            if (at(x, y).every((v) => v < 80)) {
              return true;
            }
          }
        }
        return false;
      };
      return {
        size: [width >= left + 480, height >= top + 480],
        cells: [[0, 0], [0, 9], [9, 0], [5, 5], [9, 9], [9, 8]].map(([r, c]) =>
          at(left + 48 * c + 24, top + 48 * r + 24)),
        // Whole pixels a cell: in row 9, column 5 (-1) ends at 287 and
        // column 6 (0) begins at 288.
        edge: [at(left + 287, top + 437), at(left + 288, top + 437)],
        // x0 + x1 = 15 through the centre of row 9, column 6.
        line: at(left + 312, top + 456).every((v) => v < 60),
        // The arrow from the line's middle, row and column 7.5, towards (1, 1).
        arrow: at(left + 401, top + 401).every((v) => v < 60),
        inkAbove: dark(left, 0, left + 480, top - 1),
        inkBeside: dark(0, top, left - 1, top + 480),
        legend: [blue, [0xf0, 0xe4, 0x42], [0xd5, 0x5e, 0x00]].map((colour) => {
          for (let y = top + 481; y < height; y += 1) {
            for (let x = 0; x < width; x += 1) {
              if (same(at(x, y), colour)) {
                return true;
              }
            }
          }
          return false;
        }),
      };
    }, png.toString('base64'));
    expectEqual(drawn, {
      size: [true, true],
      cells: [kColours[-1], kColours[-1], kColours[-1], kColours[-1], kColours[1], kColours[1]],
      edge: [kColours[-1], kColours[0]],
      line: true,
      arrow: true,
      inkAbove: true,
      inkBeside: true,
      legend: [true, true, true],
    }, 'the picture drawn');

    // A cell marked as an example is in the next download: a white disc
    // ringed in black in the cell (row 0, column 0), its + at the centre.
    await page.select('#examples', 'marked');
    await settled(page);
    await page.evaluate(() => scrollTo(0, 0));
    await page.mouse.click(...await cellCentre(page, 0, 0, 10));
    const [, marked] = await download();
    const mark = await page.evaluate(async (base64) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`))
        .blob());
      const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
      context.drawImage(image, 0, 0);
      const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
      const at = (x, y) => [...data.slice(4 * (y * width + x), 4 * (y * width + x) + 3)];
      let [top, left] = [-1, -1];
      for (let y = 0; y < height && top < 0; y += 1) {
        for (let x = 0; x < width; x += 1) {
          const [r, g, b] = at(x, y);
          if (r === 0x00 && g === 0x72 && b === 0xb2) {
            [top, left] = [y, x];
            break;
          }
        }
      }
      const [x, y] = [left + 24, top + 24];
      return [at(x + 6, y + 6), at(x, y).every((v) => v < 100),
        [at(x + 14, y), at(x + 15, y)].some((colour) => colour.every((v) => v < 100))];
    }, marked.toString('base64'));
    expectEqual(mark, [[255, 255, 255], true, true], 'the mark in the picture downloaded');
  },

  // Every field with a mistake marked, with its words beside it, and no
  // other; the program's own reader decides. Mended, the mark goes.
  async mistakes({ page }) {
    await settled(page);
    for (const [id, text, words] of [
      ['weight0', '1,5', 'text after the number 1: ",5"; numbers are written with a decimal point: 1.5'],
      ['weight0', '1.5x', 'text after the number 1.5: "x"'],
      ['minimum', '-1 1.5', 'text after the number -1: "1.5"; one number a field'],
      ['bias', '−1', 'not a number: "−1"; type the minus sign as -: -1'],
      ['increment', 'one', 'not a number: "one"'],
      ['maximum', '1e400', 'out of range: "1e400"; beyond what a double can hold'],
      ['weight1', '\u00a0', 'not a number: "\u00a0"'],
      // A mended number is suggested for up to 40 bytes; a quote is cut at
      // 40 bytes, never inside a character.
      ['weight0', `1,${'5'.repeat(38)}`, `text after the number 1: ",${'5'.repeat(38)}"; numbers are ` +
        `written with a decimal point: 1.${'5'.repeat(38)}`],
      ['weight0', `1,${'5'.repeat(39)}`, `text after the number 1: ",${'5'.repeat(39)}"; numbers are ` +
        'written with a decimal point'],
      ['bias', `${'x'.repeat(38)}−1`, `not a number: "${'x'.repeat(38)}"...`],
      ['bias', '1€', 'text after the number 1: "€"'],
    ]) {
      await typeInto(page, id, text);
      const shown = await settled(page);
      const numbers = await shownNumbers(page);
      expectEqual([numbers.invalid, numbers.described], [[id], [[id, words]]], `${id} ${text}`);
      expectMatch(shown.status, /did not read the answers as typed \(see the marked field\)/,
        `${id} ${text}: status`);
      // A failed read ends with status 1; "-1 1.5" reads as two answers.
      const exit = await page.$eval('#status', (s) => s.dataset.exit);
      expectEqual([shown.state, exit], id === 'minimum' ? ['ended', '0'] : ['failed', '1'],
        `${id} ${text}: exit status`);
      await typeInto(page, id, kWorkedExample[id]);
      const mended = await settled(page);
      expectEqual([(await shownNumbers(page)).invalid, mended.messages, mended.table],
        [[], '', kWorkedExampleTable], `${id} mended`);
    }
    // An increment that cannot move the sweep is marked at its field; the
    // program says so and writes no table. A minimum not below the maximum
    // is an empty table, no mistake.
    for (const [answers, invalid, words, state, status] of [
      [{ increment: '0' }, ['increment'], 'zero: the sweep would never leave the minimum', 'failed',
        'The program stopped at a mistake in the answers (see the marked field) and gave no table.'],
      [{ increment: '-1' }, ['increment'], 'negative: the sweep would never leave the minimum',
        'failed', 'The program stopped at a mistake in the answers (see the marked field) and gave ' +
        'no table.'],
      [{ increment: '1e-300' }, ['increment'], 'too small to change the minimum (-1 + 1e-300 is -1): ' +
        'the sweep would never leave the minimum', 'failed', 'The program stopped at a mistake in ' +
        'the answers (see the marked field) and gave no table.'],
      [{ minimum: '2', maximum: '2', increment: '0' }, [], '', 'ended',
        'Done: an empty table, as the minimum is not below the maximum.'],
    ]) {
      await fill(page, { ...kWorkedExample, ...answers });
      const shown = await settled(page);
      const numbers = await shownNumbers(page);
      const colour = await page.$eval('#status', (status) => getComputedStyle(status).backgroundColor);
      expectEqual([numbers.invalid, numbers.described.map(([, said]) => said), shown.state,
        shown.status, colour], [invalid, invalid.length ? [words] : [], state, status,
        state === 'failed' ? 'rgb(251, 233, 231)' : 'rgb(228, 242, 228)'], JSON.stringify(answers));
    }
    await fill(page, kWorkedExample);
    await settled(page);
    // The run failed part-way: its table comes from the values held, and
    // the page says which.
    await typeInto(page, 'weight0', '2,5');
    const shown = await settled(page);
    expectEqual(shown.messages, 'neuron-sim: weight(1): not a number: ",5"; numbers are separated ' +
      'by white space and written with a decimal point (1.5)\n', 'the program\'s message');
    expectEqual([(await shownNumbers(page)).held, (await shownNumbers(page)).formula],
      ['The run failed part-way, so this table and picture come from values other than those ' +
        'typed: weight(1) kept 1, bias kept 0, as their reads failed.', '= 0 + 2 × input 0 + 1 × input 1'],
      'values held');
  },

  // Which fields count as missing: nothing but white space, as the
  // program's reader sees it; the page then runs nothing and says which.
  async missing({ page }) {
    await settled(page);
    for (const [answers, missing, state] of [
      ...kFieldIds.map((id, i) => [{ [id]: ['', ' ', '\t', '  \t '][i % 4] }, [id]]),
      [{ minimum: '', bias: ' ' }, ['minimum', 'bias']],
      [{ minimum: '0', weight0: '0', bias: '0' }, [], 'ended'],
      [{ weight1: '\u00a0' }, [], 'failed'],
    ]) {
      await fill(page, { ...kWorkedExample, ...answers });
      const shown = await settled(page);
      const numbers = await shownNumbers(page);
      const what = JSON.stringify(answers);
      const names = missing.map((id) => id.replace(/(\d)$/, '($1)'));
      if (missing.length > 0) {
        expectEqual([shown.state, shown.status, shown.table, shown.download],
          ['missing', `Not run: no answer for ${names.join(', ')}`, '', null], `${what}: not run`);
        expectEqual(numbers.described, missing.map((id) => [id, 'no answer: type a number']),
          `${what}: words`);
        expectEqual(await page.$eval('#picture', (c) => c.getAttribute('aria-label')), 'No table',
          `${what}: picture`);
      } else {
        expectEqual(shown.state, state, `${what}: run`);
      }
    }
  },

  // Light and dark, wide and narrow: no axe-core violations, and the three
  // colours told apart with each kind of colour-blindness.
  async accessible({ page, screenshot }) {
    await settled(page);
    expectEqual(await axeViolations(page), [], 'axe at 1280 x 800');
    await typeInto(page, 'weight0', '1,5');
    await settled(page);
    expectEqual(await axeViolations(page), [], 'axe with a mistake shown');
    await page.setViewport({ width: 380, height: 800 });
    expectEqual(await axeViolations(page), [], 'axe at 380 px');
    await page.setViewport({ width: 1280, height: 800 });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await typeInto(page, 'weight0', '1');
    await settled(page);
    expectEqual(await axeViolations(page), [], 'axe in dark mode');
    const dark = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    expectMatch(dark, /^rgb\(([0-3]?\d), \1, \1\)$/, 'dark background');
    await screenshot('accessible_dark');
    // The cells -1, 0 and 1 as the picture and the legend show them.
    const cells = (await cellColours(page, 5))[3].slice(0, 3);
    const swatches = await page.evaluate(() => ['minus', 'zero', 'plus'].map((kind) =>
      getComputedStyle(document.querySelector(`.swatch.${kind}`)).backgroundColor
        .match(/\d+/g).map(Number)));
    expectEqual(swatches, cells, 'legend and picture in dark mode');
    expectEqual(confusedColours(cells), [], 'colours told apart');
  },

  // By keyboard alone: Tab reaches every control in order and the picture;
  // each change is announced once, saying what the table shows.
  async keyboard({ page }) {
    await settled(page);
    expectEqual(await tabOrder(page, 'preset', 10), ['minimum', 'maximum', 'increment', 'weight0', 'weight0-slider', 'weight1',
      'weight1-slider', 'bias', 'bias-slider', 'picture'], 'Tab order');
    await page.evaluate(() => {
      const status = document.getElementById('status');
      window.announced = [];
      new MutationObserver(() => window.announced.push(status.textContent))
        .observe(status, { childList: true, characterData: true, subtree: true });
    });
    await page.focus('#bias');
    await page.keyboard.press('End');
    for (const key of ['5', 'Backspace', 'Backspace']) {
      await page.keyboard.press(key);
      await settled(page);
    }
    expectEqual(await page.evaluate(() => window.announced), [
      'Done: a 5 by 5 table: 0 cells -1, 0 cells 0, 25 cells 1.',
      'Done: a 5 by 5 table: 10 cells -1, 5 cells 0, 10 cells 1.',
      'Not run: no answer for bias',
    ], 'announcements, one a change');
  },

  // A 10000 x 10000 table and a sweep of 2^53 values stop at the limit: the
  // page shows the start of each and says so, the download holds what the
  // program wrote, and a small table follows.
  async huge_sweep({ page }) {
    await settled(page);
    for (const [answers, pictured] of [
      [{ minimum: '0', maximum: '10000', increment: '1' }, /^Picture of a table of 10000 columns, of which \d+ rows arrived; the top-left \d+ by \d+ cells are pictured: /],
      [{ maximum: '9007199254740992' }, /^Picture of a table whose first row did not arrive whole \(\d+ cells of it did\); its first cell is pictured: 0 cells -1, 1 cell 0, 0 cells 1\. /],
    ]) {
      await fill(page, answers);
      const shown = await settled(page);
      expectEqual([shown.state, shown.download.length], ['stopped', kOutputLimit],
        `${answers.maximum}: state, output length`);
      expectEqual(shown.download.slice(0, kDialogue.length + 4), `${kDialogue}   0`,
        `${answers.maximum}: start of output`);
      expectEqual(shown.messages, '', `${answers.maximum}: messages`);
      expectMatch(shown.status, /^Stopped by the page, as the program wrote more than 2097152 bytes of its table\. It shows a table /,
        `${answers.maximum}: status`);
      expectEqual(await page.$eval('#status', (s) => 'exit' in s.dataset), false,
        `${answers.maximum}: no exit status`);
      const sizes = [shown.output.length, shown.table.length];
      if (sizes.some((size) => size > kShownLimit || size < kShownLimit / 2)) {
        throw new Error(`${answers.maximum}: text shown ${sizes}, expected the start, at most ${kShownLimit}`);
      }
      const notes = await page.evaluate(() => ['table-note', 'output-note']
        .map((id) => document.getElementById(id).textContent));
      expectMatch(notes[0], /^Shown: the first \d+ bytes of the table \(\d+ whole rows\); the download holds all of standard output, 2097152 bytes\.$/, 'table note');
      // Cut where a row ends: of 10000 columns, a row is 20003 bytes, so the
      // first 32 KiB hold one whole row; a row of 2^53 cells is cut.
      const [, bytes, rows] = notes[0].match(/first (\d+) bytes of the table \((\d+) whole/);
      const [wanted, whole] = answers.maximum === '10000' ? [20003, 1] : [kShownLimit, 0];
      expectEqual([Number(bytes), Number(rows), shown.table],
        [wanted, whole, shown.download.slice(kDialogue.length, kDialogue.length + wanted)],
        `${answers.maximum}: the table shown ends on a whole row`);
      expectMatch(notes[1], /^Shown: the first \d+ bytes of 2097152; the download holds all\.$/, 'transcript note');
      expectMatch(await page.$eval('#picture', (c) => c.getAttribute('aria-label')), pictured,
        `${answers.maximum}: picture`);
    }
    await fill(page, { maximum: '2' });
    const shown = await settled(page);
    expectEqual([shown.output, shown.state], [`${kDialogue}   0 1\n   1 1\n`, 'ended'], 'small table');
  },

  // Which run a reply belongs to: changes made while a long run goes show
  // only the last run's table, and a change that runs nothing (a field
  // emptied) shows none; the replies of earlier runs, which still come,
  // change nothing. The two workers are kept from run to run; one is ended
  // and made again only when a change finds both busy.
  async change_ends_run({ page }) {
    await settled(page);
    await page.focus('#bias');
    await page.keyboard.press('End');
    for (const key of ['1', 'Backspace', '1', 'Backspace']) {
      await page.keyboard.press(key);
      await settled(page);
    }
    expectEqual(await page.evaluate(() => window.workersMade), 2, 'workers after four runs');
    await page.evaluate(() => {
      const status = document.getElementById('status');
      window.exitWhileRunning = [];
      new MutationObserver(() => {
        window.endsShown += status.dataset.state === 'running' ? 0 : 1;
        if (status.dataset.state === 'running' && 'exit' in status.dataset) {
          window.exitWhileRunning.push(status.dataset.exit);
        }
      }).observe(status, { attributeFilter: ['data-state', 'data-exit'] });
    });
    // Each change sets some fields, then the page hears of it, all within
    // one task of the page, so that no reply comes between.
    const changes = (list) => page.evaluate((steps) => {
      window.endsShown = 0;
      for (const texts of steps) {
        for (const [id, text] of Object.entries(texts)) {
          document.getElementById(id).value = text;
        }
        document.getElementById('maximum').dispatchEvent(new Event('input'));
      }
    }, list);
    const large = { minimum: '0', increment: '1', maximum: '1000' };
    for (const [steps, table] of [
      // A 1000 x 1000 run, then at once a 5 x 5 one, in the other worker.
      [[large, { maximum: '5' }], '   0 1 1 1 1\n   1 1 1 1 1\n   1 1 1 1 1\n   1 1 1 1 1\n   1 1 1 1 1\n'],
      // Two long runs, then a small one: the first is ended, and the
      // second's reply comes before the third's.
      [[large, { maximum: '999' }, { maximum: '2' }], '   0 1\n   1 1\n'],
      // A long run, then a field emptied: nothing is run, and the long
      // run's reply is not shown.
      [[large, { maximum: '' }], ''],
    ]) {
      await changes(steps);
      await page.waitForFunction(() => window.runsOutstanding === 0, { polling: 20 });
      const shown = await settled(page);
      const what = JSON.stringify(steps.at(-1));
      expectEqual(shown.table, table, `${what}: table`);
      expectEqual(await page.evaluate(() => window.endsShown), 1, `${what}: ends shown`);
      await fill(page, kWorkedExample);
      await settled(page);
    }
    expectEqual(await page.evaluate(() => window.workersMade), 3, 'workers after all');
    expectEqual(await page.evaluate(() => window.exitWhileRunning), [], 'no exit status while a run goes');
  },

  // From a web server the page works as from file://, and asks for nothing
  // that is not there.
  async served({ page, visit }) {
    const shown = await settled(page);
    expectEqual([shown.output, shown.download, shown.messages, shown.state],
      [kDialogue + kWorkedExampleTable, kDialogue + kWorkedExampleTable, '', 'ended'], 'run');
    await visit('?maximum=2&minimum=0&increment=1&bias=-1.5');
    expectEqual((await settled(page)).table, '  -1-1\n  -1 1\n', 'a link');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    await typeInto(page, 'bias', '-0.5');
    expectEqual((await settled(page)).table, '  -1 1\n   1 1\n', 'OR typed');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expectEqual(await page.evaluate(() => new URLSearchParams(location.search).get('bias')), '-0.5',
      'the address');
    await page.mouse.move(...await cellCentre(page, 1, 0, 2));
    expectEqual((await shownNumbers(page)).readout, ['1', '0', '(-0.5) + 1 × 1 + 1 × 0', '0.5',
      '1: the sum is above zero'], 'a cell read out');
  },

  // The colours of every cell's centre: the worked example, whose cell is
  // the sign of row value + column value, and eleven values with 0 on the
  // diagonal, -1 right of it and 1 left of it.
  async picture_colours({ page }) {
    const worked = [
      [-1, -1, -1, -1, 0],
      [-1, -1, -1, 0, 1],
      [-1, -1, 0, 1, 1],
      [-1, 0, 1, 1, 1],
      [0, 1, 1, 1, 1],
    ];
    await settled(page);
    expectEqual(await cellColours(page, 5), worked.map((row) => row.map((v) => kColours[v])),
      'worked example');
    await fill(page, { minimum: '0', maximum: '1', increment: '0.1', weight1: '-1' });
    const shown = await settled(page);
    expectEqual(shown.table.split('\n').length - 1, 11, 'rows');
    const diagonal = [];
    for (let r = 0; r < 11; r += 1) {
      diagonal.push([]);
      for (let c = 0; c < 11; c += 1) {
        diagonal[r].push(kColours[c > r ? -1 : c === r ? 0 : 1]);
      }
    }
    expectEqual(await cellColours(page, 11), diagonal, 'eleven values');
    await fill(page, { minimum: '2' });
    const empty = await settled(page);
    expectEqual([empty.output, empty.table, empty.state], [kDialogue, '', 'ended'], 'empty table');
    expectEqual(await page.$eval('#picture', (c) => c.getAttribute('aria-label')),
      'The table is empty', 'empty picture');
  },

  // Each gate trained by the library's rule at rate 1 from the worked
  // example's weights 1 and 1 and bias 0, worked out by hand: per epoch each
  // example's sum and output, then the weights and bias after it ("ok"
  // where they stay).
  //   AND as the library's tests work it: 3 2 0 | 4 2 -2 | 4 3 -3 | 4 3 -4
  //     | 3 3 -5 | no mistake.
  //   OR:   00 0 0 -> 1 1 -1 | 01 0 0 -> 1 2 0 | 10 1, 11 3 ok
  //         00 0 0 -> 1 2 -1 | 01 1 ok | 10 0 0 -> 2 2 0 | 11 4 ok
  //         00 0 0 -> 2 2 -1 | 01 1, 10 1, 11 3 ok;  then sums -1 1 1 3.
  //   NAND: 00 0 0 -> 1 1 1 | 01 2, 10 2 ok | 11 3 1 -> -1 -1 -1
  //         00 -1 -1 -> -1 -1 1 | 01 0 0 -> -1 0 2 | 10 1 ok | 11 1 1 -> -3 -2 0
  //         00 0 0 -> -3 -2 1 | 01 -1 -1 -> -3 0 3 | 10 0 0 -> -2 0 4
  //         | 11 2 1 -> -4 -2 2
  //         00 2 ok | 01 0 0 -> -4 -1 3 | 10 -1 -1 -> -2 -1 5 | 11 2 1 -> -4 -3 3
  //         00 3 ok | 01 0 0 -> -4 -2 4 | 10 0 0 -> -3 -2 5 | 11 0 0 -> -4 -3 4
  //         00 4, 01 1 ok | 10 0 0 -> -3 -3 5 | 11 -1 ok;  then sums 5 2 2 -1.
  //   NOR:  00 0 0 -> 1 1 1 | 01 2 1 -> 1 -1 -1 | 10 0 0 -> 0 -1 -2 | 11 -3 ok
  //         00 -2 -1 -> 0 -1 0 | 01 -1 ok | 10 0 0 -> -1 -1 -1 | 11 -3 ok
  //         00 -1 -1 -> -1 -1 1 | 01 0 0 -> -1 -2 0 | 10 -1, 11 -3 ok
  //         00 0 0 -> -1 -2 1 | 01 -1 ok | 10 0 0 -> -2 -2 0 | 11 -4 ok
  //         00 0 0 -> -2 -2 1 | 01 -1, 10 -1, 11 -3 ok;  then sums 1 -1 -1 -3.
  // XOR stops at its limit: from epoch 4 on each ends at -2 0 1 with four
  // mistakes (the library's tests). At rate 0.1 the fields hold AND's
  // doubles as the library's tests work them out. The fields' weights and
  // bias give the table, the line and the link.
  async learning_gates({ page, screenshot }) {
    await settled(page);
    // Nothing to learn until asked: no examples marked, and the buttons say
    // the examples come first.
    const choose = 'Choose the examples to learn first: a gate, or cells marked on the picture.';
    expectEqual([await page.$eval('#examples', (menu) => menu.value), (await learningShown(page)).marks,
      await page.$$eval('.learning-buttons button', (buttons) => buttons.map((button) =>
        document.getElementById(button.getAttribute('aria-describedby'))?.textContent
          .replace(/\s+/g, ' '))),
      (await press(page, 'step')).status, (await press(page, 'train')).fields],
    ['none', [], Array(4).fill('Choose the examples first: a gate\'s truth table, or cells you ' +
      'mark on the picture.'), choose, ['1', '1', '0']], 'no examples chosen');
    const cells = ['0,0', '0,1', '1,0', '1,1'];
    for (const [gate, targets, log, fields, table] of [
      ['and', [-1, -1, -1, 1],
        ['1 3 3 2 0', '2 4 4 2 -2', '3 3 4 3 -3', '4 3 4 3 -4', '5 1 3 3 -5', '6 0 3 3 -5'],
        ['3', '3', '-5'], '  -1-1\n  -1 1\n'],
      ['or', [-1, 1, 1, 1], ['1 2 1 2 0', '2 2 2 2 0', '3 1 2 2 -1', '4 0 2 2 -1'],
        ['2', '2', '-1'], '  -1 1\n   1 1\n'],
      ['nand', [1, 1, 1, -1], ['1 2 -1 -1 -1', '2 3 -3 -2 0', '3 4 -4 -2 2', '4 3 -4 -3 3',
        '5 3 -4 -3 4', '6 1 -3 -3 5', '7 0 -3 -3 5'], ['-3', '-3', '5'], '   1 1\n   1-1\n'],
      ['nor', [1, -1, -1, -1], ['1 3 0 -1 -2', '2 2 -1 -1 -1', '3 2 -1 -2 0', '4 2 -2 -2 0',
        '5 1 -2 -2 1', '6 0 -2 -2 1'], ['-2', '-2', '1'], '   1-1\n  -1-1\n'],
    ]) {
      await page.select('#examples', gate);
      await settled(page);
      expectEqual(await page.evaluate(() => ['minimum', 'maximum', 'increment']
        .map((id) => document.getElementById(id).value)), ['0', '2', '1'], `${gate}: sweep`);
      const learned = await press(page, 'train');
      expectEqual([learned.fields, learned.log, learned.state, (await settled(page)).table],
        [fields, log, 'learned', table], gate);
      expectEqual(learned.status, `Learned: epoch ${log.length} made no mistake, with weight(0) ` +
        `${fields[0]}, weight(1) ${fields[1]}, bias ${fields[2]}.`, `${gate}: status`);
      expectEqual(learned.marks, cells.map((cell, i) => `${cell} ${targets[i]} right`),
        `${gate}: marks`);
      if (gate === 'and') {
        // 3 x0 + 3 x1 = 5 leaves the picture (-0.5 to 1.5) where the other
        // input is 0.5 / 3.
        expectEqual((await shownNumbers(page)).boundary,
          ['0.16666666666666666 1.5', '1.5 0.16666666666666666'], 'AND: decision line');
      }
      expectEqual((await press(page, 'reset')).fields, ['1', '1', '0'], `${gate}: reset`);
    }

    // XOR by hand from 1 1 0: the epochs end -1 0 -2, -1 0 0, -2 0 0,
    // -2 0 1 and -2 0 1 again: from epoch 4 on it would go round forever.
    await page.select('#examples', 'xor');
    await settled(page);
    const xor = await press(page, 'train');
    expectEqual([xor.fields, xor.log, xor.state, (await settled(page)).table],
      [['-2', '0', '1'], ['1 3 -1 0 -2', '2 3 -1 0 0', '3 4 -2 0 0', '4 4 -2 0 1', '5 4 -2 0 1'],
        'repeats', '   1 1\n  -1-1\n'], 'XOR');
    expectEqual(xor.status, 'Epoch 5 ended with the weights and bias that epoch 4 ended with ' +
      '(weight(0) -2, weight(1) 0, bias 1), so training would go round the same epochs forever: it ' +
      'stops here. No straight line separates these examples, so one neuron cannot learn them.',
    'XOR: the sentence');
    expectEqual((await press(page, 'train')).log.length, 5, 'XOR: Train again goes no further');
    expectEqual(xor.marks, ['0,0 -1 wrong', '0,1 1 right', '1,0 1 wrong', '1,1 -1 right'],
      'XOR: marks');
    // The picture and learning down to the plot: docs/learning.png.
    const panel = await page.evaluate(() => {
      const { x, y, width } = document.querySelector('.picture-panel').getBoundingClientRect();
      const end = document.getElementById('mistakes').getBoundingClientRect().bottom;
      return { x: x + scrollX, y: y + scrollY, width, height: end + 8 - y };
    });
    await screenshot('learning_xor', { clip: panel, captureBeyondViewport: true });

    // Step takes the cycle on: epoch 6 ends as 5 did.
    const stepped = await press(page, 'epoch');
    expectEqual(stepped.log.at(-1), '6 4 -2 0 1', 'XOR: an epoch past the repeat');
    await press(page, 'reset');
    await page.select('#examples', 'and');
    await setLearningField(page, 'rate', '0.1');
    await settled(page);
    const point = ['0.6000000000000001', '0.6000000000000001', '-0.8999999999999999'];
    const tenth = await press(page, 'train');
    expectEqual([tenth.fields, tenth.log], [point, ['1 3 0.8 0.8 -0.5',
      `2 2 ${point.join(' ')}`, `3 0 ${point.join(' ')}`]], 'AND at rate 0.1');
    await page.waitForFunction((weight) => location.search.includes(weight),
      { timeout: 5000 }, `weight0=${point[0]}&weight1=${point[1]}&bias=${point[2]}`);
  },

  // By hand, AND at rate 1 from 1 1 0 (as above): Step takes one example,
  // Epoch the rest of the epoch under way or a whole one, Train epochs to
  // the limit or to no mistake; Reset goes back to the weights and bias
  // before training, as typed. A weight or the bias changed by hand, or
  // other examples chosen, start afresh; a change of the sweep does not.
  async learning_steps({ page }) {
    await settled(page);
    await page.select('#examples', 'and');
    await settled(page);
    const example = (epoch, index, inputs, target, output) => `Epoch ${epoch}, example ` +
      `${index} of 4 (input 0 ${inputs[0]}, input 1 ${inputs[1]}, target ${target}): the ` +
      `output was ${output}, `;
    const moved = (weights) => `wrong, so the rule moved them: weight(0) ${weights[0]}, ` +
      `weight(1) ${weights[1]}, bias ${weights[2]}.`;
    // Each step's arithmetic, by hand: the sum with the values before it,
    // then for a mistake delta = rate x (target - output) and each value
    // old + delta x input = new. The picture spans -0.5 to 1.5.
    const noStep = ['No step yet: Step takes one, Epoch or Train many; the last one taken is ' +
      'worked out here.'];
    expectEqual([(await learningShown(page)).step, (await learningShown(page)).mistake],
      [noStep, null], 'no step yet');
    for (const [button, fields, log, status, step, current, before] of [
      ['step', ['1', '1', '-1'], [], example(1, 1, [0, 0], -1, 0) + moved([1, 1, -1]), [
        'Epoch 1, example 1 of 4: input 0 = 0, input 1 = 0, target -1.',
        'sum = 0 + 1 × 0 + 1 × 0 = 0, so the output is 0: not the target, a mistake.',
        'delta = rate × (target − output) = 1 × (-1 − 0) = -1',
        'weight(0) = 1 + (-1) × 0 = 1',
        'weight(1) = 1 + (-1) × 0 = 1',
        'bias = 0 + (-1) = -1'], 0, ['-0.5 0.5', '0.5 -0.5']],
      ['step', ['1', '0', '-2'], [], example(1, 2, [0, 1], -1, 0) + moved([1, 0, -2]), [
        'Epoch 1, example 2 of 4: input 0 = 0, input 1 = 1, target -1.',
        'sum = (-1) + 1 × 0 + 1 × 1 = 0, so the output is 0: not the target, a mistake.',
        'delta = rate × (target − output) = 1 × (-1 − 0) = -1',
        'weight(0) = 1 + (-1) × 0 = 1',
        'weight(1) = 1 + (-1) × 1 = 0',
        'bias = (-1) + (-1) = -2'], 1, ['-0.5 1.5', '1.5 -0.5']],
      // The line of 1 0 -2, x0 = 2, lies off the picture.
      ['epoch', ['3', '2', '0'], ['1 3 3 2 0'],
        'Epoch 1 ended with 3 mistakes: weight(0) 3, weight(1) 2, bias 0.', [
          'Epoch 1, example 4 of 4: input 0 = 1, input 1 = 1, target 1.',
          'sum = (-2) + 1 × 1 + 0 × 1 = -1, so the output is -1: not the target, a mistake.',
          'delta = rate × (target − output) = 1 × (1 − (-1)) = 2',
          'weight(0) = 1 + 2 × 1 = 3',
          'weight(1) = 0 + 2 × 1 = 2',
          'bias = (-2) + 2 = 0'], 3, null],
      ['epoch', ['4', '2', '-2'], ['1 3 3 2 0', '2 4 4 2 -2'],
        'Epoch 2 ended with 4 mistakes: weight(0) 4, weight(1) 2, bias -2.', null, 3, null],
      ['step', ['4', '2', '-2'], ['1 3 3 2 0', '2 4 4 2 -2'],
        `${example(3, 1, [0, 0], -1, -1)}right, so nothing moved.`, [
          'Epoch 3, example 1 of 4: input 0 = 0, input 1 = 0, target -1.',
          'sum = (-2) + 4 × 0 + 2 × 0 = -2, so the output is -1: the target, right, so nothing ' +
            'changed.'], 0, null],
    ]) {
      const shown = await press(page, button);
      expectEqual([shown.fields, shown.log, shown.status], [fields, log, status],
        `${button} to ${fields}`);
      expectEqual([shown.step.length > 1, shown.mistake, shown.current, shown.currentMark,
        shown.before], [true, String(step === null || step.length > 2), current,
        [['0,0', '0,1', '1,0', '1,1'][current]], before], `${button} to ${fields}: its step`);
      if (step !== null) {
        expectEqual(shown.step, step, `${button} to ${fields}: worked out`);
      }
    }
    // Epoch 3 under way is finished first and counts towards the limit.
    await setLearningField(page, 'epochs', '4');
    const limited = await press(page, 'train');
    expectEqual([limited.fields, limited.log.slice(2), limited.state], [['4', '3', '-4'],
      ['3 3 4 3 -3', '4 3 4 3 -4'], 'limit'], 'to the limit of 4');
    expectEqual(limited.status, 'The limit of 4 epochs is reached with 3 mistakes in the last ' +
      'epoch, though a straight line does separate these examples: more epochs, or another ' +
      'rate, may find one.', 'the limit of a gate a line separates');
    expectEqual((await press(page, 'train')).log.length, 4, 'nothing more at the limit');
    await setLearningField(page, 'epochs', '100');
    const learned = await press(page, 'train');
    expectEqual([learned.log.slice(4), learned.state], [['5 1 3 3 -5', '6 0 3 3 -5'], 'learned'],
      'to no mistake');
    expectEqual((await press(page, 'step')).status, `${example(7, 1, [0, 0], -1, -1)}right, ` +
      'so nothing moved.', 'a step once learned');

    const back = await press(page, 'reset');
    expectEqual([back.fields, back.log, back.status, back.step], [['1', '1', '0'], [],
      'Back to the weights and bias before training: weight(0) 1, weight(1) 1, bias 0.', noStep],
    'reset');
    // Epoch 1 ended by four Steps: the log and the plot have it.
    for (let i = 0; i < 4; i += 1) {
      await press(page, 'step');
    }
    expectEqual([(await learningShown(page)).log, await page.$eval('#mistakes',
      (plot) => plot.getAttribute('aria-label'))], [['1 3 3 2 0'],
      'Mistakes per epoch, plotted: epoch 1 made 3.'], 'an epoch ended by Step');
    await press(page, 'reset');
    expectEqual((await press(page, 'step')).status, example(1, 1, [0, 0], -1, 0) +
      moved([1, 1, -1]), 'the first step after reset');
    // Another sweep keeps the training: the next step is the second.
    await typeInto(page, 'minimum', '-1');
    expectEqual((await press(page, 'step')).fields, ['1', '0', '-2'], 'a step after the sweep changed');
    await typeInto(page, 'minimum', '0');
    // A bias typed starts afresh from the fields; reset gives back its text.
    await typeInto(page, 'bias', '0.50');
    const fresh = await settled(page).then(() => learningShown(page));
    expectEqual([fresh.log, fresh.status], [[], 'A weight or the bias was changed by hand: ' +
      'learning starts afresh from the fields.'], 'the bias typed');
    expectEqual((await press(page, 'step')).status, example(1, 1, [0, 0], -1, 1) +
      moved([1, 0, -1.5]), 'a step from the bias typed');
    expectEqual((await press(page, 'reset')).fields, ['1', '0', '0.50'], 'reset to the text typed');
    // From 1 0 0.5: 00 0.5 1 -> 1 0 -1.5 | 01 -1.5, 10 -0.5 ok | 11 -0.5 -1 -> 3 2 0.5
    expectEqual((await press(page, 'epoch')).fields, ['3', '2', '0.5'], 'an epoch from there');
    await page.select('#examples', 'or');
    await settled(page);
    const other = await press(page, 'reset');
    expectEqual([other.fields, other.log, other.status], [['3', '2', '0.5'], [],
      'Nothing to reset: no training since the fields were last set.'], 'other examples');
  },

  // Marked cells of the worked example's picture (values -1 to 1 by 0.5),
  // by mouse and keyboard, in the order marked, each drawn as its target
  // and whether the output is right. By hand, rate 1 from 1 1 0:
  //   (-1,-1) wants 1: sum -2 -1 -> w -1 -1, bias 2 | (1,1) -1: 0 0 -> -2 -2 1
  //   (-1,1) -1: 1 + 2 - 2 = 1 1 -> 0 -4 -1 | (-1,-0.5) 1: -1 + 0 + 2 = 1 ok
  //   then sums 3 -5 -5 1: all right.
  async learning_marked({ page }) {
    await settled(page);
    await page.select('#examples', 'marked');
    await settled(page);
    const click = async (row, column, shift = false) => {
      await page.evaluate(() => scrollTo(0, 0));  // a button pressed scrolled to itself
      if (shift) {
        await page.keyboard.down('Shift');
      }
      await page.mouse.click(...await cellCentre(page, row, column, 5));
      if (shift) {
        await page.keyboard.up('Shift');
      }
      return (await learningShown(page)).marks;
    };
    expectEqual([(await learningShown(page)).marks, (await press(page, 'train')).status,
      await page.$eval('#marking-help', (help) => help.hidden)],
    [[], 'Mark at least one cell of the picture as an example first.', false], 'none marked');
    // The centre cell's sum is 0: wrong for either target.
    expectEqual([await click(2, 2), await click(2, 2), await click(2, 2)],
      [['2,2 1 wrong'], ['2,2 -1 wrong'], []], 'a click, a second, a third');
    await click(0, 0);
    await click(4, 4);
    await click(4, 4);
    expectEqual(await click(0, 4, true), ['0,0 1 wrong', '4,4 -1 wrong', '0,4 -1 wrong'],
      'clicks and a shift-click');
    await page.focus('#picture');
    for (const key of ['Home', 'ArrowRight', 'Space', 'ArrowDown', 'Enter']) {
      await page.keyboard.press(key);
    }
    expectEqual((await learningShown(page)).marks.slice(3), ['0,1 1 wrong', '1,1 1 wrong'],
      'Space and Enter');
    await page.keyboard.press('Delete');
    // Each drawn in its cell: centres within two pixels (the border moves
    // the cells by one).
    const centres = await page.$$eval('#example-marks .disc', (discs) => discs.map((disc) => {
      const { left, top, width, height } = disc.getBoundingClientRect();
      return [left + width / 2, top + height / 2];
    }));
    const cellsMarked = await Promise.all([[0, 0], [4, 4], [0, 4], [0, 1]]
      .map(([row, column]) => cellCentre(page, row, column, 5)));
    const apart = centres.map((centre, i) => Math.hypot(centre[0] - cellsMarked[i][0],
      centre[1] - cellsMarked[i][1]));
    if (centres.length !== 4 || apart.some((distance) => distance > 2)) {
      throw new Error(`marks at ${JSON.stringify(centres)}, cells at ${JSON.stringify(cellsMarked)}`);
    }
    // + for a target of 1, - for -1.
    expectEqual(await page.$$eval('#example-marks .mark', (marks) => marks.map((mark) =>
      `${mark.dataset.target} ${mark.querySelectorAll('line').length === 2 ? '+' : '-'}`)),
    ['1 +', '-1 -', '-1 -', '1 +'], 'the marks\' signs');
    const marked = await learningShown(page);
    expectEqual(marked.marks, ['0,0 1 wrong', '4,4 -1 wrong', '0,4 -1 wrong', '0,1 1 wrong'],
      'Delete');
    expectEqual(await page.$$eval('#learning-examples li', (items) => items.map((i) => i.textContent)),
      ['input 0 -1, input 1 -1, target 1: wrong', 'input 0 1, input 1 1, target -1: wrong',
        'input 0 -1, input 1 1, target -1: wrong', 'input 0 -1, input 1 -0.5, target 1: wrong'],
      'the examples listed');
    const learned = await press(page, 'train');
    expectEqual([learned.fields, learned.log, learned.marks, (await settled(page)).table],
      [['0', '-4', '-1'], ['1 3 0 -4 -1', '2 0 0 -4 -1'],
        ['0,0 1 right', '4,4 -1 right', '0,4 -1 right', '0,1 1 right'],
        '   1 1-1-1-1\n'.repeat(5)], 'trained');
    // The marks stay with their inputs: of the sweep 0, 1 only (1, 1) is there.
    await fill(page, { minimum: '0', maximum: '2', increment: '1' });
    await settled(page);
    expectEqual((await learningShown(page)).marks, ['1,1 -1 right'], 'another sweep');
    await fill(page, { minimum: '-1', maximum: '1.5', increment: '0.5' });
    await press(page, 'reset');
    await setLearningField(page, 'epochs', '1');
    expectEqual((await press(page, 'train')).status, 'The limit of 1 epoch is reached with 3 ' +
      'mistakes in the last epoch: either no straight line separates these examples, so one ' +
      'neuron cannot learn them, or it needs more epochs.', 'the limit of marked cells');
  },

  // A long training goes in slices: a change in a task of the page's own
  // finds it going; a change of the sweep leaves it going, one of the bias
  // starts afresh; Train pressed again stops it. Trained to 100000 epochs,
  // the log lists the first and last 100 and the plot shows them all.
  // AND at rate 2^-40 from 1 1 0, by hand: epoch 1 takes (0, 0), (0, 1) and
  // (1, 0) wrong, each later epoch (0, 1) and (1, 0), so epoch k ends with
  // both weights 1 - k 2^-39 and the bias -(4k + 1) 2^-40, exactly: no
  // epoch repeats another, and none makes no mistake for a long while.
  async learning_long({ page }) {
    await settled(page);
    await page.select('#examples', 'and');
    await settled(page);
    await setLearningField(page, 'rate', '9.094947017729282e-13');
    await setLearningField(page, 'epochs', '1000000');
    const states = await page.evaluate(() => new Promise((resolve) => {
      const state = () => document.getElementById('learning').dataset.state;
      const change = (id, text) => {
        const field = document.getElementById(id);
        field.value = text;
        field.dispatchEvent(new Event('input'));
      };
      document.getElementById('train').click();
      setTimeout(() => {
        const seen = [state()];
        change('maximum', '3');
        seen.push(state());
        setTimeout(() => {
          seen.push(state());
          change('bias', '0.25');
          resolve([...seen, state()]);
        });
      });
    }));
    expectEqual(states, ['training', 'training', 'training', 'idle'], 'learning state at changes');
    const fresh = await settled(page).then(() => learningShown(page));
    expectEqual([fresh.fields[2], fresh.log], ['0.25', []], 'afresh');

    // While it goes, the runs on the weights it writes are shown, even
    // runs of a 1000 x 1000 table, which take longer than a frame (one not
    // yet shown when the next is started never would be); Train pressed
    // again stops it.
    await fill(page, { maximum: '1000' });
    await settled(page);
    const stopped = await page.evaluate(() => new Promise((resolve, reject) => {
      const byId = (id) => document.getElementById(id);
      const observer = new MutationObserver(() => {
        if (byId('learning').dataset.state !== 'training') {
          observer.disconnect();
          reject(new Error(`no run shown while training: ${byId('status').dataset.state}`));
        } else if (byId('status').dataset.state === 'ended') {
          observer.disconnect();
          byId('train').click();
          resolve([byId('learning').dataset.state, byId('train').textContent]);
        }
      });
      for (const id of ['status', 'learning']) {
        observer.observe(byId(id), { attributes: true, attributeFilter: ['data-state'] });
      }
      byId('train').click();
    }));
    const halted = await settled(page).then(() => learningShown(page));
    const number = Number(halted.status.match(/^Training stopped after epoch (\d+)\.$/)?.[1]);
    if (!(number > 100 && number < 1000000)) {
      throw new Error(`stopped: ${halted.status}`);
    }
    expectEqual([stopped, halted.log.at(-1).split(' ')[0]], [['idle', 'Train'], String(number)],
      'stopped by Train');

    await fill(page, { maximum: '2', weight0: '1', weight1: '1', bias: '0' });
    await settled(page);
    await setLearningField(page, 'epochs', '100000');
    const long = await press(page, 'train');
    const numbered = (from, to) => Array.from({ length: to - from + 1 },
      (_, i) => `${from + i} ${from + i === 1 ? 3 : 2}`);
    expectEqual([long.state, long.log.slice(0, 3), long.log[99], long.log[100], long.log.at(-1),
      long.log.filter((_, i) => i !== 100).map((row) => row.split(' ').slice(0, 2).join(' '))],
    ['limit', ['1 3 0.999999999998181 0.999999999998181 -4.547473508864641e-12',
      '2 2 0.999999999996362 0.999999999996362 -8.185452315956354e-12',
      '3 2 0.999999999994543 0.999999999994543 -1.1823431123048067e-11'],
    '100 2 0.9999999998181011 0.9999999998181011 -3.647073754109442e-10',
    'epochs 101 to 99900 are not listed (99800 epochs); the plot shows them all',
    '100000 2 0.9999998181010596 0.9999998181010596 -3.6379879020387307e-07',
    [...numbered(1, 100), ...numbered(99901, 100000)]], 'the log of 100000 epochs');
    const plot = await page.$eval('#mistakes', (canvas) => {
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      const { data, width } = copy.getImageData(0, 0, canvas.width, canvas.height);
      // Epochs 2 on at 2 of 4 mistakes: bars up to half the height (from
      // y 218 up to 114 of 240), none above.
      const at = (x, y) => [...data.slice(4 * (y * width + x), 4 * (y * width + x) + 3)];
      return [canvas.getAttribute('aria-label'), at(width >> 1, 150), at(width - 12, 200),
        at(width >> 1, 60)];
    });
    expectEqual(plot, ['Mistakes per epoch, plotted: 3 in epoch 1, 2 in epoch 100000, the ' +
      'last of 100000.', kColours['-1'], kColours['-1'], [0, 0, 0]], 'the plot');
  },

  // The rate above zero and the limit a whole number of epochs, marked at
  // their fields as the others are; the weights learning starts from must
  // be numbers. A step that would take a weight past the largest double is
  // not taken: AND at rate 1e308 from 1 1 0 puts -1e308 in the bias, then
  // (1, 1) wants 1 and gets -1, and delta 2e308 is an infinity.
  async learning_settings({ page }) {
    await settled(page);
    await page.select('#examples', 'and');
    await settled(page);
    for (const [id, text, words, said] of [
      ['rate', '0', 'the rate must be above zero', 'The rate is not one to learn with'],
      ['rate', '-1', 'the rate must be above zero', 'The rate is not one to learn with'],
      ['rate', '1,5', 'text after the number 1: ",5"; numbers are written with a decimal point: 1.5',
        'The rate is not one to learn with'],
      ['rate', ' ', 'no answer: type a number', 'The rate is not one to learn with'],
      ['epochs', '2.5', 'a whole number of epochs from 1 to 1000000', 'The limit is not a number of epochs'],
      ['epochs', '0', 'a whole number of epochs from 1 to 1000000', 'The limit is not a number of epochs'],
      ['epochs', '1000001', 'a whole number of epochs from 1 to 1000000', 'The limit is not a number of epochs'],
      ['epochs', 'many', 'not a number: "many"', 'The limit is not a number of epochs'],
    ]) {
      await setLearningField(page, id, text);
      const numbers = await shownNumbers(page);
      const shown = await press(page, 'train');
      expectEqual([numbers.invalid, numbers.described, shown.status, shown.fields, shown.log],
        [[id], [[id, words]], `${said} (${words}).`, ['1', '1', '0'], []], `${id} ${text}`);
      await setLearningField(page, id, id === 'rate' ? '1' : '100');
      expectEqual((await shownNumbers(page)).invalid, [], `${id} mended`);
    }
    await typeInto(page, 'weight1', 'one');
    expectEqual((await press(page, 'step')).status, 'Learning starts from the fields, and ' +
      'weight(1) holds no number; mend it first.', 'a weight that is no number');
    await typeInto(page, 'weight1', '1');

    await page.select('#examples', 'and');
    await setLearningField(page, 'rate', '1e308');
    await settled(page);
    expectEqual((await press(page, 'step')).fields, ['1', '1', '-1e+308'], 'the first step');
    const halt = 'Stopped: the next step would take a weight or the bias beyond the largest ' +
      'double, so it was not taken; reset, or start afresh with a smaller rate.';
    const stopped = await press(page, 'epoch');
    expectEqual([stopped.fields, stopped.log, stopped.status, stopped.step[0], stopped.step.at(-1)],
      [['1', '1', '-1e+308'], [], halt, 'Epoch 1, example 4 of 4: input 0 = 1, input 1 = 1, target 1.',
        'That change would take a weight or the bias beyond the largest double, so the rule\'s ' +
        'step was not taken: nothing changed.'], 'the step not taken');
    // Nor by Train, which ends at once.
    expectEqual(await page.evaluate(() => {
      document.getElementById('train').click();
      return document.getElementById('learning').dataset.state;
    }), 'halted', 'Train halted');
    const trained = await press(page, 'train');
    expectEqual([trained.fields, trained.state, trained.status], [['1', '1', '-1e+308'], 'halted',
      halt], 'nor by Train');
    expectEqual((await press(page, 'reset')).fields, ['1', '1', '0'], 'reset');
    expectEqual((await press(page, 'step')).fields, ['1', '1', '-1e+308'], 'steps again');

    // Each value the step would take past the doubles, alone: the cell
    // (1, 1) marked 1, rate 1e308; the sum is 0, so delta is 1e308, and
    // 1.7e308 + 1e308 is an infinity, the others' changes finite.
    await press(page, 'reset');
    await page.select('#examples', 'marked');
    await settled(page);
    await page.evaluate(() => scrollTo(0, 0));
    await page.mouse.click(...await cellCentre(page, 1, 1, 2));
    for (const values of [['1.7e308', '-1.7e308', '0'], ['-1.7e308', '1.7e308', '0'],
      ['-1.7e308', '0', '1.7e308']]) {
      await fill(page, Object.fromEntries(['weight0', 'weight1', 'bias'].map((id, i) => [id, values[i]])));
      await settled(page);
      const refused = await press(page, 'step');
      expectEqual([refused.fields, refused.status, refused.log, refused.step.at(-1)], [values, halt, [],
        'That change would take a weight or the bias beyond the largest double, so the rule\'s ' +
        'step was not taken: nothing changed.'], `refused from ${values}`);
    }
  },

  // The page's own contracts, which scripts and tests rely on: each id
  // with its element, and the attributes that say the page's state.
  async contracts({ page }) {
    await settled(page);
    await page.select('#examples', 'and');
    await settled(page);
    await press(page, 'step');
    const found = await page.evaluate((ids) => ids.map(([id]) =>
      document.getElementById(id)?.localName ?? null), kContractIds);
    expectEqual(found, kContractIds.map(([, tag]) => tag), 'ids and their elements');
    const attributes = await page.evaluate(() => {
      const byId = (id) => document.getElementById(id);
      return {
        status: [byId('status').dataset.state, byId('status').dataset.exit,
          byId('status').getAttribute('role')],
        learning: [byId('learning').dataset.state, byId('learning-step').dataset.mistake,
          byId('learning-status').getAttribute('role')],
        current: [...byId('learning-examples').children].map((item) => item.getAttribute('aria-current')),
        lines: ['boundary', 'boundary-before', 'weight-arrow'].map((id) =>
          ['data-from', 'data-to'].map((name) => byId(id).hasAttribute(name))),
        choices: ['examples', 'pace'].map((id) => [...byId(id).options].map((option) => option.value)),
        fields: ['minimum', 'maximum', 'increment', 'weight0', 'weight1', 'bias', 'rate', 'epochs']
          .map((id) => byId(id).getAttribute('aria-invalid')),
      };
    });
    expectEqual(attributes, {
      status: ['ended', '0', 'status'],
      learning: ['idle', 'true', 'status'],
      current: ['step', null, null, null],
      lines: [[true, true], [true, true], [true, true]],
      choices: [['none', 'and', 'or', 'nand', 'nor', 'xor', 'marked'], ['instant', 'epochs', 'steps']],
      fields: ['false', 'false', 'false', 'false', 'false', 'false', 'false', 'false'],
    }, 'attributes');
  },

  // One screen to learn on: at 1280 x 800, with examples chosen, the
  // picture, the learning buttons, the step worked out and the plot fit one
  // band of 800 px, none cut sideways. At 380 px the readout follows the
  // picture, and pointing at cells moves nothing on the page.
  async one_screen({ page, screenshot }) {
    await settled(page);
    await page.select('#examples', 'and');
    await settled(page);
    await press(page, 'step');
    const band = await page.evaluate(() => {
      const boxes = ['picture', 'step', 'epoch', 'train', 'reset', 'learning-step', 'mistakes']
        .map((id) => document.getElementById(id).getBoundingClientRect());
      return {
        height: Math.max(...boxes.map((b) => b.bottom)) - Math.min(...boxes.map((b) => b.top)),
        sideways: boxes.every((b) => b.left >= 0 && b.right <= innerWidth),
      };
    });
    if (!(band.height <= 800) || !band.sideways) {
      throw new Error(`learning's band at 1280 x 800: ${JSON.stringify(band)}`);
    }
    await screenshot('one_screen_1280');
    await page.setViewport({ width: 380, height: 800 });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const below = await page.evaluate(() => document.getElementById('readout').getBoundingClientRect().top -
      document.getElementById('picture').getBoundingClientRect().bottom);
    if (!(below >= 0 && below <= 150)) {
      throw new Error(`the readout ${below} px below the picture at 380 px`);
    }
    // Pointing at a cell, then another, then away, moves nothing.
    await fill(page, { minimum: '0', maximum: '1', increment: '0.1', weight0: '123456.789',
      weight1: '-0.30000000000000004', bias: '1e-300' });
    await settled(page);
    const places = () => page.evaluate(() => ['learning', 'table', 'legend', 'mistakes']
      .map((id) => document.getElementById(id).getBoundingClientRect().top + scrollY));
    const before = await places();
    const moved = [];
    for (const [row, column] of [[3, 3], [10, 10], [0, 7]]) {
      await page.mouse.move(...await cellCentre(page, row, column, 11));
      moved.push(await places());
    }
    expectEqual(moved, [before, before, before], 'nothing moves as cells are read out');
    await screenshot('one_screen_380', { fullPage: true });
    await page.setViewport({ width: 1280, height: 800 });
  },

  // The link keeps learning: the examples, the rate, the limit, the pace and
  // the cells marked, with the six answers; a bad value is shown as the
  // mistake it is.
  async learning_link({ page, visit }) {
    await settled(page);
    const shown = (other) => other.evaluate(() => ({
      settings: ['examples', 'rate', 'epochs', 'pace'].map((id) => document.getElementById(id).value),
      invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((field) => field.id),
      status: document.getElementById('learning-status').textContent,
    }));
    const marked = '?minimum=-1&maximum=1.5&increment=0.5&weight0=1&weight1=1&bias=0&' +
      'examples=marked&rate=0.5&epochs=20&pace=steps&marked=-1+-1+1%2C1+1+-1';
    const other = await visit(marked);
    await settled(other);
    expectEqual([await shown(other), (await learningShown(other)).marks],
      [{ settings: ['marked', '0.5', '20', 'steps'], invalid: [], status: '' },
        ['0,0 1 wrong', '4,4 -1 wrong']], 'the link read');
    // Marked once more, the address follows.
    await other.evaluate(() => scrollTo(0, 0));
    await other.mouse.click(...await cellCentre(other, 0, 4, 5));
    await other.waitForFunction(() => new URLSearchParams(location.search).get('marked') ===
      '-1 -1 1,1 1 -1,-1 1 1', { timeout: 5000 });
    const query = await other.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
    expectEqual(query, { minimum: '-1', maximum: '1.5', increment: '0.5', weight0: '1', weight1: '1',
      bias: '0', examples: 'marked', rate: '0.5', epochs: '20', pace: 'steps',
      marked: '-1 -1 1,1 1 -1,-1 1 1' }, 'the address kept');
    // Reloaded, the same.
    await other.reload();
    await settled(other);
    expectEqual((await learningShown(other)).marks, ['0,0 1 wrong', '4,4 -1 wrong', '0,4 1 wrong'],
      'reloaded');
    const bad = await visit('?examples=xyz&rate=abc&epochs=0&pace=fast&marked=1+x+1');
    await settled(bad);
    expectEqual(await shown(bad), {
      settings: ['none', 'abc', '0', 'instant'],
      invalid: ['rate', 'epochs'],
      status: 'The link\'s examples "xyz" is none of none, and, or, nand, nor, xor, marked; pace ' +
        '"fast" is none of instant, epochs, steps; marked cell 1, "1 x 1", is not input 0, input ' +
        '1 and a target of 1 or -1.',
    }, 'bad values');
  },

  // Train at a pace to watch: a step at a time, about four a second, each
  // worked out as it is shown; an epoch at a time, about two a second, the
  // log and the plot one epoch at a time; Train pressed again stops.
  async learning_pace({ page, screenshot }) {
    await settled(page);
    await page.select('#examples', 'xor');
    await settled(page);
    await page.select('#pace', 'steps');
    // The steps shown, each with the time it came and its first line.
    await page.evaluate(() => {
      window.stepsShown = [];
      const step = document.getElementById('learning-step');
      new MutationObserver(() => window.stepsShown.push([performance.now(),
        step.firstChild?.textContent ?? ''])).observe(step, { childList: true });
    });
    await page.click('#train');
    await page.waitForFunction(() => window.stepsShown.length >= 3, { timeout: 5000 });
    await screenshot('learning_under_way');
    const steps = (await page.evaluate(() => window.stepsShown)).slice(0, 3);
    const gaps = steps.slice(1).map(([time], i) => time - steps[i][0]);
    expectEqual([steps.map(([, line]) => line), gaps.every((gap) => gap >= 180 && gap <= 600)],
      [['Epoch 1, example 1 of 4: input 0 = 0, input 1 = 0, target -1.',
        'Epoch 1, example 2 of 4: input 0 = 0, input 1 = 1, target 1.',
        'Epoch 1, example 3 of 4: input 0 = 1, input 1 = 0, target 1.'], true],
    `a step at a time (gaps ${gaps})`);
    expectEqual((await learningShown(page)).state, 'training', 'going');
    await page.click('#train');
    const stopped = await learningShown(page);
    expectEqual([stopped.state, stopped.status.startsWith('Training stopped after epoch ')],
      ['idle', true], 'stopped');
    // An epoch at a time to the repeat: epochs 1 to 5, each shown.
    await page.select('#pace', 'epochs');
    await press(page, 'reset');
    await page.evaluate(() => {
      window.logs = [];
      const body = document.getElementById('learning-log').tBodies[0];
      new MutationObserver(() => window.logs.push(body.rows.length)).observe(body, { childList: true });
    });
    const start = Date.now();
    const ended = await press(page, 'train');
    const took = Date.now() - start;
    expectEqual([ended.state, ended.log.length, [...new Set(await page.evaluate(() => window.logs))]
      .filter((rows) => rows > 0)], ['repeats', 5, [1, 2, 3, 4, 5]], 'an epoch at a time');
    if (!(took >= 1800 && took <= 6000)) {
      throw new Error(`five epochs at two a second took ${took} ms`);
    }
  },

  // Learning's controls by keyboard after the picture's; no axe-core
  // violations with the log, the plot, marks and a mistake shown, at 380 px
  // and in dark mode, where the plot is drawn again in the page's colours.
  async learning_accessible({ page, screenshot }) {
    await settled(page);
    expectEqual(await tabOrder(page, 'picture', 10), ['examples', 'rate', 'epochs', 'pace', 'step',
      'epoch', 'train', 'reset', 'learning-rule-summary', 'learning-log-box'], 'Tab order');
    await page.select('#examples', 'xor');
    await settled(page);
    // While a training goes a step at a time, and once it has ended.
    await page.select('#pace', 'steps');
    await page.click('#train');
    await page.waitForFunction(() => document.getElementById('learning-step').dataset.mistake,
      { timeout: 5000, polling: 'mutation' });
    expectEqual([await page.$eval('#learning', (s) => s.dataset.state), await axeViolations(page)],
      ['training', []], 'axe during a training');
    await page.click('#train');
    await page.select('#pace', 'instant');
    await press(page, 'train');
    await page.select('#examples', 'marked');
    await settled(page);
    await page.evaluate(() => scrollTo(0, 0));
    await page.mouse.click(...await cellCentre(page, 0, 0, 2));
    await page.mouse.click(...await cellCentre(page, 1, 1, 2));
    await page.mouse.click(...await cellCentre(page, 1, 1, 2));
    await setLearningField(page, 'rate', '0');
    expectEqual((await learningShown(page)).marks, ['0,0 1 right', '1,1 -1 right'], 'marks');
    expectEqual(await axeViolations(page), [], 'axe at 1280 x 800');
    await page.setViewport({ width: 380, height: 800 });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expectEqual(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true,
      'at 380 px: page width');
    expectEqual(await axeViolations(page), [], 'axe at 380 px');
    await page.setViewport({ width: 1280, height: 800 });
    // Read from a copy, as the picture's cells are.
    const ink = () => page.$eval('#mistakes', (canvas) => {
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      const { data } = copy.getImageData(35, 100, 1, 1);
      return [[...data.slice(0, 3)], getComputedStyle(canvas).color];
    });
    expectEqual(await ink(), [[0x1a, 0x1a, 0x1a], 'rgb(26, 26, 26)'], 'plot axis, light');
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expectEqual(await ink(), [[0xe8, 0xe8, 0xe8], 'rgb(232, 232, 232)'], 'plot axis, dark');
    expectEqual(await axeViolations(page), [], 'axe in dark mode');
    await screenshot('learning_dark', { fullPage: true });
  },
};

async function main(pagePath, chromium, screenshotDir, caseName) {
  const test = cases[caseName];
  if (!test) {
    throw new Error(`no case ${JSON.stringify(caseName)}`);
  }
  const server = caseName === 'served' ? await serveSite(dirname(pagePath)) : null;
  const base = server ? `http://127.0.0.1:${server.address().port}/index.html`
    : pathToFileURL(pagePath).href;
  const session = await openPage(pagePath, chromium, { address: base, touch: caseName === 'readout' });
  mkdirSync(screenshotDir, { recursive: true });
  const screenshot = (name, options = {}) =>
    session.page.screenshot({ path: join(screenshotDir, `${name}.png`), ...options });
  // The page opened again, at its address with `search`.
  const visit = async (search) => {
    await session.page.goto(`${base}${search}`);
    return session.page;
  };
  try {
    await test({ ...session, screenshot, visit });
    expectEqual(session.complaints, [], 'console');
  } finally {
    // A page that no longer answers gives no screenshot; the case's own
    // failure is the one to report then.
    await screenshot(caseName, { fullPage: true })
      .catch((error) => console.error(`${caseName}: no screenshot: ${error.message}`));
    await session.close();
    server?.close();
  }
}

// A plain static server of the site's folder on a free port of this machine.
function serveSite(folder) {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    try {
      const body = readFileSync(join(folder, name.replaceAll('/', '')));
      response.writeHead(200, { 'Content-Type': name.endsWith('.html') ? 'text/html' : 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

if (process.argv[2] === '--list') {
  console.log(Object.keys(cases).join('\n'));
} else if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [pagePath, screenshotDir, caseName] = process.argv.slice(2);
  const chromium = findChromium();
  const reason = await missing(chromium);
  if (reason) {
    console.log(`skipped: ${reason}`);
    process.exit(kSkipped);
  }
  main(pagePath, chromium, screenshotDir, caseName).then(
    () => console.log(`${caseName}: passed`),
    (error) => {
      console.error(`${caseName}: ${error.message}`);
      process.exit(1);
    });
}
