// Writes platform/web/first_sizes.json: each picture the map's first frame
// asks for on a first visit, with the height it is drawn at as a share of
// the 9:16 frame's height and its proportions. The page (index.html,
// drawing.js) rasterises these while the game still downloads. Run it after
// a change to the map's first screen; the browser test fails when the table
// no longer foresees what the game asks for.
// usage: node tools/web/first_sizes.js SITE_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

(async () => {
  const site = path.resolve(process.argv[2] || 'Bweb/site');
  const out = path.join(__dirname, '..', '..', 'platform', 'web', 'first_sizes.json');
  const server = await start(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-sizes-'));
  const browser = await launch([`--user-data-dir=${profile}`]);
  try {
    const page = await browser.newPage();
    await page.setViewport(g.PHONE);
    await page.goto(`${server.url}?seed=1&nosw`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.firstCompleteFrame > 0, { timeout: 60000 });
    const asked = await page.evaluate(() => Module.pawGfx.firstAsked);
    const seen = new Set();
    const rows = [];
    for (const a of asked) {
      const row = { file: a.file, entry: a.entry, bundle: a.bundle, crop: a.crop, share: a.share, ratio: a.ratio };
      if (a.opaque) row.opaque = true;  // its edges are drawn solid
      const key = JSON.stringify(row);
      if (seen.has(key)) continue;
      seen.add(key);
      rows.push(row);
    }
    fs.writeFileSync(out, '[\n' + rows.map((r) => JSON.stringify(r)).join(',\n') + '\n]\n');
    console.log(`${out}: ${rows.length} pictures`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
