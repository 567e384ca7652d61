// Measures the browser build in headless Chromium against the desktop build
// in the same run: download size, first frame, frame times during a drag,
// drawing on a quiet board.
// usage: node tools/web/perf.js SITE_DIR NATIVE_PAWCHAIN   (DISPLAY set for the desktop start-up)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const [site, native] = process.argv.slice(2).map((p) => path.resolve(p));
const RUNS = 7;
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

function desktopStartMs(saveDir) {
  const env = { ...process.env, SDL_RENDER_DRIVER: 'software', SDL_FRAMEBUFFER_ACCELERATION: '0', SDL_AUDIODRIVER: 'dummy',
    PAWCHAIN_EXIT_AFTER_FIRST_FRAME: '1' };
  const t = process.hrtime.bigint();
  execFileSync(native, ['--save-dir', saveDir], { env, stdio: 'ignore' });
  return Number(process.hrtime.bigint() - t) / 1e6;
}

(async () => {
  const server = await start(site);
  const out = {};
  const save = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-perf-'));
  desktopStartMs(save);  // warm-up: its raster cache, the disk cache

  // First visits: a fresh browser profile each time; then a second visit in
  // the same profile (offline copy and raster cache in place).
  const first = [], firstAny = [], second = [], desktop = [];
  let bytes = 0, files = [];
  for (let run = 0; run < RUNS; run++) {
    desktop.push(desktopStartMs(save));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-perf-chromium-'));
    const browser = await launch([`--user-data-dir=${profile}`]);
    try {
      server.sent.length = 0;
      let page = await g.open(browser, `${server.url}?seed=5`, g.PHONE);
      let t = await page.evaluate(() => pawchain.stats().timing);
      first.push(t.firstCompleteFrame);
      firstAny.push(t.firstFrame);
      await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller),
        { timeout: 15000 });
      await g.sleep(500);
      if (run === 0) {
        bytes = server.sent.reduce((s, f) => s + f.bytes, 0);
        files = server.sent.filter((f) => f.bytes > 0).map((f) => `${f.path} ${(f.bytes / 1024).toFixed(0)} KB`);
      }
      await page.close();
      page = await g.open(browser, `${server.url}?seed=5`, g.PHONE);
      t = await page.evaluate(() => pawchain.stats().timing);
      second.push(t.firstCompleteFrame);
      await page.close();
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  out.download = { totalGzipKB: +(bytes / 1024).toFixed(0), files };
  out.firstCompleteFrameMs = { median: +median(first).toFixed(0), min: +Math.min(...first).toFixed(0), max: +Math.max(...first).toFixed(0) };
  out.firstFrameMs = +median(firstAny).toFixed(0);
  out.secondVisitCompleteFrameMs = +median(second).toFixed(0);
  out.desktopStartMs = +median(desktop).toFixed(0);
  out.firstFrameOverDesktop = +(median(first) / median(desktop)).toFixed(2);

  // A drag on the board: back and forth along a row, frame intervals seen
  // by the page and the time of each of our steps.
  const browser = await launch();
  try {
    const page = await g.open(browser, `${server.url}?seed=5&scene=play333`, g.PHONE);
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
    const stepsBefore = await page.evaluate(() => pawchain.stepTimes().length);
    const drawsBefore = (await page.evaluate(() => pawchain.stats())).frames;
    const pts = [];
    for (const n of row) pts.push(await g.pagePoint(page, n));
    await page.touchscreen.touchStart(pts[0].x, pts[0].y);
    const t0 = Date.now();
    for (let k = 0; Date.now() - t0 < 5000; k++) {
      const a = pts[k % (pts.length - 1)], b = pts[(k % (pts.length - 1)) + 1];
      for (let s = 1; s <= 8; s++) {
        await page.touchscreen.touchMove(a.x + (b.x - a.x) * s / 8, a.y + (b.y - a.y) * s / 8);
      }
    }
    await page.touchscreen.touchEnd();
    const frames = await page.evaluate(() => window.perfFrames.splice(0));
    const steps = (await page.evaluate(() => pawchain.stepTimes())).slice(-Math.min(1024, frames.length));
    const draws = (await page.evaluate(() => pawchain.stats())).frames - drawsBefore;
    void stepsBefore;
    out.drag = {
      frames: frames.length, drawn: draws,
      // Our work per frame (ticks and drawing) against the 16 ms of a frame,
      // and frames the display missed (an interval of more than 1.5 frames).
      stepsWithin16ms: +(100 * steps.filter((x) => x <= 16).length / steps.length).toFixed(1),
      missedFrames: frames.filter((x) => x > 25).length,
      intervalP50: +pct(frames, 0.5).toFixed(1), intervalP95: +pct(frames, 0.95).toFixed(1),
      stepP50: +pct(steps, 0.5).toFixed(2), stepP95: +pct(steps, 0.95).toFixed(2), stepMax: +Math.max(...steps).toFixed(2),
    };

    // A quiet board: no touch for 10 s once the idle hint (8 s after the
    // last touch, pulsing for 5 s) has come to rest.
    await g.script(page, 'set guidanceShown 1\nload play333\ntick 1');
    await g.boardReady(page);
    await g.sleep(15000);
    const a = await page.evaluate(() => pawchain.stats());
    await g.sleep(10000);
    const b = await page.evaluate(() => pawchain.stats());
    out.quietBoard = { seconds: 10, drawCalls: b.drawCalls - a.drawCalls, frames: b.frames - a.frames, steps: b.steps - a.steps };
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(save, { recursive: true, force: true });
  }
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
