// Helpers that drive the browser build the way a player and a script do:
// open it, run script lines through its entry, touch or click objects by
// name, drag along cells.
'use strict';

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(browser, url, viewport, { beforeLoad } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url, { waitUntil: 'load' });
  await ready(page);
  return page;
}

// The game runs and every picture it asked for is drawn.
async function ready(page, timeout = 30000) {
  await page.waitForFunction(() => window.pawchain && pawchain.stats().frames > 0, { timeout });
  await settled(page, timeout);
}

async function settled(page, timeout = 30000) {
  await page.waitForFunction(() => {
    const s = pawchain.stats();
    return s.loading === 0 && s.pending === 0;
  }, { timeout, polling: 100 });
}

// Script lines through the page's entry; output lines back. A bad line
// rejects with the message the desktop prints.
async function script(page, lines) {
  const r = await page.evaluate((l) => {
    try { return { out: pawchain.script(l) }; } catch (e) { return { err: e.message, out: e.output || [] }; }
  }, lines);
  if (r.err !== undefined) {
    const e = new Error(r.err);
    e.output = r.out;
    throw e;
  }
  return r.out;
}

async function value(page, line) {
  const out = await script(page, line);
  return out.length ? out[0].slice(out[0].indexOf(': ') + 2) : '';
}

async function objectInfo(page, name) {
  const line = (await script(page, `object ${name}`))[0];
  if (/: none$/.test(line)) return null;
  const f = {};
  for (const m of line.matchAll(/(\w+)=(\S+)/g)) f[m[1]] = m[2];
  return { active: f.active === '1', x: +f.x, y: +f.y, sprite: f.sprite };
}

async function pagePoint(page, name) {
  const o = await objectInfo(page, name);
  if (!o || !o.active) throw new Error(`no active object ${name}`);
  return page.evaluate((x, y) => pawchain.worldToPage(x, y), o.x, o.y);
}

async function tap(page, name, { mouse = false } = {}) {
  const p = await pagePoint(page, name);
  if (mouse) await page.mouse.click(p.x, p.y);
  else await page.touchscreen.tap(p.x, p.y);
}

// A finger (or the mouse) pressed on the first object, moved through the
// others in small steps, lifted on the last.
async function drag(page, names, { mouse = false, steps = 6, stepMs = 16, onMove } = {}) {
  const pts = [];
  for (const n of names) pts.push(await pagePoint(page, n));
  if (mouse) {
    await page.mouse.move(pts[0].x, pts[0].y);
    await page.mouse.down();
  } else {
    await page.touchscreen.touchStart(pts[0].x, pts[0].y);
  }
  for (let i = 1; i < pts.length; i++) {
    for (let s = 1; s <= steps; s++) {
      const x = pts[i - 1].x + (pts[i].x - pts[i - 1].x) * s / steps;
      const y = pts[i - 1].y + (pts[i].y - pts[i - 1].y) * s / steps;
      if (mouse) await page.mouse.move(x, y);
      else await page.touchscreen.touchMove(x, y);
      if (onMove) await onMove();
      await sleep(stepMs);
    }
  }
  await sleep(50);
  if (mouse) await page.mouse.up();
  else await page.touchscreen.touchEnd();
}

async function until(page, fn, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await fn();
      if (last) return last;
    } catch (e) {
      last = e.message;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

// Three touching tiles of one kind on the campaign board (cells are
// row * 10 + column; neighbours include diagonals).
async function findChain(page, board = 'tab3') {
  const kinds = (await value(page, `field ${board}.sss`)).split(' ').map(Number);
  const cells = (await value(page, `field ${board}.xxx`)).split(' ').map(Number);
  const tile = (c) => c >= 0 && c < cells.length && cells[c] === 1;
  const near = (a, b) => a !== b && Math.abs(Math.floor(a / 10) - Math.floor(b / 10)) <= 1 && Math.abs(a % 10 - b % 10) <= 1;
  for (let a = 0; a < cells.length; a++) {
    if (!tile(a)) continue;
    for (let b = 0; b < cells.length; b++) {
      if (!tile(b) || !near(a, b) || kinds[b] !== kinds[a]) continue;
      for (let c = 0; c < cells.length; c++) {
        if (c !== a && tile(c) && near(b, c) && kinds[c] === kinds[a]) return [a, b, c].map((n) => `Clon${n}`);
      }
    }
  }
  return null;
}

// The campaign board takes moves (tiles have landed, nothing resolves) and
// shows a chain of three whose tiles are at rest; returns it.
async function boardReady(page) {
  const where = async (chain) => (await script(page, chain.map((n) => `object ${n}`).join('\n'))).join('|');
  return until(page, async () => {
    if ((await objectInfo(page, 'tab3')) === null || (await value(page, 'field tab3.ClickTable')) !== 'true' ||
        (await value(page, 'field tab3.pause')) !== '0' || (await value(page, 'field tab3.creatTabOK')) !== '0') return null;
    const chain = await findChain(page);
    if (!chain) return null;
    const before = await where(chain);
    await sleep(250);
    return before === (await where(chain)) ? chain : null;
  }, 'a settled board with a chain', 15000);
}

// Makes the page believe it went to the background (headless Chromium has
// no real tab switch).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function synced(page) {
  await page.waitForFunction(() => !pawchain.stats().syncing, { timeout: 10000, polling: 50 });
}

module.exports = { PHONE, DESKTOP, sleep, open, ready, settled, script, value, objectInfo, pagePoint, tap, drag,
  until, findChain, boardReady, setHidden, synced };
