// browser_test.mjs: the browser build as a family's devices meet it, on the three engines they run
// (Chromium, Firefox ESR, WebKit; tests/web/engines.mjs), all served by one page server over one build
// (tests/web/site_server.mjs) that hands out the precompressed files and can hold the music back like a
// slow connection. On each engine, at a 1280 x 800 tablet: the start screen draws, little is sent before
// the first frame and no music before the first press, a screen at rest is not redrawn, the first press
// unlocks the sound and fetches one track at a time, Settings and a language work and survive a reload,
// the app manifest and its icons, the offline start from the service worker's copy (a level with its
// pictures, music after a press), a new build served later runs after the next reload without mixing
// with the old one, a second tab is told the game is already open while a reload of the first is not,
// upright on a phone and a tablet the game asks to be turned and ignores taps until it is, a start in
// Japanese on a slow connection waits for its fonts, which come after the first frame, and then shows
// Japanese, and without WebGL (Chromium) the page says it cannot start. A case an engine cannot run is
// said so, with the equivalent it runs instead.
// Usage: node tests/web/browser_test.mjs SITE_DIR OUT_DIR [ENGINE...]
import fs from 'node:fs';
import path from 'node:path';
import * as engines from './engines.mjs';
import { SiteServer } from './site_server.mjs';

const [site, out, ...only] = process.argv.slice(2);
if (!site || !out) { console.error('usage: browser_test.mjs SITE_DIR OUT_DIR [chromium|firefox|webkit ...]'); process.exit(2); }
const ENGINES = only.length ? only : ['chromium', 'firefox', 'webkit'];

const MUSIC_DELAY_MS = 3000;
const FIRST_FRAME_BUDGET = 2.0e6;  // bytes as sent, compressed, before the first frame
const PROGRAM_BUDGET = 2.0e6;      // bytes of the page's program (tintwise.wasm) as built
const LOG = '/libsdl/Tintwise/tintwise/game_logs/game.md';
const CFG = '/libsdl/Tintwise/tintwise/tintwise.cfg';
const TABLET = { width: 1280, height: 800 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0, passes = 0;
const notes = [];
function check(ok, what) {
  if (ok) { passes++; console.log(`ok   ${what}`); } else { failures++; console.log(`FAIL ${what}`); }
}
function note(text) { notes.push(text); console.log(`     ${text}`); }

// A point of the 1024 x 768 design in page pixels: the view fits the design and centres it.
const at = (view, x, y) => { const s = Math.min(view.width / 1024, view.height / 768); return [view.width / 2 + x * s, view.height / 2 + y * s]; };
const SETTINGS = [0, 218], LANGUAGES = [0, -119], RUSSIAN = [0, -240], JAPANESE = [272, -120], PAINT = [0, -137], NUMBERS = [-331, -64], LEVEL2 = [-362, 150];

// The program is downloaded (and compiled) before the first frame on every engine: one check for all.
const programBytes = fs.statSync(path.join(site, 'tintwise.wasm')).size;
check(programBytes <= PROGRAM_BUDGET, `the program is at most 2 MB (${programBytes} bytes)`);

const server = new SiteServer(site, { musicDelayMs: MUSIC_DELAY_MS });
await server.start();
const started = Date.now();
for (const name of ENGINES) {
  const dir = path.join(out, name);
  fs.mkdirSync(dir, { recursive: true });
  console.log(`--- ${name}`);
  let engine = null;
  const t0 = Date.now();
  try {
    engine = await engines[name]();
    await runCases(engine, dir);
  } catch (e) {
    check(false, `${name}: the cases ran to their end (${String(e && e.stack || e).split('\n').slice(0, 3).join(' | ')})`);
  }
  if (engine) await engine.close().catch(() => {});
  if (!server.server) await server.start();
  note(`${name}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}
await server.stop();
console.log(`browser tests took ${((Date.now() - started) / 1000).toFixed(1)} s`);
if (notes.length) console.log('notes:\n  ' + notes.join('\n  '));
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);

async function runCases(e, dir) {
  const N = e.name;
  const readFs = (p) => e.eval((p) => { try { return Module.FS.readFile(p, { encoding: 'utf8' }); } catch (x) { return ''; } }, p);
  const waitFor = async (fn, ms, what) => {
    const end = Date.now() + ms;
    while (Date.now() < end) { if (await fn().catch(() => false)) return true; await sleep(100); }
    console.log(`     (${N}: timed out waiting for ${what})`);
    return false;
  };
  // This run's part of the session log (the user folder may hold earlier runs').
  const sessionLog = async () => { const t = await readFs(LOG); return t.slice(Math.max(0, t.lastIndexOf('session start'))); };
  const gameStarted = () => waitFor(async () => (await readFs(LOG)).includes('web viewport'), 30000, 'the first frame');
  const shot = (file) => e.screenshot(path.join(dir, file));
  const errors = () => e.eval(() => window.__twErrors || []);
  const drawn = () => e.eval(() => window.__twDrawnFrames);
  const frames = () => e.eval(() => [window.__twDrawnFrames, window.__twFrames]);
  // Distinct colours of the canvas on a grid: a blank canvas has one.
  const colours = () => e.eval(() => {
    const c = Module.canvas, t = document.createElement('canvas');
    t.width = c.width; t.height = c.height;
    const g = t.getContext('2d'); g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, t.width, t.height).data, seen = new Set();
    for (let y = 0; y < t.height; y += 7) for (let x = 0; x < t.width; x += 7) {
      const i = (y * t.width + x) * 4; seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    }
    return seen.size;
  });
  const pixel = (x, y) => e.eval(([x, y]) => {
    const c = Module.canvas, t = document.createElement('canvas');
    t.width = c.width; t.height = c.height;
    const g = t.getContext('2d'); g.drawImage(c, 0, 0);
    const k = c.width / c.clientWidth;
    return Array.from(g.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data.slice(0, 3));
  }, [x, y]);
  const isPaper = ([r, g, b]) => r > 235 && g > 225 && b > 195 && r - b > 8;
  const press = (view, p) => (e.can.touch ? e.tap : e.click)(...at(view, ...p));
  const touchWord = e.can.touch ? 'tap' : 'click';
  if (!e.can.touch) note(`${N}: no touch emulation through its driver; every tap is a mouse click at the same place`);

  // --- the first visit: start screen, bytes, idle frames, first press, settings, language -------------
  await e.open({ ...TABLET, touch: true });
  let mark = server.requests.length;
  const t0 = Date.now();
  await e.goto(server.url + '?dev');
  check(await gameStarted(), `${N}: the game starts and logs its viewport`);
  const firstFrameMs = Date.now() - t0;
  // What the page loads for its first frame; the CJK fonts, the paint pictures, the worker, the music and
  // the install icons (which Chromium fetches for its own install check, whenever it likes) are not part of it.
  const before = server.since(mark).filter((r) => !/^fonts\/|^levels\.|^sw\.js|^music\/|^icon-/.test(r.path));
  const sent = before.reduce((n, r) => n + r.bytes, 0);
  note(`${N}: first log line after ${firstFrameMs} ms; ${(sent / 1e6).toFixed(2)} MB sent before it (${[...new Set(before.map((r) => r.encoding))].join('/')})`);
  if (before.some((r) => r.encoding === 'br')) {
    check(sent > 0 && sent <= FIRST_FRAME_BUDGET, `${N}: at most 2.0 MB is sent before the first frame`);
  } else {
    // WebKitGTK (like Safari) takes brotli over https only: over the test's plain http it gets the gzip
    // copies. Checked instead: the brotli copies of the same files, as such a browser receives them.
    const brotli = before.reduce((n, r) => {
      const f = path.join(site, r.path);
      return n + (r.bytes && fs.existsSync(f + '.br') ? fs.statSync(f + '.br').size : r.bytes);
    }, 0);
    note(`${N}: takes no brotli over plain http; ${(brotli / 1e6).toFixed(2)} MB as brotli`);
    check(sent > 0 && brotli <= FIRST_FRAME_BUDGET, `${N}: at most 2.0 MB of brotli copies before the first frame`);
  }
  await sleep(2500);  // the start screen's entrance settles
  await shot('1_start.png');
  check(await waitFor(async () => await colours() > 40, 5000, 'the start screen'), `${N}: the start screen draws (many colours on the canvas)`);
  let log = await readFs(LOG);
  check(log.split('web viewport').length - 1 === 1, `${N}: "web viewport" is logged exactly once`);
  check(!log.includes('web audio unlock'), `${N}: no sound is unlocked before the first press`);
  check(!server.since(mark).some((r) => r.path.startsWith('music/')), `${N}: no music is fetched before the first press`);

  // A screen at rest is not drawn again; a panel opening is drawn frame by frame.
  let d0 = await drawn();
  await sleep(2000);
  const idle = (await drawn()) - d0;
  note(`${N}: ${(idle / 2).toFixed(1)} drawn frames/s on the start screen at rest`);
  check(idle <= 2, `${N}: the start screen at rest draws (nearly) no frames`);

  mark = server.requests.length;
  const pressAt = Date.now();
  await press(TABLET, SETTINGS);
  const [drawn0, frame0] = await frames();
  await sleep(200);
  const [drawn1, frame1] = await frames();
  note(`${N}: ${drawn1 - drawn0} of ${frame1 - frame0} animation frames drawn while the settings panel opens`);
  check(drawn1 - drawn0 >= Math.max(2, 0.5 * (frame1 - frame0)), `${N}: the opening panel is drawn while it moves`);
  await sleep(1000);
  await shot('2_settings.png');
  log = await readFs(LOG);
  check(log.includes('web audio unlock'), `${N}: the first ${touchWord} unlocks the sound`);
  const ctx = await e.eval(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  if (N === 'firefox' && ctx !== 'running') {
    note(`${N}: its audio context stays "${ctx}" with no sound device (test machines have none); checked instead that the press asked it to resume inside the handler`);
    check(/web audio unlock[\s\S]*?ctx: `suspended`/.test(log), `${N}: the first ${touchWord} asks the audio context to resume`);
  } else {
    check(ctx === 'running', `${N}: sound runs after the first ${touchWord} (audio context "${ctx}")`);
  }
  check(isPaper(await pixel(...at(TABLET, 0, 60))), `${N}: Settings opens its paper panel in the middle`);
  const music = () => server.since(mark).filter((r) => r.path.startsWith('music/'));
  check(music().length === 1 && music()[0].at >= pressAt, `${N}: the first press fetches one music track, not all`);

  await press(TABLET, LANGUAGES);
  await sleep(1200);
  const english = await colours();
  await press(TABLET, RUSSIAN);
  await sleep(1200);
  await shot('3_russian.png');
  check(await waitFor(async () => /LngI/.test(await readFs(CFG)), 3000, 'the stored language'), `${N}: choosing a language stores it`);
  check((await colours()) !== english, `${N}: choosing Russian relabels what the canvas shows`);
  await e.key('Escape');
  await e.key('Escape');
  check(await waitFor(async () => /music cue/.test(await readFs(LOG)), MUSIC_DELAY_MS + 10000, 'the music cue'),
        `${N}: the track that arrives after the first press plays`);
  check(await waitFor(async () => music().length === 2, 5000, 'the next track'), `${N}: once a track plays, the next one (only) is fetched`);
  const cfgBefore = await readFs(CFG);

  // A reload keeps what the child chose (the store lives in IndexedDB).
  await e.reload();
  check(await gameStarted(), `${N}: the reloaded game starts`);
  await sleep(1500);
  const cfgAfter = await readFs(CFG);
  check(cfgAfter.length > 0 && cfgAfter === cfgBefore, `${N}: a reload reads back the stored preferences`);
  check(/lang[^\n]*ru/.test(await readFs(LOG)), `${N}: the reloaded game starts in Russian`);

  // --- installable -------------------------------------------------------------------------------------
  const manifest = await e.eval(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = await Promise.all((m.icons || []).map((i) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve({ sizes: i.sizes, purpose: i.purpose || 'any', w: img.naturalWidth, h: img.naturalHeight });
      img.onerror = () => resolve({ sizes: i.sizes, purpose: i.purpose, w: 0, h: 0 });
      img.src = new URL(i.src, link.href).href;
    })));
    return { name: m.name, short: m.short_name, start: m.start_url, display: m.display, orientation: m.orientation,
             theme: m.theme_color, background: m.background_color, icons };
  });
  const icon = (size, purpose) => manifest.icons.some((i) => i.sizes === `${size}x${size}` && i.w === size && i.h === size && i.purpose.includes(purpose));
  check(manifest.name && manifest.short && manifest.start && /^(fullscreen|standalone)$/.test(manifest.display) &&
        manifest.orientation === 'landscape' && manifest.theme && manifest.background,
        `${N}: the app manifest names the game, its start, a full-screen landscape display and its colours`);
  check(icon(192, 'any') && icon(512, 'any') && icon(512, 'maskable'), `${N}: the manifest's icons load at 192 and 512 px, one of them maskable`);
  if (e.can.installCheck) {
    const errs = await e.installErrors();
    check(errs.length === 0, `${N}: the browser's installability check reports no error${errs.length ? ': ' + errs.join(', ') : ''}`);
  } else {
    note(`${N}: no install prompt to ask through its driver; checked the manifest and its icons instead`);
  }

  // --- offline ----------------------------------------------------------------------------------------
  const build = await e.eval(() => window.TW_BUILD);
  const kept = await waitFor(() => e.eval(async (b) => {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return false;
    const c = await caches.open('tintwise-' + b);
    return !!(await c.match('__complete__')) && (await c.keys()).some((k) => /\/music\//.test(k.url));
  }, build), 20000, 'the offline copy');
  check(kept, `${N}: the service worker keeps the whole build, with the music played so far`);
  const keptTracks = () => e.eval(async (b) => (await (await caches.open('tintwise-' + b)).keys())
    .filter((k) => /\/music\//.test(k.url)).length, build);
  check(await keptTracks() <= 2, `${N}: a browser tab keeps only the tracks it fetched (${await keptTracks()})`);
  await server.stop();
  await e.reload();
  const offlineStart = Date.now();
  check(await gameStarted(), `${N}: with the server gone, a reload starts the game`);
  note(`${N}: offline first log line after ${Date.now() - offlineStart} ms`);
  await sleep(1500);
  await shot('4_offline_start.png');
  check(await colours() > 40, `${N}: the offline start screen draws`);
  await press(TABLET, PAINT);
  await sleep(1500);
  await press(TABLET, NUMBERS);
  await sleep(1500);
  await press(TABLET, LEVEL2);
  await sleep(2500);
  await shot('5_offline_level.png');
  log = await sessionLog();
  check(/enter[\s\S]*level1/.test(log), `${N}: offline, a paint level opens`);
  check(!/texture missing[^\n]*levels|picture/.test(log) && await colours() > 20, `${N}: offline, the level shows its pictures`);
  check(await waitFor(async () => (await sessionLog()).includes('music cue'), 8000, 'offline music'),
        `${N}: offline, music plays after the first ${touchWord}`);

  // --- a new build --------------------------------------------------------------------------------------
  const next = path.join(out, 'next-build');
  fs.rmSync(next, { recursive: true, force: true });
  fs.cpSync(site, next, { recursive: true });
  const nextBuild = 'next' + build.slice(4);
  for (const f of ['index.html', 'sw.js']) {
    const p = path.join(next, f);
    fs.writeFileSync(p, fs.readFileSync(p, 'utf8').split(build).join(nextBuild));
    for (const ext of ['.br', '.gz']) fs.rmSync(p + ext, { force: true });
  }
  server.site = path.resolve(next);
  await server.start();
  mark = server.requests.length;
  await e.reload();
  check(await gameStarted(), `${N}: the game starts again with the server back`);
  check((await e.eval(() => window.TW_BUILD)) === nextBuild, `${N}: a new build served is the one that runs after the next reload`);
  const tagged = server.since(mark).filter((r) => /[?&]b=/.test(r.query));
  check(tagged.length > 0 && tagged.every((r) => r.query.includes(nextBuild)), `${N}: the new build's page asks for its own build's files only`);
  server.site = path.resolve(site);

  // --- one game per stored folder: a second tab is told the game is open; a reload is not -----------
  const openMessage = (tab) => tab.eval(() => {
    const box = document.querySelector('[role=alert]');
    return box ? box.textContent : '';
  });
  if (e.can.tabs) {
    const cfgBeforeTab = await readFs(CFG);
    const tab = await e.openTab();
    await tab.goto(server.url + '?dev');
    const told = await waitFor(async () => (await openMessage(tab)).includes('Tintwise is already open'), 15000, 'the second tab\'s message');
    check(told, `${N}: a second tab of the game says it is already open`);
    const said = await openMessage(tab);
    check(said.includes('another tab') && !said.includes('/libsdl') && !said.includes('window closes'),
          `${N}: the second tab's message speaks of tabs and shows no path inside the browser's storage`);
    await tab.screenshot(path.join(dir, '5b_second_tab.png'));
    check(await tab.eval(() => Module.twSecondCopy === true), `${N}: the second tab runs as the second copy, which saves nothing`);
    // The first tab is reloaded while the second still waits for the lock: it plays, with no message.
    await e.reload();
    check(await gameStarted(), `${N}: with a second tab open, a reload of the first starts the game`);
    const firstKeeps = await waitFor(() => e.eval(() => typeof Module !== 'undefined' && Module.twSecondCopy === false), 10000, 'the lock');
    check(firstKeeps && (await openMessage(e)) === '', `${N}: the reloaded first tab takes the lock and is not told the game is open elsewhere`);
    check(cfgBeforeTab === await readFs(CFG), `${N}: the second tab changed no stored preference`);
    await tab.close();
  } else {
    note(`${N}: no second tab through its driver; checked instead that the reloaded tab is not taken for a second copy`);
    check((await openMessage(e)) === '', `${N}: the reloaded tab is not told the game is open elsewhere`);
  }

  const errs = await errors();
  check(errs.length === 0, `${N}: the page logs no errors` + (errs.length ? ': ' + errs.join(' | ') : ''));

  // --- upright -------------------------------------------------------------------------------------------
  for (const [label, view, scale] of [['phone', { width: 412, height: 915 }, 3], ['tablet', { width: 800, height: 1280 }, 2]]) {
    await e.open({ ...view, scale, touch: true });
    await e.goto(server.url + '?dev');
    check(await gameStarted(), `${N}: upright ${label}: the game starts`);
    await sleep(1500);
    await shot(`6_upright_${label}.png`);
    const hint = await e.eval(() => {
      const el = document.getElementById('turn'), svg = el.querySelector('svg').getBoundingClientRect();
      return { shown: getComputedStyle(el).display !== 'none', w: svg.width, h: svg.height,
               cover: el.getBoundingClientRect().width >= innerWidth - 1 };
    });
    check(hint.shown && hint.cover && hint.w >= 0.6 * view.width, `${N}: upright ${label}: the turn-me picture covers the game, ${Math.round(hint.w)} px wide`);
    await press(view, [0, 0]);
    await sleep(600);
    check(!(await sessionLog()).includes('web audio unlock'), `${N}: upright ${label}: a ${touchWord} does not reach the game`);
    if (e.can.viewportScale) {
      const ratio = await e.eval(() => [Module.canvas.width / Module.canvas.clientWidth, devicePixelRatio]);
      check(Math.abs(ratio[0] - Math.min(scale, 2)) < 0.01, `${N}: upright ${label}: the canvas draws at ${ratio[0]} pixels per page pixel (the device has ${scale})`);
    }
    await e.setViewport(view.height, view.width);
    await sleep(1000);
    const land = { width: view.height, height: view.width };
    await shot(`7_turned_${label}.png`);
    check(await e.eval(() => getComputedStyle(document.getElementById('turn')).display === 'none'), `${N}: turned ${label}: the picture goes`);
    await press(land, SETTINGS);
    await sleep(1200);
    check((await sessionLog()).includes('web audio unlock') && isPaper(await pixel(...at(land, 0, 60))), `${N}: turned ${label}: the game plays (a ${touchWord} opens Settings)`);
    const size = await e.eval(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
    check(size[0] === land.width && size[1] === land.height, `${N}: turned ${label}: the canvas follows the page size`);
  }
  // The installed app, on a phone held sideways, keeps all the music for offline play once the first
  // touch has unlocked sound; then it starts offline at that size too.
  const PHONE = { width: 915, height: 412 };
  await e.open({ ...PHONE, scale: 3, touch: true });
  server.musicDelayMs = 0;
  await e.goto(server.url + '?app&dev');
  check(await gameStarted(), `${N}: the installed app starts`);
  const appBuild = await e.eval(() => window.TW_BUILD);
  await waitFor(() => e.eval(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller)), 20000, 'the service worker');
  await press(PHONE, SETTINGS);
  const allTracks = fs.readdirSync(path.join(site, 'music')).filter((f) => f.endsWith('.mp3')).length;
  check(await waitFor(() => e.eval(async (b) => (await (await caches.open('tintwise-' + b)).keys())
    .filter((k) => /\/music\//.test(k.url)).length, appBuild).then((n) => n === allTracks), 20000, 'every track kept'),
        `${N}: after the first ${touchWord}, the installed app keeps all ${allTracks} music tracks`);
  server.musicDelayMs = MUSIC_DELAY_MS;
  await shot('8_installed_app_phone.png');
  await server.stop();
  await e.reload();
  check(await gameStarted(), `${N}: the installed app starts offline on the phone`);
  await sleep(1500);
  await shot('9_offline_phone.png');
  check(await colours() > 40, `${N}: the installed app's offline start screen draws`);
  await server.start();
  if (!e.can.viewportScale) note(`${N}: its driver cannot emulate a device pixel ratio; the ratio cap is checked on the other engines`);
  const last = await errors();
  check(last.length === 0, `${N}: upright and turned, the page logs no errors` + (last.length ? ': ' + last.join(' | ') : ''));

  // --- a start in Japanese --------------------------------------------------------------------------
  // Its fonts are not among the first frame's files. On a slow connection (the fonts held back) the
  // start screen waits for them, so its first texts are never empty boxes, and then draws in Japanese.
  await e.open({ ...TABLET, touch: true });
  await e.goto(server.url + '?dev');
  check(await gameStarted(), `${N}: Japanese: the game starts in English first`);
  await sleep(2000);
  await press(TABLET, SETTINGS);
  await sleep(1000);
  await press(TABLET, LANGUAGES);
  await sleep(1200);
  await press(TABLET, JAPANESE);
  check(await waitFor(async () => /LngI\D*8\b/.test(await readFs(CFG)), 3000, 'the stored language'), `${N}: Japanese: choosing it stores it`);
  // A first visit's network, not the offline copy the service worker has made meanwhile.
  await e.eval(async () => {
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
    for (const k of await caches.keys()) await caches.delete(k);
  });
  server.fontDelayMs = 4000;
  mark = server.requests.length;
  await e.reload();
  check(await gameStarted(), `${N}: Japanese: the game starts again`);
  const fontsSent = () => server.since(mark).filter((r) => r.path.startsWith('fonts/') && r.sent).length;
  await sleep(1500);  // time for a start screen that did not wait to be drawn
  const heldColours = await colours();
  const heldLog = await sessionLog();
  check(fontsSent() === 0 && !heldLog.includes('enter StartScene') && heldColours <= 3,
        `${N}: Japanese: while its fonts are on their way no start screen is drawn (${heldColours} colours on the canvas)`);
  check(await waitFor(async () => fontsSent() === 1, 10000, 'the fonts'), `${N}: Japanese: the CJK fonts come after the first frame, as one file`);
  check(await waitFor(async () => await colours() > 40, 8000, 'the Japanese start screen'), `${N}: Japanese: once the fonts are in, the start screen draws`);
  server.fontDelayMs = 0;
  await sleep(2000);
  await shot('10_japanese_start.png');
  log = await sessionLog();
  check(/boot\n- lang: `ja`/.test(log) && /start held[^\n]*\n(- [^\n]*\n)*?- ready: `yes`/.test(log),
        `${N}: Japanese: the start was held until its fonts had come`);
  const boxes = (await e.eval(() => window.__twWarnings || [])).filter((w) => /empty boxes/.test(w));
  check(boxes.length === 0, `${N}: Japanese: every character drawn has its glyph` + (boxes.length ? ': ' + boxes.join(' | ') : ''));
  const late = await errors();
  check(late.length === 0, `${N}: Japanese: the page logs no errors` + (late.length ? ': ' + late.join(' | ') : ''));

  // --- without WebGL ------------------------------------------------------------------------------------
  // The page draws through WebGL only; a browser that refuses it gets a message, not an empty page.
  if (e.can.withoutWebgl) {
    await e.open({ ...TABLET, webgl: false });
    await e.goto(server.url);
    const told = await waitFor(async () => /WebGL/.test(await e.eval(() => {
      const m = document.querySelector('[role=alert]');
      return m ? m.innerText : '';
    })), 15000, 'the message');
    await shot('11_without_webgl.png');
    check(told, `${N}: without WebGL the page says it cannot start and why`);
  } else {
    note(`${N}: its driver cannot turn WebGL off; the page's message without it is checked on Chromium`);
  }
}
