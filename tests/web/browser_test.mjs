// The browser build as a user meets it, in Debian's Chromium: the title,
// port 220, a voice file given through the page's file picker, LADEN,
// Lauter on the whole file, Hören, Speichern, ENDE. The headless program
// makes the same clicks on the same file; the canvas must show its
// snapshots pixel for pixel, and the download must hold its saved bytes.
// Between them: a click beside the picture must do nothing, and a drag that
// leaves the picture must stay where it left. The wheel over the waveform
// and the view's keys must act as the runner's wheel and key lines do.
// During Hören the audio
// worklet must play sound that is not silence. The format fields stop at
// the raw samples, where the desktop's Speichern field goes on to AMIGA.IFF. The next visit must find the
// saved file, and none of the program's work files, kept, and start with the
// network gone (the service worker's copy of the site); Chromium must find
// the page installable as an app, and nothing the page asks for may be
// missing (a favicon, an icon).
// The picture is never covered in a window of any shape (WINDOWS). The
// first dialog lists a file picked while it is open; a file dropped on the
// picture loads (checkDrops). A browser in English shows the English
// screens; the switch beside the canvas changes the language.
// Usage: node browser_test.mjs HEADLESS_BINARY BUILD_WEB_FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import * as web from './web_session.mjs';

const [headlessBinary, webFolder] = process.argv.slice(2).map((argument) => path.resolve(argument));
const VOICE_NAME = 'ZIRP.VOC';

// Picture coordinates of what the user clicks; the same lines drive the
// headless program.
const TITLE_220 = [210, 360];
const FIRST_FILE = [300, 80];
const LADEN = [330, 415];
const ABBRUCH = [280, 415];
const WAVE = [300, 100];
const ANZEIGE_ALLES = [60, 315];
const LAUTER_SCOPE_FILE = [232, 382];
const LAUTER = [170, 375];
const HOEREN = [50, 465];
const SPEICHERN = [530, 465];
const LOAD_FORMAT_UP = [592, 427];
const SAVE_FORMAT_UP = [592, 457];
const ENDE = [620, 450];

const at = (point) => point.join(' ');
const REFERENCE_SCRIPT = `card 220 5
click ${at(TITLE_220)}
click ${at(FIRST_FILE)}
click ${at(LADEN)}
idle 1
snap loaded.png
press ${at(WAVE)} 1
release
idle 1
snap dragged.png
click ${at(LAUTER_SCOPE_FILE)}
click ${at(LAUTER)}
idle 1
snap louder.png
key ctrl+z
idle 1
snap undone.png
key ctrl+y
idle 1
snap redone.png
wheel ${at(WAVE)} 1
idle 1
snap wheeled.png
key shift+left
key home
key plus
idle 1
snap view-keys.png
click ${at(ANZEIGE_ALLES)}
idle 1
snap whole-again.png
click ${at(HOEREN)}
idle 5
snap played.png
click ${at(SPEICHERN)}
idle 1
click ${at(LOAD_FORMAT_UP)}
click ${at(LOAD_FORMAT_UP)}
click ${at(LOAD_FORMAT_UP)}
click ${at(SAVE_FORMAT_UP)}
click ${at(SAVE_FORMAT_UP)}
click ${at(SAVE_FORMAT_UP)}
idle 1
snap formats.png
click ${at(ENDE)}
`;

function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log(`ok: ${what}`);
}

// Windows of every shape: the panel beside the picture where both fit, else
// below it; the picture at the largest whole scale of device pixels that
// fits (shrunk only where not even one does), and never covered.
const WINDOWS = [
  { width: 600, height: 800, ratio: 1, beside: false, pictureWidth: 600 },
  { width: 600, height: 800, ratio: 2, beside: true, pictureWidth: 320 },
  { width: 1600, height: 1000, ratio: 1, beside: true, pictureWidth: 1280 },
];

async function checkLayouts(browser, url) {
  for (const shape of WINDOWS) {
    const context = await browser.newContext({ viewport: { width: shape.width, height: shape.height },
                                               deviceScaleFactor: shape.ratio });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.tonquirlWeb && window.tonquirlWeb.figures.firstPictureMs !== null);
    const layout = await page.evaluate(() => {
      const picture = document.getElementById('picture').getBoundingClientRect();
      const side = document.getElementById('side').getBoundingClientRect();
      const inset = 2;
      const corners = [[picture.left + inset, picture.top + inset], [picture.right - inset, picture.bottom - inset],
                       [picture.left + inset, picture.bottom - inset], [picture.right - inset, picture.top + inset]];
      return {
        picture: { left: picture.left, top: picture.top, right: picture.right, bottom: picture.bottom,
                   width: picture.width },
        side: { left: side.left, top: side.top },
        uncovered: corners.every(([x, y]) => document.elementFromPoint(x, y).id === 'picture'),
      };
    });
    const name = `${shape.width}x${shape.height} at ${shape.ratio} device pixels a pixel`;
    const inside = layout.picture.left >= 0 && layout.picture.top >= 0 &&
                   layout.picture.right <= shape.width && layout.picture.bottom <= shape.height;
    const placed = shape.beside ? layout.side.left >= layout.picture.right : layout.side.top >= layout.picture.bottom;
    check(inside && layout.uncovered && placed && Math.abs(layout.picture.width - shape.pictureWidth) < 0.5,
          `${name}: the picture ${layout.picture.width} wide, in the window and uncovered, ` +
          `the panel ${shape.beside ? 'beside' : 'below'} it`);
    await context.close();
  }
}

// A file dropped on the picture loads as a drop on the desktop window does;
// one dropped beside it only goes to the start folder.
const DROPPED_NAME = 'ZZTROPF.VOC';
const DROP_SCRIPT = `card 220 5
click ${at(TITLE_220)}
click ${at(FIRST_FILE)}
click ${at(LADEN)}
idle 1
drop ${DROPPED_NAME}
idle 1
snap dropped.png
drop KAPUTT.WAV
idle 1
snap refused.png
`;

async function checkDrops(browser, url, voice, headlessBinary, folder) {
  const dropped = path.join(folder, DROPPED_NAME);
  fs.writeFileSync(dropped, web.voiceFile(web.sine(3000, 60, 50)));
  const reference = path.join(folder, 'drop-reference');
  fs.mkdirSync(reference);
  const broken = path.join(folder, 'KAPUTT.WAV');
  fs.writeFileSync(broken, 'no sound at all, only a name that says WAV\n'.repeat(20));
  for (const file of [voice, dropped, broken]) fs.copyFileSync(file, path.join(reference, path.basename(file)));
  web.runHeadless(headlessBinary, reference, DROP_SCRIPT);
  const { context, page, problems } = await web.openEditor(browser, url);
  await web.click(page, ...TITLE_220);
  await web.addFiles(page, [voice]);
  await web.click(page, ...FIRST_FILE);
  await web.click(page, ...LADEN);
  const wave = await web.pageAt(page, ...WAVE);
  await web.dropFiles(page, [dropped], wave.x, wave.y);
  const expected = web.decodePng(path.join(reference, 'dropped.png'));
  await web.waitForPicture(page, expected, path.join(folder, 'dropped-canvas.png'));
  check(true, 'a voice file dropped on the picture loads as the headless program loads a drop');
  const beside = path.join(folder, 'NEBEN.VOC');
  fs.copyFileSync(voice, beside);
  const side = await page.locator('#side').boundingBox();
  await web.dropFiles(page, [beside], side.x + side.width / 2, side.y + side.height - 5);
  await web.settle(page);
  await web.waitForPicture(page, expected, path.join(folder, 'beside-canvas.png'));
  check(problems.length === 0, 'a file dropped beside the picture goes to the start folder and loads nothing');
  await web.dropFiles(page, [broken], wave.x, wave.y);
  await web.waitForPicture(page, web.decodePng(path.join(reference, 'refused.png')),
                           path.join(folder, 'refused-canvas.png'));
  check(true, 'a dropped file the browser cannot decode is refused with the headless program\'s box');
  await context.close();
}

// Other programs' sound files: the browser decodes them and the Speex
// resampler brings them to the time constant the desktop picks, then the
// program's own mono mix and dither make the samples. Loaded by the dialog's
// third format and by a drop on the picture, the work data must match the
// headless program's import (libsndfile and libsoxr) within what two
// resamplers differ by: the same length give or take one sample, and the
// samples within IMPORT_STEPS steps.
const IMPORTS = [
  { name: 'TON.WAV', sox: ['-n', '-r', '44100', '-c', '2', '-b', '16'], tone: ['sine', '440', 'sine', '1000'] },
  { name: 'TON.MP3', sox: ['-n', '-r', '44100', '-c', '1'], tone: ['sine', '440'] },
];
const IMPORT_STEPS = 2;
const IMPORT_SCRIPT = `card 220 5
click ${at(TITLE_220)}
click ${at(LOAD_FORMAT_UP)}
click ${at(LOAD_FORMAT_UP)}
click ${at(FIRST_FILE)}
click ${at(LADEN)}
idle 1
copy daten.tmp data.tmp
click ${at(SAVE_FORMAT_UP)}
click ${at(SAVE_FORMAT_UP)}
click ${at(SAVE_FORMAT_UP)}
click ${at(SPEICHERN)}
idle 1
`;
// The work data file: the standard header (26 bytes), one voice data
// block's head (type, length in three bytes, time constant, pack byte), the
// samples, the terminator.
const workSamples = (data) => ({ timeConstant: data[30], samples: data.subarray(32, data.length - 1) });

function compareSamples(ours, theirs, what) {
  let largest = 0;
  let squares = 0;
  const count = Math.min(ours.samples.length, theirs.samples.length);
  for (let index = 0; index < count; ++index) {
    const difference = ours.samples[index] - theirs.samples[index];
    largest = Math.max(largest, Math.abs(difference));
    squares += difference * difference;
  }
  check(ours.timeConstant === theirs.timeConstant &&
        Math.abs(ours.samples.length - theirs.samples.length) <= 1 && largest <= IMPORT_STEPS,
        `${what}: ${ours.timeConstant === undefined ? '' : `time constant ${ours.timeConstant}, `}` +
        `${ours.samples.length} samples (headless ` +
        `${theirs.samples.length}), at most ${largest} steps apart, ${Math.sqrt(squares / count).toFixed(2)} RMS`);
}

// The work data file of the program in the page (its work folder is in the
// page's memory).
async function workData(page) {
  return Buffer.from(await page.evaluate(() => {
    const folder = FS.readdir('/tmp').find((name) => name.startsWith('tonquirl-'));
    return Array.from(FS.readFile(`/tmp/${folder}/daten.tmp`));
  }));
}

async function checkImports(browser, url, headlessBinary, folder) {
  for (const sound of IMPORTS) {
    const file = path.join(folder, sound.name);
    execFileSync('sox', [...sound.sox, file, 'synth', '0.5', ...sound.tone, 'vol', '0.7']);
    const reference = path.join(folder, `import-${sound.name}`);
    fs.mkdirSync(reference);
    fs.copyFileSync(file, path.join(reference, sound.name));
    web.runHeadless(headlessBinary, reference, IMPORT_SCRIPT);
    const expected = workSamples(fs.readFileSync(path.join(reference, 'data.tmp')));
    const savedName = fs.readdirSync(reference).find((name) => /\.raw$/i.test(name));
    const expectedRaw = fs.readFileSync(path.join(reference, savedName));

    const { context, page, problems } = await web.openEditor(browser, url);
    await web.click(page, ...TITLE_220);
    await web.click(page, ...LOAD_FORMAT_UP);
    await web.click(page, ...LOAD_FORMAT_UP);
    await web.addFiles(page, [file]);
    await web.click(page, ...FIRST_FILE);
    await web.click(page, ...LADEN);
    await web.settle(page);
    const byDialog = await workData(page);
    compareSamples(workSamples(byDialog), expected, `${sound.name} by the dialog`);
    // Louder first, so that only a load brings the imported samples back.
    await web.click(page, ...LAUTER_SCOPE_FILE);
    await web.click(page, ...LAUTER);
    check(Buffer.compare(await workData(page), byDialog) !== 0, 'Lauter changed the work data');
    const wave = await web.pageAt(page, ...WAVE);
    await web.dropFiles(page, [file], wave.x, wave.y);
    await web.settle(page);
    compareSamples(workSamples(await workData(page)), expected, `${sound.name} dropped on the picture`);
    // Saved under a new name as the raw samples, as the headless program saves them.
    for (let step = 0; step < 3; ++step) await web.click(page, ...SAVE_FORMAT_UP);
    const download = page.waitForEvent('download');
    await web.click(page, ...SPEICHERN);
    const saved = path.join(folder, `saved-${savedName}`);
    await (await download).saveAs(saved);
    check((await download).suggestedFilename() === savedName, `Speichern offers ${savedName}`);
    compareSamples({ samples: fs.readFileSync(saved) }, { samples: expectedRaw }, `${savedName} saved`);
    check(problems.length === 0, `no errors on the page ${problems.join('; ')}`);
    await context.close();
  }
}

// Recording in the page: at "  MIKROFON" File Laden asks for the
// microphone. Refused (no permission in the test's profile), the box is the
// headless program's without a microphone; granted, Chromium's fake device
// plays a loud tone from a file, and the recording must hold it.
const FILE_LADEN = [530, 435];
const TO_MICROPHONE = [LOAD_FORMAT_UP, LOAD_FORMAT_UP, LOAD_FORMAT_UP, LOAD_FORMAT_UP];
const NO_MICROPHONE_SCRIPT = `card 220 5
microphone none
click ${at(TITLE_220)}
click ${at(FIRST_FILE)}
click ${at(LADEN)}
idle 1
${TO_MICROPHONE.map((point) => `click ${at(point)}`).join('\n')}
click ${at(FILE_LADEN)}
idle 1
snap no-microphone.png
`;

async function startRecording(browser, url, voice, permissions) {
  const session = await web.openEditor(browser, url, 'de-DE', permissions);
  await web.click(session.page, ...TITLE_220);
  await web.addFiles(session.page, [voice]);
  await web.click(session.page, ...FIRST_FILE);
  await web.click(session.page, ...LADEN);
  for (const point of TO_MICROPHONE) await web.click(session.page, ...point);
  await web.click(session.page, ...FILE_LADEN);
  return session;
}

async function checkRecording(chromium, browser, url, voice, headlessBinary, folder) {
  const reference = path.join(folder, 'microphone-reference');
  fs.mkdirSync(reference);
  fs.copyFileSync(voice, path.join(reference, VOICE_NAME));
  web.runHeadless(headlessBinary, reference, NO_MICROPHONE_SCRIPT);
  const refused = await startRecording(browser, url, voice, []);
  await web.waitForPicture(refused.page, web.decodePng(path.join(reference, 'no-microphone.png')),
                           path.join(folder, 'no-microphone-canvas.png'));
  check(true, 'a refused microphone shows the box of no microphone');
  await refused.context.close();

  const tone = path.join(folder, 'microphone.wav');
  execFileSync('sox', ['-n', '-r', '44100', '-c', '1', '-b', '16', tone, 'synth', '3', 'sine', '300', 'vol', '0.8']);
  const faked = await web.launch(chromium, ['--use-fake-device-for-media-stream',
                                            `--use-file-for-fake-audio-capture=${tone}`]);
  try {
    const { page, problems } = await startRecording(faked, url, voice, ['microphone']);
    await page.waitForTimeout(1500);
    await page.keyboard.press('Space');
    await web.settle(page);
    const recorded = workSamples(await workData(page)).samples;
    const peak = recorded.reduce((most, sample) => Math.max(most, Math.abs(sample - 128)), 0);
    check(recorded.length > 1000 && peak > 60 && problems.length === 0,
          `the fake microphone's tone was recorded (${recorded.length} samples, peak ${peak} steps)`);
  } finally {
    await faked.close();
  }
}

// "Datei öffnen…" where the browser has the File System Access API: the
// picker stands in as a file of the page's private storage, which the page
// may write as it would a file of the user's disk. The file loads as a
// dropped one does, and Speichern writes back into it what the headless
// program saves after the same clicks.
const OPENED_NAME = 'OFFEN.VOC';
const OPENED_SCRIPT = `card 220 5
click ${at(TITLE_220)}
click ${at(FIRST_FILE)}
click ${at(LADEN)}
idle 1
drop ${OPENED_NAME}
idle 1
click ${at(LAUTER_SCOPE_FILE)}
click ${at(LAUTER)}
idle 1
click ${at(SPEICHERN)}
idle 1
`;

async function checkOpenedFile(browser, url, voice, headlessBinary, folder) {
  const opened = path.join(folder, OPENED_NAME);
  fs.writeFileSync(opened, web.voiceFile(web.sine(4000, 40, 60)));
  const reference = path.join(folder, 'opened-reference');
  fs.mkdirSync(reference);
  for (const file of [voice, opened]) fs.copyFileSync(file, path.join(reference, path.basename(file)));
  web.runHeadless(headlessBinary, reference, OPENED_SCRIPT);

  const context = await browser.newContext({ viewport: { width: 1100, height: 620 } });
  await context.addInitScript(([name, bytes]) => {
    window.showOpenFilePicker = async () => {
      const root = await navigator.storage.getDirectory();
      const handle = await root.getFileHandle(name, { create: true });
      const writable = await handle.createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
      return [handle];
    };
  }, [OPENED_NAME, [...fs.readFileSync(opened)]]);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tonquirlWeb && window.tonquirlWeb.figures.firstPictureMs !== null);
  await web.click(page, ...TITLE_220);
  await web.addFiles(page, [voice]);
  await web.click(page, ...FIRST_FILE);
  await web.click(page, ...LADEN);
  await page.click('#open');
  await page.waitForFunction((name) => Array.from(document.querySelectorAll('#files li'))
    .some((item) => item.textContent.startsWith(name + ' ')), OPENED_NAME);
  await web.settle(page);
  await web.click(page, ...LAUTER_SCOPE_FILE);
  await web.click(page, ...LAUTER);
  await web.click(page, ...SPEICHERN);
  await page.waitForFunction((name) => window.tonquirlWeb.figures.writtenBack.includes(name), OPENED_NAME);
  const written = Buffer.from(await page.evaluate(async (name) => {
    const root = await navigator.storage.getDirectory();
    const file = await (await root.getFileHandle(name)).getFile();
    return Array.from(new Uint8Array(await file.arrayBuffer()));
  }, OPENED_NAME));
  const figures = await web.figures(page);
  check(Buffer.compare(written, fs.readFileSync(path.join(reference, OPENED_NAME))) === 0 &&
        !figures.downloads.includes(OPENED_NAME),
        'Speichern writes back to the opened file, byte for byte as the headless program saves it');
  await context.close();
}

async function main() {
  const { chromium, missing } = await web.loadPlaywright(webFolder);
  if (missing) {
    console.log(`skipped: missing ${missing.join(', ')}`);
    return web.SKIPPED;
  }
  const folder = web.scratchFolder('tonquirl-web-');
  // Half a second of a loud 441 Hz tone: short enough to hear out quickly.
  const voice = path.join(folder, VOICE_NAME);
  fs.writeFileSync(voice, web.voiceFile(web.sine(5500, 25, 90)));

  const reference = path.join(folder, 'reference');
  fs.mkdirSync(reference);
  fs.copyFileSync(voice, path.join(reference, VOICE_NAME));
  web.runHeadless(headlessBinary, reference, REFERENCE_SCRIPT);
  const expected = (name) => web.decodePng(path.join(reference, name));
  const keep = (name) => path.join(folder, name);

  const server = await web.serve(webFolder);
  const browser = await web.launch(chromium);
  try {
    await checkLayouts(browser, server.url);
    await checkDrops(browser, server.url, voice, headlessBinary, folder);
    await checkImports(browser, server.url, headlessBinary, folder);
    await checkRecording(chromium, browser, server.url, voice, headlessBinary, folder);
    await checkOpenedFile(browser, server.url, voice, headlessBinary, folder);
    const { context, page, problems } = await web.openEditor(browser, server.url);
    const devtools = await context.newCDPSession(page);
    // The test's profile is an incognito one, which Chromium never
    // installs into; that is no fault of the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    const faults = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
    const manifest = await devtools.send('Page.getAppManifest');
    check(faults.length === 0 && manifest.errors.length === 0 && manifest.data.includes('"display": "standalone"'),
          `Chromium can install the page as an app ${JSON.stringify(faults)} ${JSON.stringify(manifest.errors)}`);
    // The first dialog is open, empty, when the user picks the file: it
    // must list it at once.
    await web.click(page, ...TITLE_220);
    await web.addFiles(page, [voice]);
    await web.click(page, ...FIRST_FILE);
    await web.click(page, ...LADEN);
    await web.waitForPicture(page, expected('loaded.png'), keep('loaded-canvas.png'));
    check(true, 'after LADEN the canvas equals the headless snapshot');

    // Right of the picture, level with ENDE: a click there must not end
    // the program or change anything.
    const ende = await web.pageAt(page, ...ENDE);
    await page.mouse.click(ende.box.x + ende.box.width + 20, ende.y);
    const pollsBefore = (await web.figures(page)).polls;
    await web.waitForPicture(page, expected('loaded.png'), keep('margin-canvas.png'));
    await page.waitForFunction((start) => window.tonquirlWeb.figures.polls > start + 5, pollsBefore);
    check((await web.figures(page)).ended === null, 'a click beside the picture does nothing');

    // Marke 1 pressed in the wave, dragged out to the left of the picture
    // and let go there: it stays where the pointer left the picture.
    const wave = await web.pageAt(page, ...WAVE);
    await page.mouse.move(wave.x, wave.y);
    await page.mouse.down();
    await web.settle(page);
    await page.mouse.move(wave.box.x - 30, wave.y);
    await page.mouse.up();
    await web.settle(page);
    await web.waitForPicture(page, expected('dragged.png'), keep('dragged-canvas.png'));
    check(true, 'a drag leaving the picture keeps its last position inside');

    await web.click(page, ...LAUTER_SCOPE_FILE);
    await web.click(page, ...LAUTER);
    await web.waitForPicture(page, expected('louder.png'), keep('louder-canvas.png'));
    check(true, 'after Lauter on the whole file the canvas equals the headless snapshot');
    const unsaved = () => page.evaluate(() => Module.tonquirlUnsaved === true);
    check(await unsaved(), 'the page knows the sound has unsaved changes');

    // The page's keys reach the program as the runner's key lines do.
    await page.keyboard.press('Control+z');
    await web.waitForPicture(page, expected('undone.png'), keep('undone-canvas.png'));
    check(true, 'Ctrl+Z in the page undoes Lauter as in the headless program');
    check(!(await unsaved()), 'undone to the loaded sound, nothing is unsaved');
    await page.keyboard.press('Control+y');
    await web.waitForPicture(page, expected('redone.png'), keep('redone-canvas.png'));
    check(true, 'Ctrl+Y in the page redoes it');
    // Leaving the page now would lose Lauter: the browser asks; dismissed,
    // the page stays as it was.
    const asked = new Promise((resolve) => page.once('dialog', (dialog) => {
      resolve(dialog.type());
      dialog.dismiss();
    }));
    await page.evaluate(() => { window.location.reload(); });
    check(await asked === 'beforeunload', 'leaving the page with unsaved changes asks first');
    await web.waitForPicture(page, expected('redone.png'), keep('stayed-canvas.png'));
    check(await unsaved(), 'staying keeps the sound and its changes');

    // A notch of the wheel away from the user (upward: a negative figure
    // in the page) zooms in around the pointer's sample.
    const overWave = await web.pageAt(page, ...WAVE);
    await page.mouse.move(overWave.x, overWave.y);
    await page.mouse.wheel(0, -100);
    await web.waitForPicture(page, expected('wheeled.png'), keep('wheeled-canvas.png'));
    check(true, 'the wheel over the waveform zooms in as the runner draws it');
    for (const key of ['Shift+ArrowLeft', 'Home', '+']) await page.keyboard.press(key);
    await web.waitForPicture(page, expected('view-keys.png'), keep('view-keys-canvas.png'));
    check(true, 'Shift+Left, Home and + in the page move the markers and zoom as the runner does');
    await web.click(page, ...ANZEIGE_ALLES);
    await web.waitForPicture(page, expected('whole-again.png'), keep('whole-again-canvas.png'));

    await page.evaluate(() => { window.tonquirlWeb.figures.audioTap = { frames: 0, loudFrames: 0, peak: 0 }; });
    await web.click(page, ...HOEREN);
    await page.waitForFunction(() => window.tonquirlWeb.figures.audioTap.loudFrames > 0, null, { timeout: 10000 });
    await web.waitForPicture(page, expected('played.png'), keep('played-canvas.png'));
    const tap = (await web.figures(page)).audioTap;
    check(tap.loudFrames > 0 && tap.peak > 0.3,
          `the audio worklet played sound during Hören (${tap.loudFrames} loud frames, peak ${tap.peak.toFixed(2)})`);

    const download = page.waitForEvent('download');
    await web.click(page, ...SPEICHERN);
    const saved = keep('downloaded.voc');
    await (await download).saveAs(saved);
    check((await download).suggestedFilename() === VOICE_NAME, `Speichern offers ${VOICE_NAME} as a download`);
    // Speichern replaced the loaded file in the headless program's start folder.
    const headlessSaved = fs.readFileSync(path.join(reference, VOICE_NAME));
    check(Buffer.compare(headlessSaved, fs.readFileSync(voice)) !== 0 &&
          Buffer.compare(fs.readFileSync(saved), headlessSaved) === 0,
          'the downloaded file holds the louder sound, byte for byte as the headless program saved it');

    // The browser has no libsndfile: its Speichern field has no PC.WAV or
    // AMIGA.IFF, so the raw samples come a step earlier than on the
    // desktop, and the third step up stays there; File Laden has the
    // desktop's states.
    for (const arrow of [LOAD_FORMAT_UP, SAVE_FORMAT_UP]) {
      for (let step = 0; step < 3; ++step) await web.click(page, ...arrow);
    }
    await web.waitForPicture(page, expected('formats.png'), keep('formats-canvas.png'));
    check(true, 'File Laden steps as on the desktop; Speichern ends at the raw samples');

    await web.click(page, ...ENDE, false);
    await page.waitForFunction(() => window.tonquirlWeb.figures.ended !== null);
    check((await web.figures(page)).ended === 0, 'ENDE ends the program with 0');

    // The next visit, without a network: the service worker's copy of the
    // site starts the editor; the start folder holds the saved file, and
    // nothing of the program's own files was kept.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.tonquirlWeb.figures.firstPictureMs !== null);
    check(true, 'offline, the page starts the editor from the kept site');
    const kept = await page.evaluate(() => new Promise((resolve, reject) => {
      const opening = indexedDB.open('/home/web/Tonquirl');
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const keys = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
    }));
    check(JSON.stringify(kept) === JSON.stringify([`/home/web/Tonquirl/${VOICE_NAME}`]),
          `the browser keeps the saved file and no work file (${kept.join(', ')})`);
    const listed = `${VOICE_NAME} (${fs.statSync(saved).size} bytes)`;
    await page.waitForFunction((text) => document.getElementById('files').textContent.includes(text), listed);
    check(true, 'the next visit finds the saved file in the start folder');
    check(problems.length === 0, `no errors on the page ${problems.join('; ')}`);

    // An English browser gets the English title screen; the switch beside
    // the canvas starts the editor again in German.
    web.runHeadless(headlessBinary, reference, 'lang en\ncard 220 5\nsnap title-en.png\n');
    web.runHeadless(headlessBinary, reference, 'card 220 5\nsnap title-de.png\n');
    const english = await web.openEditor(browser, server.url, 'en-US');
    await web.waitForPicture(english.page, expected('title-en.png'), keep('title-en-canvas.png'));
    check(true, 'an English browser shows the English title screen');
    await Promise.all([english.page.waitForNavigation(), english.page.selectOption('#language', 'de')]);
    await english.page.waitForFunction(() => window.tonquirlWeb && window.tonquirlWeb.figures.firstPictureMs !== null);
    await web.waitForPicture(english.page, expected('title-de.png'), keep('title-de-canvas.png'));
    check(await english.page.evaluate(() => document.documentElement.lang === 'de' &&
                                          document.getElementById('language').value === 'de'),
          'the switch starts the editor again in German, and the page follows');
    check(english.problems.length === 0, `no errors on the English page ${english.problems.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
  fs.rmSync(folder, { recursive: true, force: true });
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
