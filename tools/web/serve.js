// A small static server for the tests and measurements: 127.0.0.1, a free
// port, the browser build's folder, its precompressed .gz beside a file (or
// gzip on the fly) when the browser asks for it, as static hosts do, and a
// log of the bytes each path sent and when. `offline(true)` cuts the
// network: every request then fails as a dropped connection; `serve(dir)`
// switches to another folder (a new build deployed).
//
// start(root, {latencyMs, bytesPerSec}) slows the link like a phone on slow
// 4G: every response waits latencyMs, and all responses share bytesPerSec.
// It is done here, not in the browser, so the service worker's fetches are
// slowed too (DevTools network emulation does not reach them).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.ttf': 'font/ttf', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json', '.webp': 'image/webp', '.txt': 'text/plain', '.json': 'application/json' };
const CHUNK = 4096;

function start(root, { latencyMs = 0, bytesPerSec = 0 } = {}) {
  const sent = [];    // one entry a response: {path, bytes, status}
  const chunks = [];  // {path, bytes, t}: when each piece left (Date.now())
  let linkFreeAt = 0;
  let cut = false;
  let dir = root;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

  // The link is shared: each piece waits for the ones booked before it.
  async function write(res, p, body) {
    if (!bytesPerSec) {
      chunks.push({ path: p, bytes: body.length, t: Date.now() });
      res.end(body);
      return;
    }
    for (let at = 0; at < body.length; at += CHUNK) {
      const piece = body.subarray(at, Math.min(body.length, at + CHUNK));
      const now = Date.now();
      linkFreeAt = Math.max(linkFreeAt, now) + piece.length * 1000 / bytesPerSec;
      await sleep(linkFreeAt - now);
      if (res.destroyed) return;
      res.write(piece);
      chunks.push({ path: p, bytes: piece.length, t: Date.now() });
    }
    res.end();
  }

  const server = http.createServer(async (req, res) => {
    if (cut) {
      req.socket.destroy();
      return;
    }
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(dir, path.normalize(p).replace(/^(\.\.[/\\])+/, ''));
    if (latencyMs) await sleep(latencyMs);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      sent.push({ path: p, bytes: 0, status: 404 });
      res.writeHead(404);
      res.end();
      return;
    }
    const st = fs.statSync(file);
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    if (req.headers['if-none-match'] === etag) {
      sent.push({ path: p, bytes: 0, status: 304 });
      res.writeHead(304, { ETag: etag });
      res.end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      ETag: etag, Vary: 'Accept-Encoding' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !/\.(png|woff2)$/.test(file)) {
      body = fs.existsSync(file + '.gz') ? fs.readFileSync(file + '.gz') : zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    sent.push({ path: p, bytes: body.length, status: 200 });
    res.writeHead(200, headers);
    await write(res, p, body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, sent, chunks,
        reset: () => { sent.length = 0; chunks.length = 0; }, close: () => server.close(),
        offline: (on) => { cut = on; }, serve: (d) => { dir = d; } });
    });
  });
}

module.exports = { start };

// node serve.js DIR [--slow]: serves DIR and prints its address; --slow:
// through the slow 4G link (562.5 ms a request, 180 KiB/s shared).
if (require.main === module) {
  const slow = process.argv.includes('--slow') ? { latencyMs: 562.5, bytesPerSec: 180 * 1024 } : {};
  start(path.resolve(process.argv[2] || '.'), slow).then((s) => console.log(s.url));
}
