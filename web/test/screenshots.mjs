// Makes the README's screenshots of the page at 1280 x 800: its first screen
// with the worked example (page.png), and learning XOR a step at a time,
// caught under way at its second epoch (learning.png).
//   node screenshots.mjs PAGE.html FOLDER
import { findChromium, openPage, settled } from './launcher.mjs';

const [pagePath, folder] = process.argv.slice(2);
const session = await openPage(pagePath, findChromium());
const { page } = session;
try {
  await settled(page);
  await page.screenshot({ path: `${folder}/page.png` });
  await page.select('#examples', 'xor');
  await settled(page);
  await page.select('#pace', 'steps');
  await page.click('#train');
  await page.waitForFunction(() => document.getElementById('learning-log').tBodies[0].rows.length >= 1 &&
    document.getElementById('learning-step').textContent.includes('Epoch 2, example 2 of 4'),
  { timeout: 20000, polling: 20 });
  await page.screenshot({ path: `${folder}/learning.png` });
  await page.click('#train');
  if (session.complaints.length > 0) {
    throw new Error(session.complaints.join('\n'));
  }
} finally {
  await session.close();
}
