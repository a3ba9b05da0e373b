// Measures the page in chromium, in frames: the frame interval is measured
// in the same run. Each sample is a keystroke in the bias field (it toggles
// between "0" and "01", both read as a number) to the first animation frame
// after the page showed that keystroke's run, for the worked example and
// tables of 100 x 100 and 1000 x 1000 cells; the baseline is the same
// keystroke while another field is empty, when the page only marks it. For
// a sweep of 2^53 values (stopped at the page's output limit) it also gives
// the longest gap between frames while the runs go, and the time to the
// picture of a keystroke typed while the previous keystroke's run goes, and
// of a change to the worked example made while a sweep's run goes.
// Prints medians; asserts nothing.
//   node measure_page.mjs PAGE.html [CHROMIUM [KEYSTROKES_PER_ROUND]]
import { frameInterval, median } from './frames.mjs';
import { findChromium, openPage, settled } from './launcher.mjs';

const pagePath = process.argv[2];
const chromium = process.argv[3] || findChromium();
const keystrokes = Number(process.argv[4] || 9);
const kRounds = 5;

// The answers of each case, set before its keystrokes, and the state the
// page reaches when it has shown a keystroke's run.
const kCases = {
  baseline: [{ maximum: '' }, 'missing'],
  worked: [{ minimum: '-1', maximum: '1.5', increment: '0.5', weight1: '1' }, 'ended'],
  hundred: [{ minimum: '0', maximum: '100', increment: '1', weight1: '-1' }, 'ended'],
  thousand: [{ minimum: '0', maximum: '1000', increment: '1', weight1: '-1' }, 'ended'],
  sweep: [{ minimum: '0', maximum: '9007199254740992', increment: '1', weight1: '-1' }, 'stopped'],
};

// Makes ready to measure the next keystroke, before it is sent (the browser
// may take a key before a script sent earlier). The function it gives
// resolves at the first frame after the status reached `doneState`, with
// the time from the keystroke, and with `watchFrames` the longest gap
// between frames meanwhile. Watching every frame delays the worker's reply
// (chromium runs a frame asked for before the message), so the times to
// the picture are measured without.
async function armed(page, doneState, watchFrames = false) {
  await page.evaluate((state, watch) => {
    window.measured = new Promise((resolve) => {
      const status = document.getElementById('status');
      let start = null;
      let last = null;
      let longestGap = 0;
      let done = false;
      const frame = (time) => {
        if (last !== null) {
          longestGap = Math.max(longestGap, time - last);
        }
        last = time;
        if (!done) {
          requestAnimationFrame(frame);
        }
      };
      document.addEventListener('keydown', (event) => {
        start = event.timeStamp;
        if (watch) {
          requestAnimationFrame(frame);
        }
      }, { capture: true, once: true });
      const observer = new MutationObserver(() => {
        if (start !== null && status.dataset.state === state) {
          observer.disconnect();
          requestAnimationFrame((time) => {
            done = true;
            longestGap = Math.max(longestGap, last === null ? 0 : time - last);
            resolve({ latency: performance.now() - start, longestGap });
          });
        }
      });
      observer.observe(status, { attributes: true, attributeFilter: ['data-state'] });
    });
  }, doneState, watchFrames);
  return () => page.evaluate(() => window.measured);
}

async function setFields(page, answers) {
  await page.evaluate((texts) => {
    for (const [id, text] of Object.entries(texts)) {
      document.getElementById(id).value = text;
    }
    document.getElementById('bias').dispatchEvent(new Event('input'));
  }, answers);
  await settled(page);
}

const idle = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));

// One keystroke in the bias field, alternately adding and removing a "1".
async function keystroke(page, i) {
  await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
}

const session = await openPage(pagePath, chromium);
const { page } = session;
try {
  await settled(page);
  const intervals = [await frameInterval(page)];
  const samples = Object.fromEntries(Object.keys(kCases).map((name) => [name, []]));
  const gaps = [];
  const during = [];
  // Interleaved rounds, so that a slower moment of the machine weighs on all.
  for (let round = 0; round < kRounds; round += 1) {
    for (const [name, [answers, doneState]] of Object.entries(kCases)) {
      await setFields(page, { ...answers, bias: '0' });
      await page.focus('#bias');
      await page.keyboard.press('End');
      for (let i = 0; i < keystrokes; i += 1) {
        await idle(page);
        const measured = await armed(page, doneState);
        await keystroke(page, i);
        samples[name].push((await measured()).latency);
      }
      if (name === 'sweep') {
        for (let i = 0; i < keystrokes; i += 1) {
          await idle(page);
          const measured = await armed(page, doneState, true);
          await keystroke(page, i);
          gaps.push((await measured()).longestGap);
        }
      }
      await page.keyboard.press('End');
    }
    intervals.push(await frameInterval(page));
  }
  // Two keystrokes in the sweep, the second typed at once after the first,
  // while its run goes: the time from the second to its picture. And a
  // change to the worked example made while a sweep's run goes: the time
  // from that change to its picture.
  const small = [];
  for (let i = 0; i < kRounds * keystrokes; i += 1) {
    await setFields(page, { ...kCases.sweep[0], bias: '0' });
    await page.focus('#bias');
    await page.keyboard.press('End');
    await idle(page);
    await page.keyboard.press('1');
    const measured = await armed(page, 'stopped');
    await page.keyboard.press('Backspace');
    during.push((await measured()).latency);
    await idle(page);
    await page.evaluate(() => {
      window.changed = new Promise((resolve) => {
        document.getElementById('bias').addEventListener('input', () => setTimeout(() => {
          const status = document.getElementById('status');
          const start = performance.now();
          const observer = new MutationObserver(() => {
            if (status.dataset.state === 'ended') {
              observer.disconnect();
              requestAnimationFrame(() => resolve(performance.now() - start));
            }
          });
          observer.observe(status, { attributes: true, attributeFilter: ['data-state'] });
          Object.entries({ minimum: '-1', maximum: '1.5', increment: '0.5' }).forEach(([id, text]) => {
            document.getElementById(id).value = text;
          });
          document.getElementById('maximum').dispatchEvent(new Event('input'));
        }), { once: true });
      });
    });
    await page.keyboard.press('1');
    small.push(await page.evaluate(() => window.changed));
  }
  const frame = median(intervals);
  const lines = [`frame interval: median ${frame.toFixed(2)} ms over ${intervals.length} ` +
    'measurements of 120 frames'];
  const base = median(samples.baseline);
  for (const [name, times, from] of [
    ...Object.entries(samples).map(([name, times]) => [name, times, 'keystroke']),
    ['sweep, typed during a run', during, 'keystroke'],
    ['worked example, changed to during a sweep\'s run', small, 'change'],
  ]) {
    const m = median(times);
    lines.push(`${name}: ${from} to picture, median ${m.toFixed(1)} ms = ` +
      `${(m / frame).toFixed(2)} frames over ${times.length} samples ` +
      `(min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}), ` +
      `${(m / base).toFixed(2)} x baseline`);
  }
  lines.push(`sweep: longest gap between frames, median ${(median(gaps) / frame).toFixed(2)} frames, ` +
    `most ${(Math.max(...gaps) / frame).toFixed(2)} frames over ${gaps.length} keystrokes`);
  console.log(lines.join('\n'));
} finally {
  await session.close();
}
