// Starting the page in Debian's chromium through puppeteer-core, for the
// browser tests and the measuring scripts: chromium found when the tests
// run, kept off the network, with a profile of its own; and what the page
// shows once a run has ended.
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const kAxeScript = join(dirname(fileURLToPath(import.meta.url)),
  'node_modules/axe-core/axe.min.js');

// Chromium kept off the network, with a profile of its own; as root it
// cannot start its sandbox. The page from `pageFile`, or from `address`.
export async function openPage(pageFile, browserPath, {
  address = pathToFileURL(pageFile).href, width = 1280, height = 800, dark = false, touch = false,
} = {}) {
  const { default: puppeteer } = await import('puppeteer-core');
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
  await page.setViewport({ width, height, hasTouch: touch });
  if (dark) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  }
  const complaints = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      complaints.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  // Counts the workers the page makes, and the runs they were given that
  // have not replied and were not ended with their worker.
  await page.evaluateOnNewDocument(() => {
    const { Worker } = window;
    window.workersMade = 0;
    window.runsOutstanding = 0;
    window.Worker = class extends Worker {
      constructor(...options) {
        super(...options);
        window.workersMade += 1;
        this.runs = 0;
        this.addEventListener('message', () => {
          this.runs -= 1;
          window.runsOutstanding -= 1;
        });
      }

      postMessage(message, ...rest) {
        if (message?.type === 'run') {
          this.runs += 1;
          window.runsOutstanding += 1;
        }
        super.postMessage(message, ...rest);
      }

      terminate() {
        window.runsOutstanding -= this.runs;
        this.runs = 0;
        super.terminate();
      }
    };
  });
  await page.goto(address);
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, page, complaints, close, profile };
}

// Waits for the run to end (or stop, or not start) and gives what the page
// shows, standard output as the download holds it.
export async function settled(page, timeout = 20000) {
  await page.waitForFunction(() => {
    const state = document.getElementById('status').dataset.state;
    return state !== 'running' && state !== 'starting';
  }, { timeout, polling: 'mutation' });
  return page.evaluate(async () => {
    const byId = (id) => document.getElementById(id);
    const link = byId('download-table');
    const download = link?.hasAttribute('href') ? await (await fetch(link.href)).text() : null;
    return {
      output: byId('output').textContent,
      table: byId('table')?.textContent ?? null,
      messages: byId('messages').textContent,
      download,
      state: byId('status').dataset.state,
      status: byId('status').textContent,
    };
  });
}

// The browser to test in, looked up when the tests run: the one the
// environment variable CHROMIUM names (a path or a command), or chromium or
// chromium-browser on the PATH; null when there is none.
export function findChromium(environment = process.env) {
  const runnable = (path) => {
    try {
      accessSync(path, constants.X_OK);
      return true;
    } catch {
      return false;
    }
  };
  const names = environment.CHROMIUM ? [environment.CHROMIUM] : ['chromium', 'chromium-browser'];
  for (const name of names) {
    if (name.includes('/')) {
      if (runnable(name)) {
        return name;
      }
      continue;
    }
    for (const folder of (environment.PATH ?? '').split(delimiter).filter(Boolean)) {
      if (runnable(join(folder, name))) {
        return join(folder, name);
      }
    }
  }
  return null;
}

// Why the tests cannot run here, and how to mend it; null when they can.
export async function missing(chromium) {
  const needs = [];
  if (!chromium) {
    needs.push(process.env.CHROMIUM
      ? `the browser CHROMIUM names (${process.env.CHROMIUM}) is not there`
      : 'chromium is not installed: apt-get install -y chromium');
  }
  try {
    await import('puppeteer-core');
    readFileSync(kAxeScript);
  } catch {
    needs.push('the npm packages puppeteer-core and axe-core are not installed: ' +
      '(cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci), with npm from apt-get install -y npm ' +
      'where node has none');
  }
  return needs.length === 0 ? null : needs.join('; ');
}
