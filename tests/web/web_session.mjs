// What the browser test and the browser benchmark share: the browser build
// served from build-web/site/, Debian's Chromium driven by playwright-core, voice
// files, the headless program's runs and its PNG snapshots.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

export const SKIPPED = 77;
export const CHROMIUM = '/usr/bin/chromium';
export const WIDTH = 640;
export const HEIGHT = 480;
const here = path.dirname(fileURLToPath(import.meta.url));

// playwright-core lives in this folder's node_modules (tools/install-deps);
// without it, or without Chromium or the browser build, the caller skips.
export async function loadPlaywright(webFolder) {
  const missing = [];
  if (!fs.existsSync(CHROMIUM)) missing.push(CHROMIUM);
  if (!fs.existsSync(path.join(webFolder, 'index.html'))) missing.push(`${webFolder}/index.html (tools/web)`);
  if (!fs.existsSync(path.join(here, 'node_modules', 'playwright-core'))) missing.push('playwright-core');
  if (missing.length) return { missing };
  const { chromium } = await import('playwright-core');
  return { chromium };
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.ico': 'image/x-icon' };

// A static server for the build on a free port of the loopback address.
export async function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// `more`: further switches (a fake microphone).
export async function launch(chromium, more = []) {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', ...more],
  });
}

// The editor's page, the title screen up; a fresh context is a fresh
// profile: an empty start folder. The browser's language is German unless
// `locale` says otherwise, as the headless program's runs here are.
export async function openEditor(browser, url, locale = 'de-DE', permissions = []) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 620 }, locale,
                                             permissions });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.tonquirlWeb && window.tonquirlWeb.figures.firstPictureMs !== null);
  return { context, page, problems };
}

// Picks files with the page's file picker and waits until the start folder lists them.
export async function addFiles(page, files, timeout = 30000) {
  await page.setInputFiles('#picker', files);
  for (const file of files) {
    await page.waitForFunction((name) => Array.from(document.querySelectorAll('#files li'))
      .some((item) => item.textContent.startsWith(name + ' ')), path.basename(file), { timeout });
  }
}

// Drops files at a point of the page (CSS pixels), as a file manager would;
// waits until the start folder lists them.
export async function dropFiles(page, files, x, y, timeout = 30000) {
  const contents = files.map((file) => ({ name: path.basename(file), bytes: [...fs.readFileSync(file)] }));
  const transfer = await page.evaluateHandle((given) => {
    const data = new DataTransfer();
    for (const file of given) data.items.add(new File([new Uint8Array(file.bytes)], file.name));
    return data;
  }, contents);
  const target = await page.evaluateHandle(([atX, atY]) => document.elementFromPoint(atX, atY), [x, y]);
  await target.dispatchEvent('drop', { dataTransfer: transfer, clientX: x, clientY: y, bubbles: true });
  for (const file of contents) {
    await page.waitForFunction((name) => Array.from(document.querySelectorAll('#files li'))
      .some((item) => item.textContent.startsWith(name + ' ')), file.name, { timeout });
  }
}

export async function figures(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.tonquirlWeb.figures)));
}

// Waits until the program has taken every queued mouse change and polled
// again, so that whatever the changes started has run.
export async function settle(page, timeout = 30000) {
  const polls = (await figures(page)).polls;
  await page.waitForFunction((start) => window.tonquirlWeb.mouseQueueLength() === 0 &&
    window.tonquirlWeb.figures.polls >= start + 3, polls, { timeout });
}

async function pageAt(page, x, y) {
  const box = await page.locator('#picture').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / WIDTH, y: box.y + (y + 0.5) * box.height / HEIGHT, box };
}

// A left click on picture pixel (x, y), as a user makes it; then waits
// until the program has taken it (unless `settled` is false: a click that
// ends the program is never followed by another poll).
export async function click(page, x, y, settled = true) {
  const at = await pageAt(page, x, y);
  await page.mouse.click(at.x, at.y);
  if (settled) await settle(page);
}

export { pageAt };

// The canvas as RGB bytes, three a pixel.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const rgba = document.getElementById('picture').getContext('2d').getImageData(0, 0, 640, 480).data;
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let pixel = 0; pixel < 640 * 480; ++pixel) rgb.set(rgba.subarray(pixel * 4, pixel * 4 + 3), pixel * 3);
    let text = '';
    for (let start = 0; start < rgb.length; start += 0x8000) text += String.fromCharCode(...rgb.subarray(start, start + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

export function differingPixels(first, second) {
  let count = 0;
  for (let pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
    const at = pixel * 3;
    if (first[at] !== second[at] || first[at + 1] !== second[at + 1] || first[at + 2] !== second[at + 2]) ++count;
  }
  return count;
}

// Waits until the canvas shows exactly `expected` (RGB bytes); on timeout
// the canvas is written beside `keep` as a PNG and the error says how many
// pixels differ.
export async function waitForPicture(page, expected, keep, timeout = 15000) {
  const end = Date.now() + timeout;
  let shown;
  do {
    shown = await canvasRgb(page);
    if (differingPixels(shown, expected) === 0) return;
    await page.waitForTimeout(50);
  } while (Date.now() < end);
  fs.writeFileSync(keep, encodePng(shown));
  throw new Error(`the canvas differs from ${path.basename(keep)} in ${differingPixels(shown, expected)} pixels ` +
                  `(the canvas is kept as ${keep})`);
}

// ---- voice files

// One voice data block of unsigned 8-bit samples at time constant 165
// (10989 Hz), as the editor's own files are laid out.
export function voiceFile(samples) {
  const head = Buffer.alloc(32);
  head.write('Creative Voice File\x1a', 0, 'latin1');
  head.writeUInt16LE(26, 20);
  head.writeUInt16LE(0x010a, 22);
  head.writeUInt16LE(0x1129, 24);
  head[26] = 1;
  head.writeUIntLE(samples.length + 2, 27, 3);
  head[30] = 165;
  head[31] = 0;
  return Buffer.concat([head, samples, Buffer.from([0])]);
}

export function sine(count, period, amplitude) {
  const samples = Buffer.alloc(count);
  for (let index = 0; index < count; ++index) {
    samples[index] = Math.round(128 + amplitude * Math.sin(2 * Math.PI * index / period));
  }
  return samples;
}

export function scratchFolder(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// ---- the headless program

// Runs `script` with the headless program in `folder`; throws unless it ends with 0.
// The headless program speaks German whatever the machine's locale, unless
// a script says `lang en`.
const GERMAN = { ...process.env, LC_ALL: '', LC_MESSAGES: '', LANG: '' };

export function runHeadless(binary, folder, script) {
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const run = spawnSync(binary, ['script.txt'], { cwd: folder, encoding: 'latin1', env: GERMAN });
  if (run.status !== 0) throw new Error(`headless run ended with ${run.status}: ${run.stdout}${run.stderr}`);
}

export function timeHeadless(binary, folder, script) {
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const start = process.hrtime.bigint();
  execFileSync(binary, ['script.txt'], { cwd: folder, stdio: 'ignore', env: GERMAN });
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// ---- PNG: the headless program's snapshots (8-bit RGB) and kept canvases

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

export function decodePng(file) {
  const bytes = fs.readFileSync(file);
  let offset = 8;
  const data = [];
  let width = 0;
  let height = 0;
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${file}: not an 8-bit RGB PNG`);
    }
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let row = 0; row < height; ++row) {
    const filter = raw[row * (stride + 1)];
    const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    for (let at = 0; at < stride; ++at) {
      const left = at >= 3 ? rgb[row * stride + at - 3] : 0;
      const up = row > 0 ? rgb[(row - 1) * stride + at] : 0;
      const upLeft = row > 0 && at >= 3 ? rgb[(row - 1) * stride + at - 3] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      rgb[row * stride + at] = (line[at] + predictor) & 0xff;
    }
  }
  return rgb;
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

export function encodePng(rgb) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(WIDTH, 0);
  header.writeUInt32BE(HEIGHT, 4);
  header[8] = 8;
  header[9] = 2;
  const rows = Buffer.alloc((WIDTH * 3 + 1) * HEIGHT);
  for (let row = 0; row < HEIGHT; ++row) rgb.copy(rows, row * (WIDTH * 3 + 1) + 1, row * WIDTH * 3, (row + 1) * WIDTH * 3);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
