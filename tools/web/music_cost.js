// The music's own CPU cost in the browser: a quiet board at phone size in
// headless Chromium, music on and music off in turn, in the same browser.
// CPU is every Chromium process's own (from /proc/PID/stat: all of its
// threads, exited ones too) over windows of SECONDS; the processes live
// through the whole run. Also whether the audio rests with music off.
// usage: node tools/web/music_cost.js SITE_DIR [SECONDS] [PAIRS]   (default 60 s, 2 pairs)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const site = path.resolve(process.argv[2] || 'Bweb/site');
const SECONDS = Number(process.argv[3] || 60);
const PAIRS = Number(process.argv[4] || 2);
const TICK = 100;  // USER_HZ on Linux

function tree(root) {
  const kids = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(s.slice(s.lastIndexOf(')') + 2).split(' ')[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(d));
    } catch (e) { /* gone */ }
  }
  const out = [];
  const walk = (p) => { out.push(p); for (const k of kids.get(p) || []) walk(k); };
  walk(root);
  return out;
}

function cpuTicks(pids) {
  let sum = 0;
  for (const p of pids) {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').slice(0).split(') ')[1].split(' ');
      sum += Number(f[11]) + Number(f[12]);
    } catch (e) { /* gone */ }
  }
  return sum;
}

(async () => {
  const server = await start(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-music-'));
  const browser = await launch([`--user-data-dir=${profile}`]);
  const rows = [];
  try {
    const page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    await g.script(page, 'set guidanceShown 1\nload play333\ntick 1');
    const chain = await g.boardReady(page);
    // One touch unlocks the sound (a press and a release, no move).
    await g.tap(page, chain[0]);
    await g.script(page, 'load play333\ntick 1');
    await g.boardReady(page);
    // Past the idle hint (8 s after the last touch, 5 s of breathing).
    await g.sleep(15000);
    for (let i = 0; i < PAIRS * 2; i++) {
      const music = i % 2 === 0 ? 1 : 0;
      await g.script(page, `set music ${music}\ntick 1`);
      if (music) await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.music)) === 'board', 'the tune', 15000);
      await g.sleep(5000);  // past the 3 s before the audio rests
      const pids = tree(browser.process().pid);
      const a = cpuTicks(pids);
      await g.sleep(SECONDS * 1000);
      const b = cpuTicks(pids);
      const s = await page.evaluate(() => pawchain.stats().sound);
      rows.push({ music, cpu: (100 * (b - a)) / TICK / SECONDS, state: s.state });
      console.log(`music ${music ? 'on ' : 'off'}: ${rows[rows.length - 1].cpu.toFixed(2)} % of a core, audio ${s.state}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const med = (m) => { const v = rows.filter((r) => r.music === m).map((r) => r.cpu).sort((x, y) => x - y); return v[Math.floor(v.length / 2)]; };
  console.log(`median: music on ${med(1).toFixed(2)} %, off ${med(0).toFixed(2)} %: the music costs ${(med(1) - med(0)).toFixed(2)} % of a core`);
})().catch((e) => { console.error(e); process.exit(1); });
