import { findChromium, openPage, settled } from './launcher.mjs';
const [pagePath, folder] = process.argv.slice(2);
const s = await openPage(pagePath, findChromium());
await settled(s.page);
await s.page.screenshot({ path: `${folder}/page.png` });
await s.page.select('#examples', 'xor');
await settled(s.page);
await s.page.select('#pace', 'steps');
await s.page.click('#train');
await s.page.waitForFunction(() => document.getElementById('learning-log').tBodies[0].rows.length >= 2 &&
  document.getElementById('learning-step').textContent.includes('example 2 of 4'), { timeout: 20000, polling: 50 });
await s.page.screenshot({ path: `${folder}/learning.png` });
await s.page.click('#train');
console.log(s.complaints.join('\n'));
await s.close();
