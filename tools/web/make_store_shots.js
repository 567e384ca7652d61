// Takes the install dialog's pictures (the manifest's screenshots) from the
// built game at a phone's size into platform/web/site/. Run by hand after a
// change to how the map or the board looks:
//   tools/web.sh --build-only && node tools/web/make_store_shots.js Bweb/site
'use strict';
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const site = path.resolve(process.argv[2] || 'Bweb/site');
const out = path.resolve(__dirname, '../../platform/web/site');
// 390x844 CSS pixels at 2 device pixels each: 780x1688, as the manifest says.
const VIEW = { ...g.PHONE, deviceScaleFactor: 2 };

(async () => {
  const server = await start(site);
  const browser = await launch();
  try {
    const page = await g.open(browser, `${server.url}?seed=3&nosw`, VIEW);
    await g.script(page, 'set guidanceShown 1');
    await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave');
    await g.settled(page);
    await page.screenshot({ path: path.join(out, 'screenshot-map.webp'), type: 'webp', quality: 80 });
    await g.script(page, 'load play333\ntick 1');
    await g.boardReady(page);
    await g.settled(page);
    await g.sleep(2500);  // the last tiles finish their fall
    await page.screenshot({ path: path.join(out, 'screenshot-board.webp'), type: 'webp', quality: 80 });
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
