// The browser build in Debian's headless Chromium: a phone (390x844 CSS
// pixels, 3 device pixels each, touch) and a desktop with a mouse.
// usage: node tools/web/browser_test.js SITE_DIR NATIVE_PAWCHAIN [SHOTS_DIR]
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const [site, native, shots] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!site || !native) {
  console.error('usage: node tools/web/browser_test.js SITE_DIR NATIVE_PAWCHAIN [SHOTS_DIR]');
  process.exit(2);
}
const root = path.resolve(__dirname, '../..');

function nativeRun(args, scriptText) {
  try {
    return { out: execFileSync(native, ['--headless', ...args, '--script', '-'], { input: scriptText, stdio: ['pipe', 'pipe', 'pipe'] }).toString(), err: '' };
  } catch (e) {
    return { out: e.stdout.toString(), err: e.stderr.toString(), code: e.status };
  }
}

let server;
before(async () => { server = await start(site); });
after(() => server.close());

describe('phone', { concurrency: 1 }, () => {
  let browser, page, profile;
  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
    browser = await launch([`--user-data-dir=${profile}`]);
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  it('shows the map, every picture drawn, in the phone\'s whole width', async () => {
    page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    const size = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
    assert.deepEqual(size, [390 * 3, 844 * 3], 'canvas in device pixels');
    const level = await g.value(page, 'text tlevel');
    assert.match(level, /^\d+$/);
    // The intro overlay leaves after two seconds.
    await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave');
    await g.settled(page);
    // Only the current level's button pulses (between two pictures).
    await g.until(page, async () => (await g.objectInfo(page, `knopkaLevel${level}`)).sprite === 'lvl_current',
      'the current level\'s button');
    const s = await page.evaluate(() => pawchain.stats());
    assert.ok(s.drawCalls > 0 && s.textures > 10, JSON.stringify(s));
    assert.equal(s.persistent, true);
    // The first screen came from the first bundle alone, and no frame was
    // ever shown with a picture missing.
    assert.deepEqual(s.firstScreenBundles, [0], 'the first screen needs only art-0.json (first_screen.txt)');
    assert.equal(s.incompleteFrames, 0);
    if (shots) await page.screenshot({ path: path.join(shots, 'web-map.png') });
    assert.deepEqual(page.errors, []);
  });

  it('rests the map\'s clouds and pulses 10 s after the last touch, and wakes them at the next', async () => {
    const frames = () => page.evaluate(() => pawchain.stats().frames);
    // No touch yet on this page: 10 s after the start the map rests.
    await g.until(page, async () => {
      const a = await frames();
      await g.sleep(1000);
      return (await frames()) === a;
    }, 'the map to stop drawing', 20000);
    const a = await frames();
    await g.sleep(1500);
    assert.equal(await frames(), a, 'nothing drawn while it rests');
    // A touch that opens nothing (a tiny scroll of the map) wakes it.
    await page.touchscreen.touchStart(195, 500);
    await page.touchscreen.touchMove(195, 497);
    await page.touchscreen.touchMove(195, 500);
    await page.touchscreen.touchEnd();
    await g.sleep(1500);
    assert.ok((await frames()) > a + 10, 'the clouds drift again');
    assert.equal((await page.evaluate(() => pawchain.stats())).incompleteFrames, 0);
  });

  it('opens the board with a touch on the current level, and a touch drag along a chain spends a move', async () => {
    const level = await g.value(page, 'text tlevel');
    await g.tap(page, `knopkaLevel${level}`);
    await g.until(page, async () => (await g.objectInfo(page, 'tab3')) !== null, 'the board');
    // Tiles fall in, then the board takes moves.
    const chain = await g.boardReady(page);
    await g.settled(page);
    if (shots) {
      await g.sleep(2500);  // the last tiles finish their fall
      await page.screenshot({ path: path.join(shots, 'web-board.png') });
    }
    const before = Number(await g.value(page, 'text thod'));
    await g.drag(page, chain);
    await g.until(page, async () => Number(await g.value(page, 'text thod')) === before - 1, 'the moves counter to drop');
    // The first touch started the sound; the chain was heard.
    const s = await page.evaluate(() => pawchain.stats());
    assert.ok(s.audio && s.sounds >= 3, JSON.stringify(s));
  });

  it('stops its animation frames on a still board and wakes at a touch', async () => {
    // Without the first board's guidance hand, which plays a while.
    await g.script(page, 'set guidanceShown 1\nload play333\ntick 1');
    await g.boardReady(page);
    await page.waitForFunction(() => pawchain.stats().asleep, { timeout: 10000, polling: 50 });
    const a = await page.evaluate(() => pawchain.stats());
    await g.sleep(2000);
    const b = await page.evaluate(() => pawchain.stats());
    assert.equal(b.drawCalls, a.drawCalls, 'nothing drawn');
    assert.ok(b.steps - a.steps < 30, `${b.steps - a.steps} steps in 2 s`);
    // A touch wakes it at once: the chain under the finger is drawn.
    const chain = await g.findChain(page);
    const p = await g.pagePoint(page, chain[0]);
    await page.touchscreen.touchStart(p.x, p.y);
    await g.until(page, async () => (await g.value(page, 'field tab3.list')) !== '', 'the press to reach the board', 2000);
    await page.touchscreen.touchEnd();
    assert.ok((await page.evaluate(() => pawchain.stats())).drawCalls > b.drawCalls);
  });

  it('pauses and continues, takes the browser\'s back and Escape as the game\'s back, and exits to the map', async () => {
    await g.boardReady(page);
    await g.tap(page, 'pause333');
    await g.until(page, async () => (await g.objectInfo(page, 'pausePanel')).active, 'the pause panel');
    await g.tap(page, 'continue333');
    await g.until(page, async () => !(await g.objectInfo(page, 'pausePanel')).active, 'the panel to close');
    // The browser's back is the game's back: it opens the pause panel and
    // closes it again, and the page stays.
    const panel = async () => (await g.objectInfo(page, 'pausePanel')).active;
    await page.goBack();
    await g.until(page, panel, 'back to open the pause panel');
    await page.goBack();
    await g.until(page, async () => !(await panel()), 'back to close it');
    await page.keyboard.press('Escape');
    await g.until(page, panel, 'Escape to open it');
    await g.tap(page, 'exit333');
    await g.until(page, async () => (await g.objectInfo(page, 'knopkaLevel1')) !== null, 'the map');
    await page.goBack();
    await g.sleep(300);
    assert.ok((await g.objectInfo(page, 'knopkaLevel1')) !== null, 'still in the game');
  });

  it('keeps the stored level across a reload and a browser restart', async () => {
    await g.script(page, 'set level 3\nload main\ntick 1');
    await g.until(page, async () => (await g.objectInfo(page, 'knopkaLevel3')).sprite === 'lvl_current', 'level 3');
    await g.synced(page);
    await page.reload({ waitUntil: 'load' });
    await g.ready(page);
    assert.equal(await g.value(page, 'text tlevel'), '3');
    // The current button pulses between two pictures.
    await g.until(page, async () => (await g.objectInfo(page, 'knopkaLevel3')).sprite === 'lvl_current', 'level 3');
    await g.synced(page);
    await browser.close();
    browser = await launch([`--user-data-dir=${profile}`]);
    page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    assert.equal(await g.value(page, 'text tlevel'), '3');
  });

  it('copies writes to the browser storage once per step, one copy at a time', async () => {
    await g.synced(page);
    const r = await page.evaluate(async () => {
      const syncs = () => pawchain.stats().syncs;
      const before = syncs();
      for (let i = 0; i < 20; i++) pawchain.script(`set webTest ${i}`);
      while (pawchain.stats().syncing) await new Promise((ok) => setTimeout(ok, 5));
      const afterBurst = syncs();
      // Writes while a copy runs make exactly one more copy after it.
      pawchain.script('set webTest 100');
      while (syncs() === afterBurst && !pawchain.stats().copying) await new Promise((ok) => setTimeout(ok, 0));
      pawchain.script('set webTest 101');
      pawchain.script('set webTest 102');
      while (pawchain.stats().syncing) await new Promise((ok) => setTimeout(ok, 5));
      return { burst: afterBurst - before, more: syncs() - afterBurst };
    });
    assert.equal(r.burst, 1, 'twenty writes in one step, one copy');
    assert.equal(r.more, 2, 'a write, then two during its copy: two copies');
    assert.match((await g.script(page, 'store')).join(' '), /store webTest=102/);
  });

  it('starts with the network cut after the first visit', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller),
      { timeout: 15000 });
    // Installable: Chromium finds nothing missing in the manifest, icons and service worker.
    const cdp = await page.target().createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    await cdp.detach();
    await page.setOfflineMode(true);
    const requests = server.sent.length;
    try {
      await page.reload({ waitUntil: 'load' });
      await g.ready(page);
      assert.equal(server.sent.length, requests, 'nothing fetched from the server');
      assert.equal(await g.value(page, 'text tlevel'), '3');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  it('ends a held press and saves when the page is hidden', async () => {
    await g.script(page, 'load play333\ntick 1');
    const chain = await g.boardReady(page);
    const a = await g.pagePoint(page, chain[0]);
    const b = await g.pagePoint(page, chain[1]);
    const syncs = (await page.evaluate(() => pawchain.stats())).syncs;
    await page.touchscreen.touchStart(a.x, a.y);
    await page.touchscreen.touchMove((a.x + b.x) / 2, (a.y + b.y) / 2);
    await page.touchscreen.touchMove(b.x, b.y);
    await g.until(page, async () => (await g.value(page, 'field tab3.list')).split(' ').length === 2, 'a chain of two');
    await g.setHidden(page, true);
    await g.synced(page);
    const s = await page.evaluate(() => pawchain.stats());
    assert.ok(s.syncs > syncs, 'the quit calls saved and the save was synced');
    await g.setHidden(page, false);
    await g.until(page, async () => (await g.value(page, 'field tab3.list')) === '', 'the chain to be let go');
    await page.touchscreen.touchEnd();
  });

  it('follows the first finger only', async () => {
    await g.script(page, 'load play333\ntick 1');
    const chain = await g.boardReady(page);
    const a = await g.pagePoint(page, chain[0]);
    const b = await g.pagePoint(page, chain[1]);
    const c = await g.pagePoint(page, chain[2]);
    const cdp = await page.target().createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const p1 = (p) => ({ x: p.x, y: p.y, id: 11 });
    const p2 = (p) => ({ x: p.x, y: p.y, id: 12 });
    await touch('touchStart', [p1(a)]);
    await touch('touchMove', [p1(b)]);
    await g.until(page, async () => (await g.value(page, 'field tab3.list')).split(' ').length === 2, 'a chain of two');
    // A second finger lands on the third tile and moves: nothing changes.
    await touch('touchStart', [p1(b), p2(c)]);
    await touch('touchMove', [p1(b), p2(a)]);
    await g.sleep(200);
    assert.equal((await g.value(page, 'field tab3.list')).split(' ').length, 2);
    await touch('touchEnd', [p2(a)]);  // the second finger lifts
    await touch('touchMove', [p1(c)]);
    await g.until(page, async () => (await g.value(page, 'field tab3.list')).split(' ').length === 3, 'the first finger to go on');
    await touch('touchEnd', [p1(c)]);
    await cdp.detach();
  });

  it('rebuilds its textures after a lost WebGL context', async () => {
    const frames = (await page.evaluate(() => pawchain.stats())).frames;
    assert.ok(await page.evaluate(() => pawchain.loseContext()));
    await g.until(page, async () => {
      const s = await page.evaluate(() => pawchain.stats());
      return !s.lost && s.frames > frames + 1 && s.pending === 0 && s.loading === 0;
    }, 'drawing after the restore');
    await g.script(page, 'tick 1');
  });
});

describe('scripts in the browser', { concurrency: 1 }, () => {
  // Each page in a context of its own: storage starts empty, as the
  // desktop's headless store does.
  let launched;
  const browser = { newPage: async () => (await launched.createBrowserContext()).newPage() };
  before(async () => { launched = await launch(); });
  after(async () => { if (launched) await launched.close(); });

  it('gives the same output as the desktop for the same seed and script', async () => {
    for (const name of ['board_chain.txt', 'map_taps.txt']) {
      const file = path.join(root, 'tests/web', name);
      const text = fs.readFileSync(file, 'utf8');
      const args = text.split('\n')[0].replace(/^# args: /, '').split(' ');
      const seed = args[args.indexOf('--seed') + 1], scene = args[args.indexOf('--scene') + 1];
      const page = await g.open(browser, `${server.url}?manual&seed=${seed}&scene=${scene}`, g.PHONE);
      const out = await g.script(page, text);
      assert.equal(out.join('\n') + '\n', nativeRun(args, text).out, name);
      await page.close();
    }
  });

  it('reads a script that begins with a prelude (seed, scene, stored values) as the desktop does', async () => {
    const text = 'seed 41\nscene play333\nset rib 7\ntick 150\ntext thod\ntext trib\nfield tab3.sss\nstore\n';
    const page = await g.open(browser, `${server.url}?manual`, g.PHONE);
    const out = await g.script(page, text);
    const want = nativeRun([], text);
    assert.equal(want.err, '');
    assert.equal(out.join('\n') + '\n', want.out);
    await page.close();
  });

  it('refuses a bad line with the desktop\'s message and goes on', async () => {
    const page = await g.open(browser, `${server.url}?manual&seed=2`, g.PHONE);
    const lines = 'tick 3\ntext tlevel\nmove 1,x';
    const want = nativeRun(['--seed', '2'], lines);
    assert.equal(want.code, 2);
    await assert.rejects(g.script(page, lines), (e) => {
      assert.equal(e.message, want.err.trim());
      assert.deepEqual(e.output, want.out.trim().split('\n'));
      return true;
    });
    for (const [line, msg] of [['frobnicate', 'unknown command "frobnicate"'], ['tick -1', 'bad tick count "-1"'],
      ['tap nothingHere', 'no active object "nothingHere"'], ['set level 99999999999', 'bad value "99999999999" (want a 32-bit integer)']]) {
      await assert.rejects(g.script(page, line), { message: new RegExp(`^script:\\d+: ${msg.replace(/[()]/g, '\\$&')}$`) });
    }
    assert.deepEqual(await g.script(page, 'text tlevel'), ['text tlevel: 1']);
    await page.close();
  });

  it('reads seed, scene and developer mode from the address, and says so when an option is bad', async () => {
    const page = await g.open(browser, `${server.url}?manual&seed=9&scene=play&dev`, g.PHONE);
    assert.ok((await g.objectInfo(page, 'devTools')).active);
    await page.close();
    const bad = await browser.newPage();
    await bad.goto(`${server.url}?scene=nowhere`, { waitUntil: 'load' });
    await bad.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
    assert.match(await bad.$eval('#message', (m) => m.textContent), /no scene "nowhere"/);
    // A line break in a value cannot smuggle in an option of its own.
    await bad.goto(`${server.url}?scene=main%0A--script%0A-`, { waitUntil: 'load' });
    await bad.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
    assert.match(await bad.$eval('#message', (m) => m.textContent), /no scene "main\?--script\?-"/);
    await bad.goto(`${server.url}?seed=12x`, { waitUntil: 'load' });
    await bad.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
    assert.match(await bad.$eval('#message', (m) => m.textContent), /--seed needs a whole number/);
    await bad.close();
  });

  it('plays on with a notice when the browser keeps no data', async () => {
    const page = await g.open(browser, `${server.url}?seed=4`, g.PHONE, {
      beforeLoad: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); },
    });
    assert.equal((await page.evaluate(() => pawchain.stats())).persistent, false);
    assert.match(await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent)), /progress is lost/);
    assert.match(await g.value(page, 'text tlevel'), /^\d+$/);
    await page.close();
  });
});

describe('desktop', { concurrency: 1 }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  it('plays with a mouse: a click opens the board, a mouse drag spends a move', async () => {
    const page = await g.open(browser, `${server.url}?seed=3`, g.DESKTOP);
    await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave');
    await g.tap(page, 'knopkaLevel1', { mouse: true });
    const chain = await g.boardReady(page);
    const before = Number(await g.value(page, 'text thod'));
    await g.drag(page, chain, { mouse: true });
    await g.until(page, async () => Number(await g.value(page, 'text thod')) === before - 1, 'the moves counter to drop');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('drawing only what changed', () => {
  it('draws the drifting clouds in part, to the very pixels of a whole frame', async () => {
    const browser = await launch();
    try {
      const page = await g.open(browser, `${server.url}?seed=3&manual&nosw`, g.PHONE);
      // The clock stands still: only these ticks move the clouds (and the
      // intro leaves), each frame in part where only they changed.
      await g.script(page, 'tick 200');
      await g.settled(page);
      const frames = () => page.evaluate(() => pawchain.stats().frames);
      const picture = () => page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
      const before = await page.evaluate(() => pawchain.stats().partFrames);
      for (let i = 0; i < 5; i++) {
        const f = await frames();
        await g.script(page, 'tick 4');
        await page.waitForFunction((n) => pawchain.stats().frames > n, { timeout: 5000 }, f);
      }
      assert.ok((await page.evaluate(() => pawchain.stats().partFrames)) > before, 'frames were drawn in part');
      const part = await picture();
      const f = await frames();
      await page.evaluate(() => Module.pawGfx.redrawAll());
      await page.waitForFunction((n) => pawchain.stats().frames > n, { timeout: 5000 }, f);
      assert.ok(part === await picture(), 'the frame drawn in part equals the whole frame');
    } finally {
      await browser.close();
    }
  });
});

describe('loading', { concurrency: 1 }, () => {
  // A copy of the site with one file broken, as a cut download leaves it.
  function brokenSite(file, keep) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-broken-'));
    for (const f of fs.readdirSync(site)) {
      if (f.endsWith('.gz') || f.endsWith('.br')) continue;  // the server must send the cut copy
      fs.copyFileSync(path.join(site, f), path.join(dir, f));
    }
    const body = fs.readFileSync(path.join(site, file));
    fs.writeFileSync(path.join(dir, file), body.subarray(0, Math.floor(body.length * keep)));
    return dir;
  }

  for (const [file, keep] of [['pawchain.wasm', 0.5], ['pawchain.js', 0.6], ['art-0.json', 0.5]]) {
    it(`says so, with a button to try again, when ${file} arrives cut short`, async () => {
      const dir = brokenSite(file, keep);
      const broken = await start(dir);
      const browser = await launch();
      try {
        const page = await browser.newPage();
        await page.setViewport(g.PHONE);
        await page.goto(`${broken.url}?seed=1`, { waitUntil: 'load' });
        await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
        assert.match(await page.$eval('#messagetext', (m) => m.textContent), /did not (download completely|arrive)/);
        assert.equal(await page.$eval('#retry', (b) => b.hidden), false);
        assert.equal(await page.$eval('#loading', (l) => l.hidden), true);
        await g.sleep(500);
        assert.equal(await page.evaluate(() => window.pawchain ? pawchain.stats().frames : 0), 0, 'no frame behind the message');
        // Mended on the server, "Try again" starts the game.
        fs.copyFileSync(path.join(site, file), path.join(dir, file));
        await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#retry')]);
        await g.ready(page);
        assert.equal(await page.$eval('#message', (m) => m.hidden ? '' : m.textContent), '');
      } finally {
        await browser.close();
        broken.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }

  it('paints the paw and a bar that fills from the first paint to the first complete frame', async () => {
    const slow = await start(site, { latencyMs: 150, bytesPerSec: 400 * 1024 });
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(g.PHONE);
      await page.evaluateOnNewDocument(() => {
        window.barSeen = [];
        const look = () => {
          const bar = document.querySelector('#bar i');
          const l = document.getElementById('loading');
          if (bar && l && !l.hidden) window.barSeen.push(parseFloat(bar.style.width) || 0);
          if (!window.pawchain || !pawchain.stats().timing.firstCompleteFrame) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      await page.goto(`${slow.url}?seed=1&nosw`, { waitUntil: 'domcontentloaded' });
      assert.equal(await page.$eval('#loading', (l) => !l.hidden && !!l.querySelector('svg')), true, 'the paw at once');
      await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.firstCompleteFrame > 0, { timeout: 60000 });
      const seen = await page.evaluate(() => window.barSeen);
      assert.ok(seen.length > 5, `the bar was drawn ${seen.length} times`);
      for (let i = 1; i < seen.length; i++) assert.ok(seen[i] >= seen[i - 1], `the bar never goes back: ${seen.join(' ')}`);
      assert.ok(seen[seen.length - 1] > 80, `nearly full before the game shows: ${seen[seen.length - 1]}`);
      assert.equal(await page.$eval('#loading', (l) => l.hidden), true);
      assert.equal((await page.evaluate(() => pawchain.stats())).incompleteFrames, 0);
    } finally {
      await browser.close();
      slow.close();
    }
  });
});

describe('no WebGL', () => {
  it('says so on the page instead of showing an empty canvas', async () => {
    const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
    try {
      const page = await browser.newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
      assert.match(await page.$eval('#message', (m) => m.textContent), /needs WebGL/);
      assert.equal(await page.$eval('#loading', (l) => l.hidden), true);
      assert.equal(await page.$eval('#retry', (b) => b.hidden), false, 'a button to try again');
    } finally {
      await browser.close();
    }
  });
});
