// browser_test.mjs: the browser build as a parent would use it, in Debian's Chromium (headless) driven by
// playwright-core, served from a small static server on 127.0.0.1 that can hold the music back to
// emulate a slow connection. Steps: the start screen draws, the first press unlocks the sound, Settings
// opens its panel, a language button relabels, a reload keeps the language, late music still starts.
// Usage: node tests/web/browser_test.mjs SITE_DIR OUT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require(path.resolve('.tools/npm/node_modules/playwright-core'));

const [site, out] = process.argv.slice(2);
if (!site || !out) { console.error('usage: browser_test.mjs SITE_DIR OUT_DIR'); process.exit(2); }
fs.mkdirSync(out, { recursive: true });

const MUSIC_DELAY_MS = 4000;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.mp3': 'audio/mpeg' };
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.resolve(site, rel);
  if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404); res.end(); return;
  }
  const send = () => {
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  };
  if (rel.startsWith('music/')) setTimeout(send, MUSIC_DELAY_MS); else send();
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log(`ok   ${what}`); } else { failures++; console.log(`FAIL ${what}`); }
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader', '--no-sandbox',
         '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
// Canvas pixels can be read back only from a drawing buffer that is kept after compositing.
await context.addInitScript(() => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attrs) {
    if (type === 'webgl' || type === 'webgl2' || type === 'experimental-webgl')
      attrs = Object.assign({}, attrs || {}, { preserveDrawingBuffer: true });
    return get.call(this, type, attrs);
  };
});
const page = await context.newPage();
const consoleErrors = [];
page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
page.on('pageerror', (e) => consoleErrors.push(String(e)));

const LOG = '/libsdl/Tintwise/tintwise/game_logs/game.md';
const CFG = '/libsdl/Tintwise/tintwise/tintwise.cfg';
const readFs = (p) => page.evaluate((p) => { try { return Module.FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return ''; } }, p);
const count = (text, what) => text.split(what).length - 1;
async function waitFor(fn, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) { if (await fn()) return true; await page.waitForTimeout(100); }
  console.log(`     (timed out waiting for ${what})`);
  return false;
}
// How many distinct colours the canvas shows, sampled on a grid; a blank or one-colour canvas has few.
const canvasColours = () => page.evaluate(() => {
  const c = Module.canvas, t = document.createElement('canvas');
  t.width = c.width; t.height = c.height;
  const g = t.getContext('2d'); g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, t.width, t.height).data, seen = new Set();
  for (let y = 0; y < t.height; y += 7) for (let x = 0; x < t.width; x += 7) {
    const i = (y * t.width + x) * 4; seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
  }
  return seen.size;
});
// The colour of one page pixel of the canvas, as [r, g, b].
const canvasPixel = (x, y) => page.evaluate(([x, y]) => {
  const c = Module.canvas, t = document.createElement('canvas');
  t.width = c.width; t.height = c.height;
  const g = t.getContext('2d'); g.drawImage(c, 0, 0);
  const k = c.width / c.clientWidth;
  return Array.from(g.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data.slice(0, 3));
}, [x, y]);
const isPaper = ([r, g, b]) => r > 235 && g > 225 && b > 195 && r - b > 8;
const shot = async (name) => page.screenshot({ path: path.join(out, name) });
// A point of the 1024 x 768 design, in page pixels: the view fits the design's height and centres it.
const VIEW = { w: 1280, h: 720 };
const at = (x, y) => { const s = Math.min(VIEW.w / 1024, VIEW.h / 768); return [VIEW.w / 2 + x * s, VIEW.h / 2 + y * s]; };

const started = Date.now();
await page.goto(url + '?dev');
check(await waitFor(async () => (await readFs(LOG)).includes('web viewport'), 30000, 'the first frame'), 'the game starts and logs its viewport');
await page.waitForTimeout(1500);  // the start screen's entrance settles
await shot('1_start.png');
console.log(`     first log line after ${Date.now() - started} ms`);
check(await canvasColours() > 40, 'the start screen draws (many colours on the canvas)');
let log = await readFs(LOG);
check(count(log, 'web viewport') === 1, '"web viewport" is logged exactly once');
check(!log.includes('web audio unlock'), 'no sound is unlocked before the first press');

// The first press: Settings. It unlocks the sound and opens the settings panel.
await page.mouse.click(...at(0, 218));
await page.waitForTimeout(1200);
await shot('2_settings.png');
log = await readFs(LOG);
check(log.includes('web audio unlock'), 'the first press unlocks the sound');
check(isPaper(await canvasPixel(...at(0, 60))), 'Settings opens its paper panel in the middle');

// Languages, then Russian: the panel relabels and the choice is stored.
await page.mouse.click(...at(0, -119));
await page.waitForTimeout(1200);
await shot('3_languages.png');
const english = await canvasColours();
await page.mouse.click(...at(0, -240));
await page.waitForTimeout(1200);
await shot('4_russian.png');
check(await waitFor(async () => /LngI/.test(await readFs(CFG)), 3000, 'the stored language'), 'choosing a language stores it');
check((await canvasColours()) !== english, 'choosing Russian relabels what the canvas shows');
await page.keyboard.press('Escape');
await page.keyboard.press('Escape');
await page.waitForTimeout(800);
await shot('5_start_russian.png');
const cfgBefore = await readFs(CFG);

// Late music: the server held every track back; once they arrive the music starts all the same.
check(await waitFor(async () => /music cue/.test(await readFs(LOG)), MUSIC_DELAY_MS + 15000, 'the music cue'), 'music that arrives after the first press still starts');

// A reload finds the language the child chose (the store lives in IndexedDB).
await page.waitForTimeout(500);
await page.reload();
check(await waitFor(async () => (await readFs(LOG)).includes('web viewport'), 30000, 'the reloaded game'), 'the reloaded game starts');
await page.waitForTimeout(1500);
await shot('6_reloaded.png');
const cfgAfter = await readFs(CFG);
check(cfgAfter.length > 0 && cfgAfter === cfgBefore, 'a reload reads back the stored preferences');
check(/lang[^\n]*ru/.test(await readFs(LOG)), 'the reloaded game starts in Russian');

// The browser window changes size: the view follows.
await page.setViewportSize({ width: 900, height: 700 });
await page.waitForTimeout(800);
await shot('7_resized.png');
const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
check(size[0] === Math.round(900 * size[2]) && size[1] === Math.round(700 * size[2]), 'the canvas follows the page size');

check(consoleErrors.length === 0, 'the console has no errors' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));
await browser.close();
server.close();
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
