// site_server.mjs: the page server the browser tests share: a static server on 127.0.0.1 over a build
// folder that hands out the build's .br or .gz copy where the browser takes it (as a real server set
// up by the README would), answers revalidations with 304, can hold the music or the later fonts back
// like a slow connection, can stop and start again on the same port (the network gone and back), and can switch
// to another build folder. It counts the bytes it sends and logs every request it answers.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.mp3': 'audio/mpeg', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.ttf': 'font/ttf' };

// What every page gets before its own scripts: console errors, warnings and uncaught errors kept for the
// test (WebDriver cannot read a page's console), WebGL drawing buffers kept so the canvas can be read back,
// and a count of the animation frames in which anything was drawn.
const PAGE_HOOKS = `<script>
(function () {
  window.__twErrors = [];
  var keep = function (text) { window.__twErrors.push(String(text)); };
  var err = console.error;
  console.error = function () { keep([].slice.call(arguments).join(' ')); return err.apply(console, arguments); };
  window.__twWarnings = [];
  var warn = console.warn;
  console.warn = function () { window.__twWarnings.push([].slice.call(arguments).join(' ')); return warn.apply(console, arguments); };
  window.addEventListener('error', function (e) { keep(e.message || e); });
  window.addEventListener('unhandledrejection', function (e) { keep('unhandled rejection: ' + (e.reason && e.reason.message || e.reason)); });
  var get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attrs) {
    if (/webgl/.test(type)) attrs = Object.assign({}, attrs || {}, { preserveDrawingBuffer: true });
    return get.call(this, type, attrs);
  };
  window.__twDrawnFrames = 0;
  var stamp = -1, frame = 0;
  var tick = function () { frame++; window.__twFrames = frame; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  var count = function () { if (stamp !== frame) { stamp = frame; window.__twDrawnFrames++; } };
  [window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function (C) {
    if (!C) return;
    ['drawElements', 'drawArrays', 'clear'].forEach(function (name) {
      var f = C.prototype[name];
      C.prototype[name] = function () { count(); return f.apply(this, arguments); };
    });
  });
})();
</script>`;

export class SiteServer {
  constructor(site, { musicDelayMs = 0, fontDelayMs = 0 } = {}) {
    this.site = path.resolve(site);
    this.musicDelayMs = musicDelayMs;
    this.fontDelayMs = fontDelayMs;
    this.requests = [];  // { path, query, encoding, bytes, at, sent (when answered) }
    this.sockets = new Set();
    this.port = 0;
    this.server = null;
  }

  get url() { return `http://127.0.0.1:${this.port}/`; }

  // Starts listening (again on the same port after a stop).
  async start() {
    this.server = http.createServer((req, res) => this.answer(req, res));
    this.server.on('connection', (s) => { this.sockets.add(s); s.on('close', () => this.sockets.delete(s)); });
    await new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.port, '127.0.0.1', resolve);
    });
    this.port = this.server.address().port;
  }

  // Stops listening and drops every open connection: to a browser the site is gone.
  async stop() {
    if (!this.server) return;
    const closed = new Promise((r) => this.server.close(r));
    for (const s of this.sockets) s.destroy();
    await closed;
    this.server = null;
  }

  // Requests answered since `from` (an index into the log), as paths with their build query.
  since(from) { return this.requests.slice(from); }
  // Bytes sent for the requests since `from`.
  bytesSince(from) { return this.requests.slice(from).reduce((n, r) => n + r.bytes, 0); }

  answer(req, res) {
    const url = new URL(req.url, 'http://x');
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(this.site, rel);
    const entry = { path: rel, query: url.search, encoding: 'identity', bytes: 0, at: Date.now() };
    this.requests.push(entry);
    if (!file.startsWith(this.site + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    let body;
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    if (rel === 'index.html') {
      body = Buffer.from(fs.readFileSync(file, 'utf8').replace('<head>', '<head>' + PAGE_HOOKS));
    } else {
      const accepts = String(req.headers['accept-encoding'] || '');
      for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (new RegExp(`\\b${enc}\\b`).test(accepts) && fs.existsSync(file + ext)) {
          body = fs.readFileSync(file + ext);
          headers['Content-Encoding'] = enc;
          headers['Vary'] = 'Accept-Encoding';
          entry.encoding = enc;
          break;
        }
      }
      if (!body) body = fs.readFileSync(file);
    }
    const etag = '"' + crypto.createHash('sha1').update(body).digest('hex').slice(0, 16) + '"';
    headers.ETag = etag;
    const send = () => {
      entry.sent = Date.now();
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, { ETag: etag });
        res.end();
        return;
      }
      headers['Content-Length'] = body.length;
      entry.bytes = body.length;
      res.writeHead(200, headers);
      res.end(body);
    };
    const delay = rel.startsWith('music/') ? this.musicDelayMs : rel.startsWith('fonts/') ? this.fontDelayMs : 0;
    if (delay > 0) setTimeout(send, delay);
    else send();
  }
}
