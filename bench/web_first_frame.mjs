// web_first_frame.mjs: time from navigation to the first drawn frame of the browser build, in Debian's
// Chromium (headless) from a local static server. Prints one line per run and the median.
// Usage: node bench/web_first_frame.mjs SITE_DIR [RUNS]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require(path.resolve('.tools/npm/node_modules/playwright-core'));
const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 5);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.resolve(site, rel);
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader', '--no-sandbox'] });
const times = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  // The first frame is the first animation frame after the game's first present: the page notes the
  // time when the canvas first shows more than one colour.
  await page.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attrs) {
      if (type.includes('webgl')) attrs = Object.assign({}, attrs || {}, { preserveDrawingBuffer: true });
      return get.call(this, type, attrs);
    };
    const poll = () => {
      const c = document.getElementById('canvas');
      if (c && c.width > 0) {
        const t = document.createElement('canvas'); t.width = 8; t.height = 8;
        const g = t.getContext('2d'); g.drawImage(c, 0, 0, 8, 8);
        const d = g.getImageData(0, 0, 8, 8).data;
        for (let k = 4; k < d.length; k += 4)
          if (d[k] !== d[0] || d[k + 1] !== d[1] || d[k + 2] !== d[2]) { window.__firstFrame = performance.now(); return; }
      }
      requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.__firstFrame);
  times.push(ms);
  console.log(`run ${i + 1}: first frame after ${ms.toFixed(0)} ms`);
  await context.close();
}
times.sort((a, b) => a - b);
console.log(`first frame, median of ${runs}: ${times[Math.floor(runs / 2)].toFixed(0)} ms`);
await browser.close();
server.close();
