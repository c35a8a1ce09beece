// The browser build in headless Chromium, driven as a player would:
//   1. the page loads and the game starts;
//   2. it draws a frame that is not blank;
//   3. Play on the home screen leads into the game, where a mouse drag and a
//      touch drag (real input events) each place a nest, and sound, held back
//      until the first touch, runs: on the new save these are the first-play
//      lesson's guided moves, played to its end;
//   4. the privacy screen lays out its text, and its switch writes a setting;
//   5. after a reload the save file, the settings and the analytics log hold
//      what was written before it;
//   6. a page hidden without a blur pauses the game and its sound, and both
//      come back when it is shown;
//   7. a failed download of the code or of the script says so, and a browser
//      that keeps no data tells the player that progress will not be kept.
// Prints the load time, the frame rate and the page's size.
//   node tools/web/browser-test.mjs SITE_DIR
// Chromium is the one on PATH, or CHROMIUM=/path/to/chromium.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { serve } from './serve.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node browser-test.mjs SITE_DIR');
  process.exit(2);
}
// Where the game keeps its save: SDL's per-user folder, kept in IndexedDB.
const DATA_FOLDER = '/libsdl/Brindlecap/Clutchbound';
const SAVE_FILE = `${DATA_FOLDER}/Brindlecap/data.bcd`;
const PREFERENCES_FILE = `${DATA_FOLDER}/prefs.json`;
const ANALYTICS_FILE = `${DATA_FOLDER}/analytics.jsonl`;
const PLACED = 'Placing my blocks';
// A 9:16 viewport, so the canvas fills it and points map to the game directly.
const VIEWPORT = { width: 450, height: 800 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours (to 4 bits a channel) the picture has.
function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.pixels.length; i += png.channels)
    seen.add(((png.pixels[i] >> 4) << 8) | ((png.pixels[i + 1] >> 4) << 4) | (png.pixels[i + 2] >> 4));
  return seen.size;
}

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('SKIPPED browser test: no chromium on PATH (install Debian\'s chromium or set CHROMIUM).');
  process.exit(0);
}

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'clutchbound-browser-'));
// A software GPU: no machine here has a real one.
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  viewport: VIEWPORT,
  hasTouch: true,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run'],
});
let exitCode = 1;
try {
  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon/.test(m.text())) problems.push(`console: ${m.text()}`);
  });
  const logCount = (text) =>
    page.evaluate((t) => Module.logLines.filter((l) => l.includes(t)).length, text);
  const started = async () => {
    await page.waitForFunction(() => window.Module && Module.logLines.some((l) => l.includes('Renderer:')),
      null, { timeout: 60000 });
    // The first scene is up once two animation frames have run after start.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  };
  const readFile = (file) => page.evaluate((path) => {
    try {
      const bytes = Module.FS.readFile(path);
      return { size: bytes.length, hex: Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join(''),
        mtime: Module.FS.stat(path).mtime.getTime() };
    } catch {
      return null;
    }
  }, file);

  // 1. Loads and starts.
  const navigated = Date.now();
  // Every log line: the checks read the game's own lines.
  await page.goto(`${url}?verbose`);
  await started();
  const loadTime = Date.now() - navigated;
  check('the page loads and the game starts', true, `${loadTime} ms to the first frame`);

  // 2. A frame that is not blank: the game's art has many colours.
  await page.waitForTimeout(500);
  const shot = decodePng(await page.locator('#canvas').screenshot());
  const colours = colourCount(shot);
  check('a frame is drawn that is not blank', colours > 40, `${colours} colours in ${shot.width}x${shot.height}`);

  // Frames the game stepped, over three seconds.
  const fps = await page.evaluate(() => new Promise((resolve) => {
    const frames = Module.framesStepped, t0 = performance.now();
    setTimeout(() => resolve((Module.framesStepped - frames) / ((performance.now() - t0) / 1000)), 3000);
  }));
  check('the game steps frames', fps > 10, `${fps.toFixed(1)} frames/s`);

  const loadingHidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  check('the loading bar is gone once the game runs', loadingHidden);
  // A player's browser holds sound back until the first touch; headless
  // Chromium does not, so the test holds it back itself.
  const soundState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.evaluate(() => Module.SDL2?.audioContext?.suspend());
  const soundBefore = await soundState();

  // 3. The home screen's Play button leads through the loading screen into
  // the game, which opens on the new save's first-play lesson: drags from the
  // tray's nests onto the tiles it asks for, until the lesson ends and the
  // game reports its start in the analytics log. Points are fractions of the
  // canvas.
  const box = await page.locator('#canvas').boundingBox();
  const at = (fx, fy) => ({ x: box.x + fx * box.width, y: box.y + fy * box.height });
  await page.mouse.click(...Object.values(at(0.5, 0.703)));
  // Twenty moves a frame apart, as a finger would go.
  const steps = 20;
  const along = (from, to, i) => ({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  const mouseDrag = async (from, to) => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; i++) {
      const p = along(from, to, i);
      await page.mouse.move(p.x, p.y);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
  };
  const cdp = await context.newCDPSession(page);
  const touchDrag = async (from, to) => {
    const send = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await send('touchStart', from);
    for (let i = 1; i <= steps; i++) {
      await send('touchMove', along(from, to, i));
      await page.waitForTimeout(16);
    }
    await send('touchEnd', null);
  };
  // Drags until one drop logs a placement; a later row is tried only if the
  // layout moved and a drop missed the board. The lesson unlocks a group only
  // once the king has said his first lines, so the rows go round for a while.
  const placedAfter = async (drag, from, targets) => {
    for (let round = 0; round < 4; round++)
      for (const to of targets) {
        const before = await logCount(PLACED);
        await drag(at(...from), at(...to));
        try {
          await page.waitForFunction(([t, n]) => Module.logLines.filter((l) => l.includes(t)).length > n,
            [PLACED, before], { timeout: 1000 });
          return true;
        } catch {}
      }
    return false;
  };
  // The lesson's three moves: the tray's first nest to the first cell of the
  // board's third row, the third nest to its third cell and the second to the
  // second (a lifted nest rides above the pointer, so the pointer stops below
  // the cell).
  const rows = [0.66, 0.58, 0.74];
  check('a mouse drag places a nest',
    await placedAfter(mouseDrag, [0.204, 0.935], rows.map((y) => [0.25, y])), `"${PLACED}" logged`);
  check('a touch drag places a nest',
    await placedAfter(touchDrag, [0.796, 0.935], rows.map((y) => [0.5, y])), `"${PLACED}" logged`);
  const lessonPlayed = await placedAfter(mouseDrag, [0.5, 0.935], rows.map((y) => [0.374, y]));
  // The play counts as started when the lesson ends.
  const gameStarted = lessonPlayed && await page.waitForFunction((path) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(path)).includes('game_started');
    } catch {
      return false;
    }
  }, ANALYTICS_FILE, { timeout: 10000 }).then(() => true, () => false);
  check('Play on the home screen starts the game after its first-play lesson', gameStarted,
    '"game_started" recorded');

  const soundAfter = await soundState();
  check('sound resumes on the first touch', soundBefore === 'suspended' && soundAfter === 'running', `${soundBefore} before, ${soundAfter} after`);

  // 4. The privacy screen, opened from the pause panel: its title is laid out
  // across the card's middle (a miscompiled layout once drew it tiny at the
  // left edge), and its switch turns recording off, which is a setting.
  await page.mouse.click(...Object.values(at(0.911, 0.05)));
  await page.waitForTimeout(1000);
  await page.mouse.click(...Object.values(at(0.5, 0.716))); // Privacy, under the volume sliders and the switches
  await page.waitForTimeout(1000);
  const card = decodePng(await page.locator('#canvas').screenshot());
  let ink = 0;
  for (let y = Math.floor(card.height * 0.07); y < card.height * 0.12; y++)
    for (let x = Math.floor(card.width * 0.35); x < card.width * 0.65; x++) {
      const i = (y * card.width + x) * card.channels;
      if (card.pixels[i] + card.pixels[i + 1] + card.pixels[i + 2] < 240) ink++;
    }
  check('the privacy screen lays out its title', ink > 200, `${ink} ink pixels mid-title`);
  await page.mouse.click(...Object.values(at(0.5, 0.728)));
  await page.waitForTimeout(300);

  // 5. What was saved comes back after a reload.
  await page.evaluate(() => Module.filesPersisted());
  const saved = await readFile(SAVE_FILE);
  const settings = await readFile(PREFERENCES_FILE);
  const analytics = await readFile(ANALYTICS_FILE);
  check('the game wrote its save file', saved !== null && saved.size > 0, saved ? `${saved.size} bytes` : 'missing');
  check('the switch wrote the settings', settings !== null && settings.size > 0,
    settings ? `${settings.size} bytes` : 'missing');
  await page.reload();
  await started();
  const same = (before, after) =>
    before !== null && after !== null && after.hex === before.hex && after.mtime === before.mtime;
  const reloaded = await readFile(SAVE_FILE);
  check('after a reload the save file holds what was saved', same(saved, reloaded),
    reloaded ? `${reloaded.size} bytes, written ${new Date(reloaded.mtime).toISOString()}` : 'missing');
  check('after a reload the settings hold what was saved', same(settings, await readFile(PREFERENCES_FILE)));
  // The analytics log only grows: what it held before must still open it.
  const analyticsAfter = await readFile(ANALYTICS_FILE);
  check('after a reload the analytics log keeps its lines',
    analytics !== null && analytics.size > 0 && analyticsAfter !== null && analyticsAfter.hex.startsWith(analytics.hex),
    analytics ? `${analytics.size} bytes before, ${analyticsAfter?.size ?? 0} after` : 'no log');

  // 6. Another tab in front: the page is hidden, and no blur comes.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const nextFrames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const pausesBefore = await logCount('Focus lost: paused.');
  const resumesBefore = await logCount('Focus back: resumed.');
  await page.evaluate(() => Module.SDL2?.audioContext?.resume());
  await setHidden(true);
  await nextFrames();
  const hiddenSound = await soundState();
  check('a page hidden without a blur pauses like a focus loss',
    (await logCount('Focus lost: paused.')) === pausesBefore + 1 && hiddenSound === 'suspended',
    `sound ${hiddenSound} while hidden`);
  await setHidden(false);
  await nextFrames();
  await page.waitForTimeout(200);
  const shownSound = await soundState();
  const hasFocus = await page.evaluate(() => document.hasFocus());
  check('shown again, the sound goes on (and the game resumes when the focus is here)',
    shownSound === 'running' && (!hasFocus || (await logCount('Focus back: resumed.')) === resumesBefore + 1),
    `sound ${shownSound}, focus ${hasFocus ? 'here' : 'elsewhere'}`);
  check('no errors on the page', problems.length === 0, problems.slice(0, 3).join('; '));

  // 7. Pages of their own: a download that fails, and a browser that keeps no data.
  const loadingText = (p) => p.evaluate(() => ({
    text: document.querySelector('#loading .text').textContent,
    bar: getComputedStyle(document.querySelector('#loading .bar')).display,
    shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
  }));
  for (const [file, fail] of [['clutchbound.wasm', (r) => r.fulfill({ status: 404, body: 'gone' })],
    ['clutchbound.js', (r) => r.abort('connectionfailed')]]) {
    const broken = await context.newPage();
    await broken.route(`**/${file}`, fail);
    await broken.goto(url);
    const said = await broken.waitForFunction((f) =>
      document.querySelector('#loading .text').textContent.includes(`could not be downloaded (${f}`),
    file, { timeout: 15000 }).then(() => true, () => false);
    // The other downloads go on: their progress must not write over the message.
    await broken.waitForTimeout(1500);
    const shown = await loadingText(broken);
    check(`a failed download of ${file} says so`, said && shown.shown && shown.bar === 'none' &&
      shown.text.includes(file), `"${shown.text}"`);
    await broken.close();
  }
  const noStorage = await context.newPage();
  await noStorage.addInitScript(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission', 'SecurityError'); };
  });
  await noStorage.goto(url);
  const told = await noStorage.waitForFunction(() => {
    const n = document.getElementById('notice');
    return getComputedStyle(n).display !== 'none' && n.textContent.includes('progress will not be kept');
  }, null, { timeout: 30000 }).then(() => true, () => false);
  const stillRuns = await noStorage.waitForFunction(() => window.Module && Module.framesStepped > 30,
    null, { timeout: 60000 }).then(() => true, () => false);
  check('a browser that keeps no data tells the player, and the game still runs', told && stillRuns,
    `${told ? 'notice shown' : 'no notice'}, ${stillRuns ? 'frames stepped' : 'no frames'}`);
  await noStorage.close();

  const size = (f) => statSync(join(site, f)).size;
  const kib = (n) => `${Math.round(n / 1024)} KiB`;
  console.log(`figures: load ${loadTime} ms to the first frame; ${fps.toFixed(1)} frames/s; ` +
    `wasm ${kib(size('clutchbound.wasm'))} + data ${kib(size('clutchbound.data'))} + js ${kib(size('clutchbound.js'))}`);
  exitCode = results.every(Boolean) ? 0 : 1;
} catch (error) {
  console.log(`FAIL the browser test stopped: ${error.message}`);
  results.push(false);
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const failed = results.filter((ok) => !ok).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(exitCode);
