// WebKitGTK (the engine of every iPhone browser) through W3C WebDriver:
// Debian's WebKitWebDriver starts MiniBrowser in automation mode. Plain HTTP
// from node; the page object offers the few calls of puppeteer's Page that
// game_page.js uses, so the same helpers drive all three engines.
// WebKitGTK has no touch or device-pixel emulation: it takes the mouse, at
// the window's own scale. Needs a display (DISPLAY).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');

const DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.1/MiniBrowser'].find((p) => fs.existsSync(p));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

async function launch({ width = 390, height = 844 } = {}) {
  if (!fs.existsSync(DRIVER) || !MINIBROWSER) throw new Error('WebKitGTK\'s driver is not installed (apt-get install webkit2gtk-driver)');
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr.on('data', (d) => { driverLog = (driverLog + d).slice(-4000); });
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const r = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const j = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${method} ${path}: ${j.value && j.value.message}`);
    return j.value;
  }
  for (let i = 0; ; i++) {
    try { await call('GET', '/status'); break; } catch (e) {
      if (i > 100) { driver.kill(); throw new Error(`WebKitWebDriver did not start: ${driverLog}`); }
      await sleep(100);
    }
  }
  const s = await call('POST', '/session', { capabilities: { alwaysMatch: { browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } });
  const S = `/session/${s.sessionId}`;
  await call('POST', `${S}/window/rect`, { width, height });

  // Runs a function in the page with arguments; its result (awaited) back.
  async function evaluate(fn, ...args) {
    const r = await call('POST', `${S}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        try { Promise.resolve((${fn.toString()}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
          .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ err: String(e && e.message || e) })); }
        catch (e) { done({ err: String(e && e.message || e) }); }`,
      args });
    if (r && 'err' in r) throw new Error(r.err);
    return r ? r.ok : r;
  }
  const pointer = (actions) => call('POST', `${S}/actions`, {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
  const at = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
  const page = {
    errors: [],
    evaluate,
    async waitForFunction(fn, { timeout = 30000, polling = 100 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        if (await evaluate(fn).catch(() => false)) return;
        if (Date.now() > end) throw new Error(`waiting for ${fn} timed out`);
        await sleep(polling);
      }
    },
    mouse: {
      move: (x, y) => pointer([at(x, y)]),
      down: () => pointer([{ type: 'pointerDown', button: 0 }]),
      up: () => pointer([{ type: 'pointerUp', button: 0 }]),
      click: (x, y) => pointer([at(x, y), { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 40 },
        { type: 'pointerUp', button: 0 }]),
    },
    keyboard: {
      press: (key) => call('POST', `${S}/actions`, { actions: [{ type: 'key', id: 'keys',
        actions: [{ type: 'keyDown', value: key === 'Escape' ? '\uE00C' : key }, { type: 'keyUp', value: key === 'Escape' ? '\uE00C' : key }] }] }),
    },
    goto: (url) => call('POST', `${S}/url`, { url }),
    reload: () => call('POST', `${S}/refresh`, {}),
    goBack: () => call('POST', `${S}/back`, {}),
    async screenshot({ path }) { fs.writeFileSync(path, Buffer.from(await call('GET', `${S}/screenshot`), 'base64')); },
    close: async () => {},
  };
  return {
    page,
    async close() {
      await call('DELETE', S).catch(() => {});
      driver.kill();
    },
  };
}

module.exports = { launch };
