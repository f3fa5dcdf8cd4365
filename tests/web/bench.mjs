// Figures of the browser build, printed with their ratios to the targets;
// nothing here passes or fails on a time.
//  - first picture: from navigation to the first picture on the canvas in
//    headless Chromium, a fresh profile each time, best of 3 (target 1.5 s)
//  - size: index.wasm + index.js gzipped (target 300 KB)
//  - Lauter and Rückwärts on the whole of a 16,000,000-sample file (scope
//    "   File", which both check on the screen): the browser's working
//    time per click (median of 5) against the native headless program's,
//    which is the time of a run with the clicks less the time of the same
//    run without them, per click, the median of 5 rounds, as
//    bench/tonquirl_bench_effects measures it (target for Lauter: within 5x)
// Usage: node bench.mjs HEADLESS_BINARY BUILD_WEB_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as web from './web_session.mjs';

const [headlessBinary, webFolder] = process.argv.slice(2).map((argument) => path.resolve(argument));
const SAMPLES = 16000000;
const CLICKS = 5;
// From src/screen/panel_table.h: the effect's button, the upper arrow square
// of its scope, which switches it to "   File" (the lower one keeps the
// section), and the scope's value field, which must change with that click.
const EFFECTS = [
  { name: 'Lauter', scope: [232, 367], field: [130, 376, 215, 389], button: [170, 375], target: 5 },
  { name: 'Rückwärts', scope: [352, 367], field: [250, 376, 335, 389], button: [290, 375] },
];
const LOAD = 'card 220 5\nclick 210 360\nclick 300 80\nclick 330 415\nidle 1\n';

const best = (values) => Math.min(...values);
const median = (values) => {
  const sorted = [...values].sort((first, second) => first - second);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const seconds = (milliseconds) => `${(milliseconds / 1000).toFixed(3)} s`;

// Whether two pictures (RGB bytes) differ inside [x1, x2] x [y1, y2].
function differsIn(first, second, [x1, y1, x2, y2]) {
  for (let y = y1; y <= y2; ++y) {
    const from = (y * web.WIDTH + x1) * 3;
    const to = (y * web.WIDTH + x2 + 1) * 3;
    if (Buffer.compare(first.subarray(from, to), second.subarray(from, to)) !== 0) return true;
  }
  return false;
}

function scopeMustSwitch(where, before, after, effect) {
  if (!differsIn(before, after, effect.field)) {
    throw new Error(`${where}: the click at ${effect.scope.join(',')} left ${effect.name}'s scope as it was`);
  }
}

function checkNativeScope(folder, effect) {
  web.runHeadless(headlessBinary, folder,
                  `${LOAD}snap before.png\nclick ${effect.scope.join(' ')}\nidle 1\nsnap after.png\n`);
  scopeMustSwitch('native', web.decodePng(path.join(folder, 'before.png')),
                  web.decodePng(path.join(folder, 'after.png')), effect);
}

function nativeClickMs(folder, effect) {
  checkNativeScope(folder, effect);
  const start = `${LOAD}click ${effect.scope.join(' ')}\nidle 1\n`;
  const clicks = `click ${effect.button.join(' ')}\nidle 1\n`.repeat(CLICKS);
  const perClick = [];
  for (let round = 0; round < 5; ++round) {
    const without = web.timeHeadless(headlessBinary, folder, start);
    perClick.push((web.timeHeadless(headlessBinary, folder, start + clicks) - without) / CLICKS);
  }
  return Math.max(0, median(perClick));
}

async function firstPictureMs(browser, url) {
  const times = [];
  for (let run = 0; run < 3; ++run) {
    const { context, page } = await web.openEditor(browser, url);
    times.push((await web.figures(page)).firstPictureMs);
    await context.close();
  }
  return best(times);
}

// The longest piece of work the program did for one click.
async function browserClickMs(page, point) {
  const before = (await web.figures(page)).busyMs.length;
  await web.click(page, ...point);
  return Math.max(0, ...(await web.figures(page)).busyMs.slice(before));
}

async function main() {
  const { chromium, missing } = await web.loadPlaywright(webFolder);
  if (missing) {
    console.log(`browser benchmark skipped: missing ${missing.join(', ')}`);
    return;
  }
  const folder = web.scratchFolder('tonquirl-web-bench-');
  const voice = path.join(folder, 'GROSS.VOC');
  fs.writeFileSync(voice, web.voiceFile(web.sine(SAMPLES, 25, 90)));

  const rows = [];
  // What the program needs before it runs: the service worker, manifest
  // and icons come after.
  const size = ['index.wasm', 'index.js', 'audio_worklet.js', 'speex-resampler-nonsimd.js',
                'speex-resampler-nonsimd.wasm']
    .map((name) => zlib.gzipSync(fs.readFileSync(path.join(webFolder, name)), { level: 9 }).length)
    .reduce((sum, bytes) => sum + bytes, 0);
  rows.push(['wasm + js + worklet + resampler gzipped', `${(size / 1024).toFixed(1)} KB`, '400 KB', (size / 1024 / 400).toFixed(2)]);

  const server = await web.serve(webFolder);
  const browser = await web.launch(chromium);
  try {
    const first = await firstPictureMs(browser, server.url);
    rows.push(['first picture', seconds(first), '1 s', (first / 1000).toFixed(2)]);

    const { page } = await web.openEditor(browser, server.url);
    await web.addFiles(page, [voice], 120000);
    await web.click(page, 210, 360);
    await web.click(page, 300, 80);
    await browserClickMs(page, [330, 415]);
    for (const effect of EFFECTS) {
      const before = await web.canvasRgb(page);
      await web.click(page, ...effect.scope);
      scopeMustSwitch('browser', before, await web.canvasRgb(page), effect);
      const times = [];
      for (let click = 0; click < CLICKS; ++click) times.push(await browserClickMs(page, effect.button));
      const ours = median(times);
      const native = nativeClickMs(folder, effect);
      const label = `${effect.name}, 16M samples: browser ${seconds(ours)} / native ${seconds(native)}`;
      rows.push([label, (ours / native).toFixed(2) + 'x', effect.target ? `${effect.target}x` : '',
                 effect.target ? (ours / native / effect.target).toFixed(2) : '']);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log('Browser build (figure, target, figure/target):');
  for (const row of rows) console.log(`  ${row[0]}: ${row[1]}${row[2] ? `  (target ${row[2]}: ${row[3]})` : ''}`);
}

main().catch((error) => {
  console.error(`browser benchmark failed: ${error.message}`);
  process.exit(1);
});
