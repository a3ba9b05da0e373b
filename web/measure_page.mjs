// Measures the page in chromium: the time from a keystroke in the bias field
// to the next frame after the table and picture were updated, for the worked
// example and a 100 x 100 table; the baseline is the same keystroke while
// another field is empty, so that the page only marks it and runs nothing.
// Prints medians; asserts nothing.
//   node measure_page.mjs PAGE.html CHROMIUM [KEYSTROKES]
import { openPage, settled } from './page_test.mjs';

const keystrokes = Number(process.argv[4] || 41);

// The bias field toggles between "0" and "01" (both read as a number), one
// keystroke a sample; each sample ends at the first animation frame after
// the status changed to what the keystroke leads to.
async function sample(page, count, doneState) {
  await page.focus('#bias');
  await page.keyboard.press('End');
  const times = [];
  for (let i = 0; i < count; i += 1) {
    const measured = page.evaluate((state) => new Promise((resolve) => {
      const status = document.getElementById('status');
      let start = null;
      document.addEventListener('keydown', (event) => { start = event.timeStamp; },
        { capture: true, once: true });
      const observer = new MutationObserver(() => {
        if (start !== null && status.dataset.state === state) {
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - start));
        }
      });
      observer.observe(status, { attributes: true, childList: true, characterData: true });
    }), doneState);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
    times.push(await measured);
  }
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function setField(page, id, text) {
  await page.$eval(`#${id}`, (field, value) => {
    field.value = value;
    field.dispatchEvent(new Event('input'));
  }, text);
  await settled(page);
}

const [pagePath, chromium] = process.argv.slice(2);
const session = await openPage(pagePath, chromium);
const { page } = session;
try {
  await settled(page);
  const results = [];
  // Interleaved rounds, so that a slower moment of the machine weighs on all.
  const rounds = { baseline: [], worked: [], hundred: [] };
  for (let round = 0; round < 5; round += 1) {
    await setField(page, 'maximum', '');
    rounds.baseline.push(...await sample(page, keystrokes / 5 | 1, 'missing'));
    await setField(page, 'maximum', '1.5');
    rounds.worked.push(...await sample(page, keystrokes / 5 | 1, 'ended'));
    await setField(page, 'minimum', '0');
    await setField(page, 'maximum', '100');
    await setField(page, 'increment', '1');
    await setField(page, 'weight1', '-1');
    rounds.hundred.push(...await sample(page, keystrokes / 5 | 1, 'ended'));
    await setField(page, 'minimum', '-1');
    await setField(page, 'maximum', '1.5');
    await setField(page, 'increment', '0.5');
    await setField(page, 'weight1', '1');
  }
  const base = median(rounds.baseline);
  for (const [name, times] of Object.entries(rounds)) {
    const m = median(times);
    results.push(`${name}: median ${m.toFixed(1)} ms over ${times.length} keystrokes ` +
      `(min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}), ` +
      `${(m / base).toFixed(2)} x baseline`);
  }
  console.log(results.join('\n'));
} finally {
  await session.close();
}
