// web_first_frame.mjs: time from navigation to the first drawn frame of the browser build, in Debian's
// Chromium (headless) from the browser tests' page server (precompressed files, as a real server sends
// them): cold (a new profile), warm (the same profile again, its HTTP cache and service worker filled)
// and offline (the server stopped, the service worker's copy). Prints each run and the medians, and
// the drawn frames per second on the start screen at rest.
// Usage: node bench/web_first_frame.mjs SITE_DIR [RUNS]
import path from 'node:path';
import { chromium } from '../tests/web/engines.mjs';
import { SiteServer } from '../tests/web/site_server.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 5);
const server = new SiteServer(site);
await server.start();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Navigation to the first animation frame whose canvas shows more than one colour, in ms.
async function firstFrame(engine, limitMs = 30000) {
  await engine.eval(() => { window.__twFirst = undefined; });
  const t0 = Date.now();
  try { await engine.goto(server.url); } catch (e) { return NaN; }  // offline without a kept copy
  for (;;) {
    const ms = await engine.eval(() => {
      if (window.__twFirst !== undefined) return window.__twFirst;
      const c = document.getElementById('canvas');
      if (!c || !c.width) return null;
      const t = document.createElement('canvas'); t.width = 8; t.height = 8;
      const g = t.getContext('2d'); g.drawImage(c, 0, 0, 8, 8);
      const d = g.getImageData(0, 0, 8, 8).data;
      for (let k = 4; k < d.length; k += 4)
        if (d[k] !== d[0] || d[k + 1] !== d[1] || d[k + 2] !== d[2]) return (window.__twFirst = performance.now());
      return null;
    }).catch(() => null);
    if (ms !== null) return ms;
    if (Date.now() - t0 > limitMs) return NaN;
    await sleep(20);
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (Number.isNaN(x) ? 'none' : `${x.toFixed(0)} ms`);
const times = { cold: [], warm: [], offline: [] };
let idle = null;
const engine = await chromium();
for (let i = 0; i < runs; i++) {
  await engine.open({ width: 1280, height: 800 });
  times.cold.push(await firstFrame(engine));
  await sleep(6000);  // the service worker keeps the build meanwhile
  if (idle === null) {
    const d0 = await engine.eval(() => window.__twDrawnFrames);
    await sleep(2000);
    idle = ((await engine.eval(() => window.__twDrawnFrames)) - d0) / 2;
  }
  times.warm.push(await firstFrame(engine));
  await sleep(1000);
  await server.stop();
  times.offline.push(await firstFrame(engine, 10000));  // NaN: no offline start
  await server.start();
  console.log(`run ${i + 1}: first frame cold ${ms(times.cold[i])}, warm ${ms(times.warm[i])}, offline ${ms(times.offline[i])}`);
}
await engine.close();
await server.stop();
console.log(`first frame, median of ${runs}: cold ${ms(median(times.cold))}, warm ${ms(median(times.warm))}, offline ${ms(median(times.offline))}`);
console.log(`start screen at rest: ${idle.toFixed(1)} drawn frames/s`);
