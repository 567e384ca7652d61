// How quickly a change in the browser is safe, and what the save costs at
// start-up: a measurement, not a test.
//   - from an event to its write having committed (polled), 200 events;
//   - SIGKILLs of the whole browser 50 ms after an event: how many kept it;
//   - start-up (navigation to the game's start), first visits in fresh
//     contexts, median of 5, at full speed and with the CPU slowed 4x.
// Given a second site (an earlier build), measures both in the same run.
// usage: node tools/web/save_perf.js SITE_DIR [BASELINE_SITE_DIR] [--kills N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const args = process.argv.slice(2);
const killsAt = args.indexOf('--kills');
const kills = killsAt >= 0 ? Number(args.splice(killsAt, 2)[1]) : 20;
const sites = args.map((p) => path.resolve(p));
if (!sites.length) {
  console.error('usage: node tools/web/save_perf.js SITE_DIR [BASELINE_SITE_DIR] [--kills N]');
  process.exit(2);
}

const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const fmt = (x) => x.toFixed(1);

async function commitTimes(url) {
  const browser = await launch();
  try {
    const page = await g.open(await browser.createBrowserContext(), url, g.PHONE);
    return await page.evaluate(async () => {
      // A yield without the 4 ms clamp of nested timers.
      const ch = new MessageChannel();
      const yieldNow = () => new Promise((ok) => { ch.port1.onmessage = ok; ch.port2.postMessage(0); });
      const out = [];
      for (let i = 0; i < 200; i++) {
        while (pawchain.stats().syncing) await yieldNow();
        const t0 = performance.now();
        pawchain.script(`set rib ${1000 + i}\nset gem ${2000 + i}`);
        await yieldNow();
        while (pawchain.stats().syncing) await yieldNow();
        out.push(performance.now() - t0);
      }
      return out;
    });
  } finally {
    await browser.close();
  }
}

async function killsKept(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-killbench-'));
  let kept = 0;
  try {
    let want = null;
    for (let i = 0; i <= kills; i++) {
      const browser = await launch([`--user-data-dir=${profile}`]);
      const page = await g.open(browser, url, g.PHONE);
      const out = (await g.script(page, 'store')).join(' ');
      if (want !== null && out.includes(`store rib=${want} `)) kept++;
      if (i === kills) { await browser.close(); break; }
      want = 3000 + i;
      const at = await page.evaluate((w) => { pawchain.script(`set rib ${w}`); return Date.now(); }, want);
      await g.sleep(Math.max(0, at + 50 - Date.now()));
      const proc = browser.process();
      process.kill(-proc.pid, 'SIGKILL');
      if (proc.exitCode === null && proc.signalCode === null) await new Promise((ok) => proc.once('exit', ok));
      await browser.disconnect().catch(() => {});
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return kept;
}

async function startTimes(url, slowdown) {
  const browser = await launch();
  const out = [];
  try {
    for (let i = 0; i < 5; i++) {
      const ctx = await browser.createBrowserContext();
      const page = await ctx.newPage();
      await page.setViewport(g.PHONE);
      const cdp = await page.target().createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
      await page.goto(`${url}${url.includes('?') ? '&' : '?'}nosw`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.navigationToStart > 0, { timeout: 120000 });
      out.push(await page.evaluate(() => pawchain.stats().timing.navigationToStart));
      await ctx.close();
    }
  } finally {
    await browser.close();
  }
  return out;
}

(async () => {
  for (const site of sites) {
    const server = await start(site);
    const url = `${server.url}?seed=3`;
    const name = path.basename(path.dirname(site)) + '/' + path.basename(site);
    const size = (f) => { try { return fs.statSync(path.join(site, f)).size; } catch (e) { return 0; } };
    const gz = (f) => require('zlib').gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
    console.log(`${name}: pawchain.wasm ${size('pawchain.wasm')} B (gzip ${gz('pawchain.wasm')}), ` +
      `pawchain.js ${size('pawchain.js')} B (gzip ${gz('pawchain.js')})`);
    const c = await commitTimes(url);
    console.log(`  event to committed, 200 events: median ${fmt(pct(c, 0.5))} ms, p95 ${fmt(pct(c, 0.95))} ms, max ${fmt(Math.max(...c))} ms`);
    for (const slow of [1, 4]) {
      const s = await startTimes(url, slow);
      console.log(`  start-up at ${slow}x CPU, first visits: median ${fmt(pct(s, 0.5))} ms (${fmt(Math.min(...s))}-${fmt(Math.max(...s))})`);
    }
    if (kills > 0) console.log(`  SIGKILL of the browser 50 ms after an event: ${await killsKept(url)} of ${kills} kept it`);
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
