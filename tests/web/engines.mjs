// engines.mjs: one small driver interface over the three browser engines the tests run on, each from
// Debian with its npm or built-in driver: Chromium (playwright-core over CDP), Firefox ESR
// (puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser (WebKitWebDriver, classic W3C
// WebDriver over HTTP, spoken here directly). Each engine says what it can do (`can`), so a case an
// engine cannot run is reported with its nearest equivalent, never skipped in silence.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const npm = (name) => require(path.resolve('.tools/npm/node_modules', name));

// A function and its argument as a script for engines that take script text.
const asScript = (fn, arg) => `return (${fn.toString()})(${JSON.stringify(arg === undefined ? null : arg)});`;

// The calls Playwright's and Puppeteer's pages answer alike; `current` gives the page now open.
const pageCalls = (current) => ({
  goto: (url) => current().goto(url),
  reload: () => current().reload(),
  eval: (fn, arg) => current().evaluate(fn, arg),
  click: (x, y) => current().mouse.click(x, y),
  tap: (x, y) => current().touchscreen.tap(x, y),
  key: (k) => current().keyboard.press(k),
  screenshot: (file) => current().screenshot({ path: file }),
});

// --- Chromium -------------------------------------------------------------------------------------

export async function chromium() {
  const { chromium: pw } = npm('playwright-core');
  // The sandbox needs a user namespace that root does not get; as any other user it stays on.
  const args = ['--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Each page gets a profile of its own on disk: an incognito context is never installable.
  const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-chromium-'));
  let context = null, page = null, opened = 0;
  const engine = {
    name: 'chromium',
    can: { touch: true, installCheck: true, viewportScale: true, tabs: true, withoutWebgl: true },
    // webgl: false starts the browser with WebGL turned off, as a blocklisted graphics driver does.
    async open({ width, height, scale = 1, touch = false, webgl = true }) {
      if (context) await context.close();
      context = await pw.launchPersistentContext(path.join(profiles, String(opened++)), {
        executablePath: '/usr/bin/chromium', headless: true, args: webgl ? args : [...args, '--disable-3d-apis'],
        viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
      page = context.pages()[0] || await context.newPage();
    },
    ...pageCalls(() => page),
    // Another tab of the same profile: the same origin's storage and locks, as a second tab a child opens.
    async openTab() {
      const tab = await context.newPage();
      return { ...pageCalls(() => tab), close: () => tab.close() };
    },
    setViewport: (width, height) => page.setViewportSize({ width, height }),
    // Chromium's own verdict on installing the page as an app: the list of reasons it cannot.
    async installErrors() {
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      await cdp.detach();
      return installabilityErrors.map((e) => e.errorId + (e.errorArguments || []).map((a) => ` ${a.name}=${a.value}`).join(''));
    },
    async close() {
      if (context) await context.close();
      fs.rmSync(profiles, { recursive: true, force: true });
    },
  };
  return engine;
}

// --- Firefox --------------------------------------------------------------------------------------

export async function firefox() {
  const puppeteer = npm('puppeteer-core');
  const browser = await puppeteer.launch({
    // Headless Firefox has no WebGL here and would draw in software: it runs in the test's X display.
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr', headless: !process.env.DISPLAY,
    extraPrefsFirefox: {
      'media.autoplay.default': 5,              // sound only after a gesture, as on a phone
      'webgl.force-enabled': true,
      'dom.serviceWorkers.testing.enabled': true, // workers on plain http://127.0.0.1, like localhost
    },
  });
  let context = null, page = null, touch = false;
  const engine = {
    name: 'firefox',
    can: { touch: true, installCheck: false, viewportScale: true, tabs: true },
    async open({ width, height, scale = 1, touch: t = false }) {
      if (context) await context.close();
      context = await browser.createBrowserContext();
      page = await context.newPage();
      touch = t;
      await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch });
    },
    ...pageCalls(() => page),
    // Another tab of the same context: the same origin's storage and locks.
    async openTab() {
      const tab = await context.newPage();
      return { ...pageCalls(() => tab), close: () => tab.close() };
    },
    setViewport: (width, height) => page.setViewport({ width, height, hasTouch: touch }),
    installErrors: async () => null,
    async close() { await browser.close(); },
  };
  return engine;
}

// --- WebKit ---------------------------------------------------------------------------------------

const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser']
  .find((p) => fs.existsSync(p));

const freePort = () => new Promise((resolve) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});

export async function webkit() {
  if (!MINIBROWSER) throw new Error('MiniBrowser not found (Debian package libwebkit2gtk-4.1-0)');
  if (!process.env.DISPLAY) throw new Error('WebKit needs a display: run under xvfb-run');
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr.on('data', (d) => { driverLog += d; });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    for (let attempt = 0; ; attempt++) {
      try {
        const r = await fetch(base + route, { method, headers: { 'Content-Type': 'application/json' },
                                              body: body === undefined ? undefined : JSON.stringify(body) });
        const j = await r.json();
        if (j.value && j.value.error) throw new Error(`${route}: ${j.value.error}: ${j.value.message}`);
        return j.value;
      } catch (e) {
        if (attempt < 50 && /ECONNREFUSED|fetch failed/.test(String(e.cause || e))) {
          await new Promise((r) => setTimeout(r, 100));
          continue;
        }
        throw e;
      }
    }
  };
  let session = null;
  const s = (route) => `/session/${session}${route}`;
  const pointer = (type, actions) => call('POST', s('/actions'), {
    actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: type }, actions }] });
  const at = (x, y, duration = 0) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration, origin: 'viewport' });
  // The page's size in CSS pixels is what the game sees; the window around it adds the frame.
  const fitWindow = async (width, height) => {
    for (let i = 0; i < 3; i++) {
      const inner = await call('POST', s('/execute/sync'), { script: 'return [innerWidth, innerHeight];', args: [] });
      const rect = await call('GET', s('/window/rect'));
      if (inner[0] === width && inner[1] === height) return;
      await call('POST', s('/window/rect'), { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
    }
  };
  const engine = {
    name: 'webkit',
    // Its driver's touch actions arrive as mouse events (WebKitGTK has no touch events without a
    // touch screen), so taps are clicks.
    can: { touch: false, installCheck: false, viewportScale: false },
    async open({ width, height }) {
      if (session) await call('DELETE', s(''));
      const caps = await call('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } })
        .catch((e) => { throw new Error(`${e.message}; WebKitWebDriver said: ${driverLog.slice(-400)}`); });
      session = caps.sessionId;
      await call('POST', s('/url'), { url: 'about:blank' });
      await fitWindow(width, height);
      // A window not yet shown runs no animation frames, and the game's loop is one: wait for one.
      for (let i = 0; i < 50; i++) {
        const ticks = await call('POST', s('/execute/sync'), { script:
          'return new Promise((r) => { requestAnimationFrame(() => r(document.visibilityState)); setTimeout(() => r("none"), 200); });', args: [] });
        if (ticks === 'visible') break;
        await new Promise((r) => setTimeout(r, 100));
      }
    },
    goto: (url) => call('POST', s('/url'), { url }),
    reload: () => call('POST', s('/refresh'), {}),
    eval: (fn, arg) => call('POST', s('/execute/sync'), { script: asScript(fn, arg), args: [] }),
    click: (x, y) => pointer('mouse', [at(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    tap: (x, y) => pointer('mouse', [at(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    key: (k) => call('POST', s('/actions'), { actions: [{ type: 'key', id: 'keys', actions: [
      { type: 'keyDown', value: k === 'Escape' ? '\uE00C' : k }, { type: 'keyUp', value: k === 'Escape' ? '\uE00C' : k }] }] }),
    async screenshot(file) { fs.writeFileSync(file, Buffer.from(await call('GET', s('/screenshot')), 'base64')); },
    setViewport: (width, height) => fitWindow(width, height),
    installErrors: async () => null,
    async close() {
      try { if (session) await call('DELETE', s('')); } catch (e) {}
      driver.kill();
    },
  };
  return engine;
}
