// Measures learning in chromium, in frames: the frame interval is measured
// in the same run. For AND at rate 2^-40, which neither learns nor repeats
// an epoch for millions of epochs, trained to a limit of 100000 and of
// 1000000 epochs: the time from Train to the end of the training, and the
// longest gap between frames meanwhile; the same gap while XOR trains a
// step and an epoch at a time. For a keystroke in the maximum field typed
// while a training of 1000000 epochs goes: the time to the first frame
// after the page handled it, and to its picture; the baseline is the same
// keystroke with no training going. Then a keystroke in the bias field,
// which stops the training, to the first frame after. Prints medians;
// asserts nothing.
//   node measure_learning.mjs PAGE.html [CHROMIUM [SAMPLES]]
import { frameInterval, median } from './frames.mjs';
import { findChromium, openPage, settled } from './launcher.mjs';

const pagePath = process.argv[2];
const chromium = process.argv[3] || findChromium();
const samples = Number(process.argv[4] || 15);

// A fresh start from weights 1 and 1 and bias 0, with this limit.
async function startAfresh(page, limit) {
  await page.evaluate((epochs) => {
    const byId = (id) => document.getElementById(id);
    byId('epochs').value = epochs;
    byId('epochs').dispatchEvent(new Event('input'));
    byId('weight0').value = '1';
    byId('weight1').value = '1';
    byId('bias').value = '0';
    byId('bias').dispatchEvent(new Event('input'));
  }, String(limit));
  await settled(page);
}

// From a fresh start at 1 1 0: Train pressed, to the first frame after the
// training ended, with the longest gap between frames meanwhile.
async function training(page, limit) {
  await startAfresh(page, limit);
  return page.evaluate(() => new Promise((resolve) => {
    const section = document.getElementById('learning');
    let last = performance.now();
    let longestGap = 0;
    const start = last;
    const frame = (time) => {
      longestGap = Math.max(longestGap, time - last);
      last = time;
      if (section.dataset.state === 'training') {
        requestAnimationFrame(frame);
      } else {
        resolve({ duration: time - start, longestGap });
      }
    };
    document.getElementById('train').click();
    requestAnimationFrame(frame);
  }));
}

// Makes ready to time the next keystroke in `id`: to the first frame after
// the page handled it, and to the first frame after its run was shown.
async function armed(page, id, pictured) {
  await page.evaluate((fieldId, waitForPicture) => {
    window.measured = new Promise((resolve) => {
      const status = document.getElementById('status');
      const section = document.getElementById('learning');
      const times = {};
      document.addEventListener('keydown', (event) => {
        times.start = event.timeStamp;
        times.during = section.dataset.state;
      }, { capture: true, once: true });
      document.getElementById(fieldId).addEventListener('input', () => {
        // After the page's own listener, which was added first.
        requestAnimationFrame(() => {
          times.handled = performance.now() - times.start;
          if (!waitForPicture) {
            resolve(times);
          }
        });
      }, { once: true });
      if (waitForPicture) {
        const observer = new MutationObserver(() => {
          if (times.start !== undefined && status.dataset.state === 'ended') {
            observer.disconnect();
            requestAnimationFrame(() => {
              times.pictured = performance.now() - times.start;
              resolve(times);
            });
          }
        });
        observer.observe(status, { attributes: true, attributeFilter: ['data-state'] });
      }
    });
  }, id, pictured);
  return () => page.evaluate(() => window.measured);
}

// The longest gap between frames while a training goes at `pace` for
// `milliseconds`, stopped then.
async function paced(page, pace, milliseconds) {
  await page.select('#pace', pace);
  await startAfresh(page, 1000000);
  const gap = await page.evaluate((wait) => new Promise((resolve) => {
    let last = performance.now();
    const end = last + wait;
    let longestGap = 0;
    const frame = (time) => {
      longestGap = Math.max(longestGap, time - last);
      last = time;
      if (time < end) {
        requestAnimationFrame(frame);
      } else {
        resolve(longestGap);
      }
    };
    document.getElementById('train').click();
    requestAnimationFrame(frame);
  }), milliseconds);
  if (await page.$eval('#learning', (section) => section.dataset.state === 'training')) {
    await page.click('#train');
  }
  await page.select('#pace', 'instant');
  return gap;
}

// A keystroke in `id`, alternately adding and removing a "1" at its end,
// with a training of 1000000 epochs going or not; waits for that to end.
async function keystroke(page, id, i, { during, pictured }) {
  await startAfresh(page, 1000000);
  await page.focus(`#${id}`);
  await page.keyboard.press('End');
  if (during) {
    await page.evaluate(() => document.getElementById('train').click());
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 40)));
  }
  const measured = await armed(page, id, pictured);
  await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
  const times = await measured();
  await page.waitForFunction(() => document.getElementById('learning').dataset.state !== 'training',
    { timeout: 20000, polling: 100 });
  return times;
}

const session = await openPage(pagePath, chromium);
const { page } = session;
try {
  await settled(page);
  await page.select('#examples', 'and');
  await settled(page);
  await page.evaluate(() => {
    const rate = document.getElementById('rate');
    rate.value = '9.094947017729282e-13';
    rate.dispatchEvent(new Event('input'));
  });
  const intervals = [await frameInterval(page)];
  const runs = { 100000: [], 1000000: [] };
  const paces = { steps: [], epochs: [] };
  const keys = { baseline: [], during: [], stops: [] };
  const missed = { during: 0, stops: 0 };
  for (let i = 0; i < samples; i += 1) {
    for (const limit of Object.keys(runs)) {
      runs[limit].push(await training(page, Number(limit)));
    }
    keys.baseline.push(await keystroke(page, 'maximum', i, { during: false, pictured: true }));
    keys.during.push(await keystroke(page, 'maximum', i, { during: true, pictured: true }));
    keys.stops.push(await keystroke(page, 'bias', i, { during: true, pictured: false }));
    missed.during += keys.during.at(-1).during === 'training' ? 0 : 1;
    missed.stops += keys.stops.at(-1).during === 'training' ? 0 : 1;
    if (i % 5 === 4) {
      intervals.push(await frameInterval(page));
    }
  }
  await page.select('#examples', 'xor');
  await settled(page);
  for (let i = 0; i < Math.min(samples, 5); i += 1) {
    for (const pace of Object.keys(paces)) {
      paces[pace].push(await paced(page, pace, 2000));
    }
  }
  const frame = median(intervals);
  const inFrames = (values) => `${(median(values) / frame).toFixed(2)} frames ` +
    `(min ${(Math.min(...values) / frame).toFixed(2)}, max ${(Math.max(...values) / frame).toFixed(2)})`;
  const lines = [`frame interval: median ${frame.toFixed(2)} ms over ${intervals.length} ` +
    'measurements of 120 frames'];
  for (const [limit, list] of Object.entries(runs)) {
    lines.push(`AND at rate 2^-40 to ${limit} epochs: Train to its end, median ` +
      `${inFrames(list.map((r) => r.duration))}; longest gap between frames, median ` +
      `${inFrames(list.map((r) => r.longestGap))}; over ${list.length} trainings`);
  }
  for (const [pace, gaps] of Object.entries(paces)) {
    lines.push(`XOR a${pace === 'steps' ? ' step' : 'n epoch'} at a time for 2 s: longest gap ` +
      `between frames, median ${inFrames(gaps)}, over ${gaps.length}`);
  }
  const base = median(keys.baseline.map((k) => k.pictured));
  for (const [name, list, what] of [
    ['keystroke in maximum, no training (baseline)', keys.baseline, ['handled', 'pictured']],
    ['keystroke in maximum during a training', keys.during, ['handled', 'pictured']],
    ['keystroke in the bias during a training, which it stops', keys.stops, ['handled']],
  ]) {
    for (const key of what) {
      const values = list.map((k) => k[key]);
      lines.push(`${name}: to the frame after it was ${key}, median ${inFrames(values)}, ` +
        `${(median(values) / base).toFixed(2)} x baseline to picture, over ${values.length}`);
    }
  }
  lines.push(`keystrokes that came after the training had ended: ${missed.during} of ` +
    `${samples} in maximum, ${missed.stops} of ${samples} in the bias`);
  console.log(lines.join('\n'));
} finally {
  await session.close();
}
