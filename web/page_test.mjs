// The page in a real browser: Debian's chromium, driven by puppeteer-core,
// opens build/web/site/index.html from file:// and is used as a person would,
// by keyboard. One case a run; each saves a screenshot of the page.
//   node page_test.mjs PAGE.html CHROMIUM SCREENSHOT_DIR CASE
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, chromium, screenshotDir, caseName] = process.argv.slice(2);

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
const kOutputLimit = 2 * 1024 * 1024;
// The picture's colours of -1, 0 and 1.
const kColours = { '-1': [0x00, 0x72, 0xb2], 0: [0xf0, 0xe4, 0x42], 1: [0xd5, 0x5e, 0x00] };

// Chromium kept off the network, with a profile of its own; as root it
// cannot start its sandbox. The page from `pageFile`, or from `address`.
export async function openPage(pageFile, browserPath, address = pathToFileURL(pageFile).href) {
  const profile = mkdtempSync(join(tmpdir(), 'neuron-sim-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: browserPath, headless: true, args, userDataDir: profile, protocolTimeout: 20000,
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 1100 });
  const complaints = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      complaints.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  await page.goto(address);
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, complaints, close };
}

// Waits for the run to end (or stop) and gives what the page shows.
export async function settled(page, timeout = 20000) {
  await page.waitForFunction(() => {
    const state = document.getElementById('status').dataset.state;
    return state && state !== 'running';
  }, { timeout, polling: 'mutation' });
  return page.evaluate(() => {
    const status = document.getElementById('status');
    return {
      output: document.getElementById('output').textContent,
      messages: document.getElementById('messages').textContent,
      state: status.dataset.state,
      exit: status.getAttribute('data-exit'),
      status: status.textContent,
    };
  });
}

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

// All six answers, typed.
async function answer(page, answers) {
  for (const [id, text] of Object.entries(answers)) {
    await typeInto(page, id, text);
  }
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

// The colour at the centre of each cell of an n by n picture.
function cellColours(page, n) {
  return page.evaluate((cells) => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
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

const cases = {
  async worked_example({ page }) {
    const shown = await settled(page);
    expectEqual(shown.output, kDialogue + kWorkedExampleTable, 'output');
    expectEqual(shown.messages, '', 'messages');
    expectEqual([shown.state, shown.exit], ['ended', '0'], 'state and exit status');
    const axes = await page.evaluate(() => ['column-first', 'column-last', 'row-first', 'row-last']
      .map((id) => document.getElementById(id).textContent));
    expectEqual(axes, ['-1', '1', '-1', '1'], 'axis labels');
  },

  // Moving with Tab; a field emptied on the way shows as missing, not run.
  async keys_typed({ page }) {
    await settled(page);
    await page.focus('#minimum');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    const missing = await page.evaluate(() => ({
      state: document.getElementById('status').dataset.state,
      exit: document.getElementById('status').getAttribute('data-exit'),
      marked: document.getElementById('minimum').classList.contains('missing'),
      invalid: document.getElementById('minimum').getAttribute('aria-invalid'),
      text: document.getElementById('status').textContent,
    }));
    expectEqual(missing, { state: 'missing', exit: null, marked: true, invalid: 'true',
      text: 'Not run: no answer for minimum' }, 'emptied field');
    const answers = ['0', '1', '0.25', '1', '1', '-1'];
    for (const [i, text] of answers.entries()) {
      if (i > 0) {
        await page.keyboard.press('Tab');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyA');
        await page.keyboard.up('Control');
      }
      await page.keyboard.type(text);
    }
    const focused = await page.evaluate(() => document.activeElement.id);
    expectEqual(focused, 'bias', 'field reached by Tab');
    const shown = await settled(page);
    expectEqual(shown.output, kDialogue +
      '  -1-1-1-1\n' +
      '  -1-1-1 0\n' +
      '  -1-1 0 1\n' +
      '  -1 0 1 1\n', 'output');
    expectEqual([shown.messages, shown.exit], ['', '0'], 'messages and exit status');
  },

  // The program's own message and exit status; the table is still written.
  async typo({ page }) {
    await settled(page);
    await typeInto(page, 'weight0', 'one');
    const shown = await settled(page);
    expectEqual(shown.messages, 'neuron-sim: weight(0): not a number: "one"\n', 'messages');
    expectEqual(shown.output, kDialogue + kWorkedExampleTable, 'output');
    expectEqual([shown.state, shown.exit, shown.status],
      ['ended', '1', 'Ended with exit status 1: see standard error'], 'status');
  },

  async empty_table({ page }) {
    await settled(page);
    await answer(page, { minimum: '2', maximum: '2' });
    const shown = await settled(page);
    expectEqual([shown.output, shown.messages, shown.exit], [kDialogue, '', '0'], 'run');
    const picture = await page.evaluate(() => {
      const canvas = document.getElementById('picture');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return { label: canvas.getAttribute('aria-label'), painted: data.some((v) => v !== 0) };
    });
    expectEqual(picture, { label: 'The table is empty', painted: false }, 'picture');
  },

  // Eleven values: 0 on the diagonal, -1 right of it, 1 left of it; and the
  // worked example, whose cell is the sign of row value + column value.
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
    await answer(page, { minimum: '0', maximum: '1', increment: '0.1', weight1: '-1' });
    const shown = await settled(page);
    expectEqual(shown.output.slice(kDialogue.length).split('\n').length - 1, 11, 'rows');
    const diagonal = [];
    for (let r = 0; r < 11; r += 1) {
      diagonal.push([]);
      for (let c = 0; c < 11; c += 1) {
        diagonal[r].push(kColours[c > r ? -1 : c === r ? 0 : 1]);
      }
    }
    expectEqual(await cellColours(page, 11), diagonal, 'eleven values');
  },

  // A 10000 x 10000 table and a sweep of 2^53 values stop at the limit; the
  // page answers meanwhile and runs a small table afterwards.
  async huge_sweep({ page }) {
    await settled(page);
    for (const [answers, pictured] of [
      [{ minimum: '0', maximum: '10000', increment: '1' }, / by \d+ cells of a table of 10000 columns, of which \d+ rows arrived: /],
      [{ maximum: '9007199254740992' }, /^Picture of the first cell of a table whose first row did not arrive whole \(\d+ cells of it did\): 0 cells -1, 1 cells 0, 0 cells 1$/],
    ]) {
      await answer(page, answers);
      const started = Date.now();
      const state = await page.evaluate(() => document.getElementById('status').dataset.state);
      if (Date.now() - started > 1000 || !['running', 'stopped'].includes(state)) {
        throw new Error(`the page took ${Date.now() - started} ms to answer, state ${state}`);
      }
      const shown = await settled(page);
      expectEqual([shown.state, shown.exit, shown.output.length],
        ['stopped', null, kOutputLimit], `${answers.maximum}: state, exit, output length`);
      expectEqual(shown.output.slice(0, kDialogue.length + 4), `${kDialogue}   0`,
        `${answers.maximum}: start of output`);
      expectEqual(shown.messages, '', `${answers.maximum}: messages`);
      const label = await page.$eval('#picture', (canvas) => canvas.getAttribute('aria-label'));
      if (!pictured.test(label)) {
        throw new Error(`${answers.maximum}: the picture says ${JSON.stringify(label)}`);
      }
    }
    await answer(page, { maximum: '2' });
    const shown = await settled(page);
    expectEqual([shown.output, shown.exit], [`${kDialogue}   0 1\n   1 1\n`, '0'], 'small table');
  },

  // A change while a run goes ends it: only the new run's output and end
  // are shown. The 1000 x 1000 table takes far longer than one keystroke.
  async change_ends_run({ page }) {
    await settled(page);
    await answer(page, { minimum: '0', increment: '1', maximum: '1000' });
    const state = await page.evaluate(() => {
      window.endsShown = 0;
      const status = document.getElementById('status');
      new MutationObserver(() => {
        window.endsShown += status.hasAttribute('data-exit') ? 1 : 0;
      }).observe(status, { attributeFilter: ['data-exit'] });
      return status.dataset.state;
    });
    expectEqual(state, 'running', 'the long run before the change');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.type('5');
    const shown = await settled(page);
    expectEqual([shown.output, shown.exit], [`${kDialogue}   0 1 1 1 1\n` +
      '   1 1 1 1 1\n   1 1 1 1 1\n   1 1 1 1 1\n   1 1 1 1 1\n', '0'], 'the 5 x 5 run');
    expectEqual(await page.evaluate(() => window.endsShown), 1, 'ends shown');
  },

  // From a web server the page works as from file://, and asks for nothing
  // that is not there.
  async served({ page, complaints }) {
    const shown = await settled(page);
    expectEqual([shown.output, shown.messages, shown.exit],
      [kDialogue + kWorkedExampleTable, '', '0'], 'run');
    expectEqual(complaints, [], 'console');
  },

  async no_console_errors({ page, complaints }) {
    await settled(page);
    await typeInto(page, 'bias', '0,5');
    await settled(page);
    await typeInto(page, 'bias', '');
    await settled(page);
    await typeInto(page, 'bias', '0');
    await settled(page);
    expectEqual(complaints, [], 'console');
  },
};

async function main() {
  const test = cases[caseName];
  if (!test) {
    throw new Error(`no case ${JSON.stringify(caseName)}`);
  }
  const server = caseName === 'served' ? await serveSite(dirname(pagePath)) : null;
  const session = await openPage(pagePath, chromium,
    server ? `http://127.0.0.1:${server.address().port}/index.html` : undefined);
  try {
    await test(session);
  } finally {
    // A page that no longer answers gives no screenshot; the case's own
    // failure is the one to report then.
    mkdirSync(screenshotDir, { recursive: true });
    await session.page.screenshot({ path: join(screenshotDir, `${caseName}.png`), fullPage: true })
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

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().then(
    () => console.log(`${caseName}: passed`),
    (error) => {
      console.error(`${caseName}: ${error.message}`);
      process.exit(1);
    });
}
