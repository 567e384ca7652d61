// The browser build's core cases in the two engines beside Chromium: Firefox
// ESR (WebDriver BiDi through puppeteer-core, in a window) and WebKitGTK (W3C
// WebDriver through WebKitWebDriver), both on the display in DISPLAY. Real
// pointer input: Firefox gets touches at a phone's size, WebKitGTK (no touch
// or pixel-ratio emulation) the mouse at its own scale.
// usage: node tools/web/engines_test.js SITE_DIR [SHOTS_DIR]
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { launchFirefox } = require('./browser');
const webkit = require('./webkit');
const { start } = require('./serve');
const g = require('./game_page');

const [site, shots] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!site) {
  console.error('usage: node tools/web/engines_test.js SITE_DIR [SHOTS_DIR]');
  process.exit(2);
}

let server;
before(async () => { server = await start(site); });
after(() => server.close());

// The same cases for each engine. `open(url)` gives a page showing the game.
function coreCases(engine, { launch, open, mouse }) {
  describe(engine, { concurrency: 1 }, () => {
    let browser, page;
    before(async () => { browser = await launch(); });
    after(async () => { if (browser) await browser.close(); });

    it('shows the map with its current level', async () => {
      page = await open(browser, `${server.url}?seed=3`);
      const level = await g.value(page, 'text tlevel');
      assert.match(level, /^\d+$/);
      // Where the frame meets the mirrored bleed above and below it (a tall
      // screen: the title card's, then the map's), no row is darker than the
      // rows two pixels off: an engine that draws a picture's own edges see-
      // through would leave a dark seam there.
      const joins = await page.evaluate(() => {
        const c = document.getElementById('game'), d = document.createElement('canvas');
        d.width = c.width; d.height = c.height;
        const x = d.getContext('2d');
        x.drawImage(c, 0, 0);
        const w = c.width, h = c.height;
        const fh = w * 16 >= h * 9 ? h : Math.min(h, Math.floor((w * 16 + 4) / 9)), fy = Math.floor((h - fh) / 2);
        if (fy < 4) return [];
        const row = (y) => {
          const p = x.getImageData(0, y, w, 1).data;
          let sum = 0;
          for (let i = 0; i < p.length; i += 4) sum += p[i] + p[i + 1] + p[i + 2];
          return sum / w / 3;
        };
        return [fy, fy + fh].map((j) => ({ at: j, seam: Math.min(row(j - 1), row(j)), near: Math.min(row(j - 3), row(j + 2)) }));
      });
      for (const j of joins) assert.ok(j.seam >= j.near * 0.92, `a seam at row ${j.at}: ${JSON.stringify(j)}`);
      await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave', 15000);
      await g.until(page, async () => (await g.objectInfo(page, `knopkaLevel${level}`)).sprite === 'lvl_current',
        'the current level\'s button');
      const s = await page.evaluate(() => pawchain.stats());
      assert.ok(s.drawCalls > 0 && s.textures > 10 && !s.failed && !s.lost, JSON.stringify(s));
      if (shots) await page.screenshot({ path: path.join(shots, `${engine}-map.png`) });
    });

    it('opens the board at a tap on the current level, and a drag along a chain spends a move', async () => {
      const level = await g.value(page, 'text tlevel');
      await g.tap(page, `knopkaLevel${level}`, { mouse });
      await g.until(page, async () => (await g.objectInfo(page, 'tab3')) !== null, 'the board');
      const chain = await g.boardReady(page);
      const before = Number(await g.value(page, 'text thod'));
      await g.drag(page, chain, { mouse });
      await g.until(page, async () => Number(await g.value(page, 'text thod')) === before - 1, 'the moves counter to drop');
    });

    it('pauses and continues, takes the browser\'s back as the game\'s back, and exits to the map', async () => {
      await g.boardReady(page);
      const panel = async () => (await g.objectInfo(page, 'pausePanel')).active;
      await g.tap(page, 'pause333', { mouse });
      await g.until(page, panel, 'the pause panel');
      await g.tap(page, 'continue333', { mouse });
      await g.until(page, async () => !(await panel()), 'the panel to close');
      await page.goBack();
      await g.until(page, panel, 'back to open the pause panel');
      await page.goBack();
      await g.until(page, async () => !(await panel()), 'back to close it');
      await g.tap(page, 'pause333', { mouse });
      await g.until(page, panel, 'the pause panel');
      await g.tap(page, 'exit333', { mouse });
      await g.until(page, async () => (await g.objectInfo(page, 'knopkaLevel1')) !== null, 'the map');
    });

    it('keeps the stored level across a reload', async () => {
      await g.script(page, 'set level 3\nload main\ntick 1');
      await g.synced(page);
      await page.reload();
      await g.ready(page);
      assert.equal(await g.value(page, 'text tlevel'), '3');
    });

    it('starts with the network cut after the first visit', async () => {
      const controlled = await page.evaluate(() => !!navigator.serviceWorker &&
        Promise.race([navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller),
          new Promise((ok) => setTimeout(() => ok(false), 15000))]));
      assert.ok(controlled, 'the offline copy is in place');
      const served = server.sent.length;
      server.offline(true);
      try {
        await page.reload();
        await g.ready(page);
        assert.equal(server.sent.length, served, 'nothing came from the server');
        assert.equal(await g.value(page, 'text tlevel'), '3');
        assert.deepEqual(page.errors, []);
      } finally {
        server.offline(false);
      }
    });
  });
}

coreCases('firefox', {
  launch: launchFirefox,
  mouse: false,
  async open(browser, url) {
    const page = (await browser.pages())[0] || await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2 });
    await page.goto(url, { waitUntil: 'load' });
    await g.ready(page);
    return page;
  },
});

coreCases('webkit', {
  launch: () => webkit.launch({ width: 390, height: 844 }),
  mouse: true,
  async open(browser, url) {
    await browser.page.goto(url);
    await g.ready(browser.page);
    return browser.page;
  },
});
