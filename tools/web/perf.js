// Measures the browser build as a phone on slow 4G meets it, in Debian's
// headless Chromium: the CPU slowed 4x through the DevTools protocol, the
// link slowed at the server (562.5 ms a request, 180 KiB/s shared by every
// response, the service worker's fetches included).
//   - first visits (a fresh profile each) and repeat visits: the first
//     complete frame, median and range of RUNS runs;
//   - bytes per file before that frame and for the whole first visit;
//   - the longest main-thread tasks;
//   - browser CPU (the whole process tree) on the map left alone and on a
//     quiet board, each against a still page with one full-size WebGL
//     canvas, 60 s from the same age of each browser; and on the map
//     within 10 s of a touch (20 s);
//   - a drag on the board (frame intervals, our step times), unthrottled.
//   --only-repeat: only the repeat visits (each after a first visit that
//   filled the service worker and the kept pictures), with the moments of
//   the repeat visit's start-up steps. Every run prints both visits'
//   steps (firstVisitSteps, repeatVisitSteps).
// --trace PREFIX / --first-trace PREFIX: a DevTools trace of each repeat /
//   first visit.
// usage: node tools/web/perf.js SITE_DIR [--runs N] [--skip-cpu | --only-cpu | --only-repeat]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const args = process.argv.slice(2);
const site = path.resolve(args[0]);
const RUNS = args.includes('--runs') ? +args[args.indexOf('--runs') + 1] : 3;
// --trace PREFIX: a DevTools trace of each repeat visit, PREFIX.RUN.json.
const trace = args.includes('--trace') ? path.resolve(args[args.indexOf('--trace') + 1]) : null;
// --first-trace PREFIX: the same of each first visit.
const firstTrace = args.includes('--first-trace') ? path.resolve(args[args.indexOf('--first-trace') + 1]) : null;
const SLOW = { latencyMs: 562.5, bytesPerSec: 180 * 1024 };
const CPU_SLOWDOWN = 4;
const CPU_SECONDS = 20;
const HZ = 100;  // clock ticks a second in /proc (USER_HZ)

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const spread = (a) => ({ median: Math.round(median(a)), min: Math.round(Math.min(...a)), max: Math.round(Math.max(...a)) });
const kb = (b) => +(b / 1024).toFixed(1);

// Every task of 50 ms or more, from the very start of the page.
function watchLongTasks() {
  window.perfLongTasks = [];
  try {
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) window.perfLongTasks.push({ start: Math.round(e.startTime), ms: Math.round(e.duration) });
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) { /* not offered */ }
}

async function throttledPage(browser) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport(g.PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  await page.evaluateOnNewDocument(watchLongTasks);
  return page;
}

// Opens the game and waits for its first complete frame; returns the
// page's timing and the frame's moment on the wall clock.
async function visit(browser, url, tracePath) {
  const page = await throttledPage(browser);
  if (tracePath) {
    await page.tracing.start({ path: tracePath, categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink', 'loading',
      'disabled-by-default-devtools.timeline', 'disabled-by-default-v8.compile', 'ServiceWorker', 'IndexedDB', 'toplevel'] });
  }
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.firstCompleteFrame > 0,
    { timeout: 120000, polling: 50 });
  if (tracePath) await page.tracing.stop();
  const r = await page.evaluate(() => ({ timing: pawchain.stats().timing, origin: performance.timeOrigin,
    longTasks: window.perfLongTasks.slice() }));
  r.frameAt = r.origin + r.timing.firstCompleteFrame;
  // The start-up's steps (the page's marks, its files from start to end), in ms.
  r.marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)])
    .concat(performance.getEntriesByType('resource').map((e) => [e.name.replace(/^.*\//, ''),
      Math.round(e.startTime), Math.round(e.responseEnd)]))
    .concat([['firstCompleteFrame', Math.round(pawchain.stats().timing.firstCompleteFrame)]])
    .sort((a, b) => a[1] - b[1]).map((m) => m.join(' ')));
  r.page = page;
  return r;
}

// How many pictures the page keeps for the next visit, and whether it says
// it is done keeping them.
function keptPictures() {
  const kept = pawchain.stats().kept;
  const done = !!(kept && kept.pruned > 0);
  return new Promise((resolve) => {
    const req = indexedDB.open('pawchain-pictures');
    req.onsuccess = () => {
      const db = req.result;
      const store = db.objectStoreNames.contains('pics') ? 'pics' : db.objectStoreNames[0];
      if (!store) { db.close(); resolve({ count: 0, done }); return; }
      const t = db.transaction(store), c = t.objectStore(store).count();
      c.onsuccess = () => { db.close(); resolve({ count: c.result, done }); };
      c.onerror = () => { db.close(); resolve({ count: -2, done }); };
    };
    req.onerror = () => resolve({ count: -2, done });
  });
}

function perFile(chunks, until) {
  const by = {};
  for (const c of chunks) if (c.t <= until) by[c.path] = (by[c.path] || 0) + c.bytes;
  return by;
}

// utime + stime of a process and all its descendants, in clock ticks.
function treeTicks(pid) {
  let sum = 0;
  const seen = new Set();
  const walk = (p) => {
    if (seen.has(p)) return;
    seen.add(p);
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += +f[11] + +f[12];  // fields 14 and 15 of the whole line
      for (const t of fs.readdirSync(`/proc/${p}/task`)) {
        const kids = fs.readFileSync(`/proc/${p}/task/${t}/children`, 'utf8').trim();
        if (kids) kids.split(/\s+/).forEach((k) => walk(+k));
      }
    } catch (e) { /* exited */ }
  };
  walk(pid);
  return sum;
}

async function cpuPercent(browser, seconds) {
  const pid = browser.process().pid;
  const a = treeTicks(pid), t = Date.now();
  await g.sleep(seconds * 1000);
  return +(100 * (treeTicks(pid) - a) / HZ / ((Date.now() - t) / 1000)).toFixed(2);
}

// The game's canvas: its size and its context's attributes.
const STILL_PAGE = `<!doctype html><body style="margin:0"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>const c = document.getElementById('c'); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true,
  powerPreference: 'low-power' });
gl.clearColor(0.1, 0.3, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT);</script>`;

// The idle windows: every page (the still one too) is measured from the same
// age of its browser, past Chromium's own work of its first half minute
// (tasks it puts off 30 s after its start, V8 collecting a page's load-time
// garbage): a still page measured in its browser's first seconds and a game
// page measured later would compare two different browsers. 60 s, as a
// still page is a few clock ticks in 20.
const IDLE_AGE_SECONDS = 40;
const IDLE_SECONDS = 60;

async function idleCpu(url) {
  const out = {};
  // One fresh browser per case, so nothing of one case runs in another.
  async function measure(name, prepare, { age = 0, seconds = CPU_SECONDS } = {}) {
    const browser = await launch();
    const born = Date.now();
    try {
      const page = await browser.newPage();
      await page.setViewport(g.PHONE);
      await prepare(page);
      await g.sleep(Math.max(0, age * 1000 - (Date.now() - born)));
      out[name] = await cpuPercent(browser, seconds);
      if (page.measureAfter) await page.measureAfter(out);
    } finally {
      await browser.close();
    }
  }
  const idle = { age: IDLE_AGE_SECONDS, seconds: IDLE_SECONDS };
  // A drag that scrolls the map a little and back: a touch that opens nothing.
  const nudge = async (page) => {
    await page.touchscreen.touchStart(195, 500);
    for (let i = 1; i <= 5; i++) await page.touchscreen.touchMove(195, 500 - i * 4);
    for (let i = 4; i >= 0; i--) await page.touchscreen.touchMove(195, 500 - i * 4);
    await page.touchscreen.touchEnd();
  };
  // Every figure with music off, as the drag below; tools/web/music_cost.js
  // measures the music.
  const musicOff = (page) => g.script(page, 'set music 0\ntick 1');
  // The idle cases side by side (each a few clock ticks a second; their
  // windows are the same seconds of the same machine).
  await Promise.all([
    measure('stillPage', async (page) => { await page.setContent(STILL_PAGE); await g.sleep(2000); }, idle),
    measure('mapAlone', async (page) => {
      await page.goto(`${url}?seed=5&nosw`, { waitUntil: 'load' });
      await g.ready(page);
      await musicOff(page);
      await nudge(page);
      await g.sleep(12000);  // past the 10 s after a touch
      const f = await page.evaluate(() => pawchain.stats().frames);
      page.measureAfter = async (o) => { o.mapAloneFrames = (await page.evaluate(() => pawchain.stats().frames)) - f; };
    }, idle),
    measure('quietBoard', async (page) => {
      await page.goto(`${url}?seed=5&nosw&scene=play333`, { waitUntil: 'load' });
      await g.ready(page);
      await g.script(page, 'set music 0\nset guidanceShown 1\nload play333\ntick 1');
      await g.boardReady(page);
      await g.sleep(15000);  // the idle hint has breathed and come to rest
    }, idle),
  ]);
  await measure('mapAnimating', async (page) => {
    await page.goto(`${url}?seed=5&nosw`, { waitUntil: 'load' });
    await g.ready(page);
    await musicOff(page);
    await nudge(page);
    // A touch every 5 s keeps the ambient animation going through the window.
    let on = true;
    (async () => { while (on) { await g.sleep(5000); if (on) await nudge(page).catch(() => {}); } })();
    page.measureAfter = async () => { on = false; };
  });
  for (const k of ['mapAlone', 'mapAnimating', 'quietBoard']) out[k + 'OverStill'] = +(out[k] / Math.max(out.stillPage, 0.05)).toFixed(1);
  return out;
}

async function drag(url) {
  const browser = await launch();
  try {
    const page = await g.open(browser, `${url}?seed=5&scene=play333&nosw`, g.PHONE);
    // Every figure with music off; tools/web/music_cost.js measures the music.
    await g.script(page, 'set music 0\ntick 1');
    await g.boardReady(page);
    await g.settled(page);
    await page.evaluate(() => {
      window.perfFrames = [];
      let last = 0;
      const f = (t) => { if (last) window.perfFrames.push(t - last); last = t; if (window.perfFrames.length < 100000) requestAnimationFrame(f); };
      requestAnimationFrame(f);
    });
    const row = ['Clon31', 'Clon32', 'Clon33', 'Clon34', 'Clon35', 'Clon36', 'Clon37'];
    const pts = [];
    for (const n of row) pts.push(await g.pagePoint(page, n));
    await page.touchscreen.touchStart(pts[0].x, pts[0].y);
    const t0 = Date.now();
    for (let k = 0; Date.now() - t0 < 5000; k++) {
      const a = pts[k % (pts.length - 1)], b = pts[(k % (pts.length - 1)) + 1];
      for (let s = 1; s <= 8; s++) await page.touchscreen.touchMove(a.x + (b.x - a.x) * s / 8, a.y + (b.y - a.y) * s / 8);
    }
    await page.touchscreen.touchEnd();
    const frames = await page.evaluate(() => window.perfFrames.splice(0));
    const steps = (await page.evaluate(() => pawchain.stepTimes())).slice(-Math.min(1024, frames.length));
    const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
    return { frames: frames.length, missedFrames: frames.filter((x) => x > 25).length,
      intervalP50: +pct(frames, 0.5).toFixed(1), intervalP95: +pct(frames, 0.95).toFixed(1),
      stepP50: +pct(steps, 0.5).toFixed(2), stepP95: +pct(steps, 0.95).toFixed(2), stepMax: +Math.max(...steps).toFixed(2) };
  } finally {
    await browser.close();
  }
}

(async () => {
  const out = { site, runs: RUNS, throttle: `CPU ${CPU_SLOWDOWN}x, ${SLOW.latencyMs} ms a request, ${SLOW.bytesPerSec / 1024} KiB/s shared` };
  const server = await start(site, SLOW);
  const first = [], repeat = [], before = [], total = [];
  let files = null, longest = [];
  const onlyRepeat = args.includes('--only-repeat');
  const steps = [], firstSteps = [];
  const visits = args.includes('--only-cpu') ? 0 : RUNS;
  try {
    for (let run = 0; run < visits; run++) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-perf-chromium-'));
      const browser = await launch([`--user-data-dir=${profile}`]);
      try {
        server.reset();
        const v = await visit(browser, `${server.url}?seed=5`, firstTrace && `${firstTrace}.${run}.json`);
        first.push(v.timing.firstCompleteFrame);
        firstSteps.push(v.marks);
        const upTo = perFile(server.chunks, v.frameAt);
        // The rest of the first visit: the service worker's offline copy.
        await v.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.ready
          .then((r) => !!r.active && r.active.state === 'activated'), { timeout: 180000, polling: 500 });
        let n = -1;
        while (n !== server.chunks.length) { n = server.chunks.length; await g.sleep(2000); }
        // The pictures kept for the next visit, written a while after the
        // frame: until the page says it is done (or, a build that does not
        // say, until their count stands still).
        for (let kept = -1; ;) {
          const k = await v.page.evaluate(keptPictures);
          if (k.done || k.count === kept) break;
          kept = k.count;
          await g.sleep(1500);
        }
        const all = perFile(server.chunks, Infinity);
        before.push(Object.values(upTo).reduce((s, b) => s + b, 0));
        total.push(Object.values(all).reduce((s, b) => s + b, 0));
        if (!files) {
          files = {};
          for (const p of Object.keys(all).sort()) files[p] = { beforeFrameKB: kb(upTo[p] || 0), totalKB: kb(all[p]) };
        }
        longest.push(...v.longTasks.map((t) => ({ ...t, run })));
        if (v.page.errors.length) out.pageErrors = v.page.errors;
        await v.page.close();
        const r = await visit(browser, `${server.url}?seed=5`, trace && `${trace}.${run}.json`);
        repeat.push(r.timing.firstCompleteFrame);
        steps.push(r.marks);
        await r.page.close();
      } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    server.close();
  }
  if (visits && onlyRepeat) {
    out.repeatVisitCompleteFrameMs = spread(repeat);
    out.repeatVisitSteps = steps;
  } else if (visits) {
    out.firstVisitCompleteFrameMs = spread(first);
    out.firstVisitSteps = firstSteps;
    out.repeatVisitCompleteFrameMs = spread(repeat);
    out.repeatVisitSteps = steps;
    out.firstVisitKB = { beforeFrame: kb(median(before)), total: kb(median(total)), files };
    longest.sort((a, b) => b.ms - a.ms);
    out.longestTasksFirstVisit = longest.slice(0, 5);
    out.tasksOver50msPerFirstVisit = +(longest.length / RUNS).toFixed(1);
  }

  if (!args.includes('--skip-cpu') && !onlyRepeat) {
    const plain = await start(site);
    try {
      out.cpuPercentOfACore = await idleCpu(plain.url);
      out.dragUnthrottled = await drag(plain.url);
    } finally {
      plain.close();
    }
  }
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
