// The browser build in Debian's headless Chromium: a phone (390x844 CSS
// pixels, 3 device pixels each, touch) and a desktop with a mouse.
// usage: node tools/web/browser_test.js SITE_DIR NATIVE_PAWCHAIN [SHOTS_DIR]
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const { launch } = require('./browser');
const { start } = require('./serve');
const vm = require('vm');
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

  it('keeps the still map\'s pictures: none is rasterised again', async () => {
    // On a phone the map draws more pictures than the cache's old budget; the
    // page then kept rasterising them and never went quiet.
    // Once the current level's pulse has shown each of its sizes.
    await g.sleep(2000);
    const a = (await page.evaluate(() => pawchain.stats())).pictures;
    await g.sleep(2000);
    const b = await page.evaluate(() => pawchain.stats());
    assert.equal(b.pictures, a, 'pictures asked for on a still map');
    assert.equal(b.loading, 0);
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
    const rest = await page.evaluate(() => pawchain.stats());
    const a = rest.frames;
    await g.sleep(2000);
    const rested = await page.evaluate(() => pawchain.stats());
    assert.equal(rested.frames, a, 'nothing drawn while it rests');
    // Its ticks run from a timer alone: an animation frame would wake the
    // browser's compositor and GPU process too.
    assert.equal(rested.steps, rest.steps, 'no animation frame while it rests');
    assert.ok(rested.timerSteps > rest.timerSteps, 'the timer runs the ticks');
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

  it('plays the board\'s tune under the effects, and with music off rests the audio after 3 s of silence', async () => {
    // Music is on by default in the browser; the first touch unlocked sound.
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.music)) === 'board',
      'the board\'s tune', 15000);
    const on = await page.evaluate(() => pawchain.stats().sound);
    assert.equal(on.state, 'running');
    assert.ok(on.musicSlices > 0, JSON.stringify(on));
    await g.sleep(3500);
    assert.equal(await page.evaluate(() => pawchain.stats().sound.state), 'running', 'the music keeps it awake');
    // A hidden page takes the music with it, and brings it back.
    await g.setHidden(page, true);
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.state)) === 'suspended',
      'a hidden page to be silent', 3000);
    await g.setHidden(page, false);
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.state)) === 'running',
      'the music back with the page', 3000);
    // Off: the tune stops, nothing more is rendered, and the context rests.
    await g.script(page, 'set music 0\ntick 1');
    const off = await page.evaluate(() => pawchain.stats().sound);
    assert.equal(off.music, '');
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.state)) === 'suspended',
      'the audio to rest', 6000);
    assert.equal((await page.evaluate(() => pawchain.stats().sound)).musicSlices, off.musicSlices);
    // A press wakes it for the sound that follows.
    const chain = await g.findChain(page);
    const p = await g.pagePoint(page, chain[0]);
    await page.touchscreen.touchStart(p.x, p.y);
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.state)) === 'running',
      'a press to wake the audio', 2000);
    await page.touchscreen.touchEnd();
    assert.deepEqual(page.errors, []);
  });

  it('stops its animation frames on a still board and wakes at a touch', async () => {
    // Without the first board's guidance hand, which plays a while, and past
    // the first levels, whose idle hint comes after three seconds.
    await g.script(page, 'set guidanceShown 1\nset level 4\nload play333\ntick 1');
    await g.boardReady(page);
    // The fill cycle has run its last step and move check (its quiet ticks
    // before them would let the page sleep a moment too early).
    await g.until(page, async () => (await g.value(page, 'field tab3.creatTab222')) === '22', 'the fill cycle to end');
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

  it('shows the vibration switch on a phone and buzzes on a committed chain', async () => {
    await g.script(page, 'set guidanceShown 1\nload play333\ntick 1');
    assert.equal(await g.value(page, 'field settings.haptics'), 'true');
    const chain = await g.boardReady(page);
    const before = await page.evaluate(() => pawchain.stats().sound.vibrations);
    const moves = Number(await g.value(page, 'text thod'));
    await g.drag(page, chain);
    await g.until(page, async () => Number(await g.value(page, 'text thod')) === moves - 1, 'the move');
    await g.until(page, async () => (await page.evaluate(() => pawchain.stats().sound.vibrations)) > before,
      'a buzz', 3000);
    await g.tap(page, 'pause333');
    await g.until(page, async () => ((await g.objectInfo(page, 'pauseGear')) || {}).active, 'the pause panel');
    await g.tap(page, 'pauseGear');
    await g.until(page, async () => ((await g.objectInfo(page, 'settingsHaptics')) || {}).active, 'the switch');
    // The switch is there a frame before the page has drawn it.
    if (shots) await g.sleep(400).then(() => page.screenshot({ path: path.join(shots, 'web-settings.png') }));
    await g.tap(page, 'settingsClose');
    await g.tap(page, 'continue333');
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

  it('writes the events of one step in one IndexedDB transaction, and a later step\'s at once', async () => {
    await g.synced(page);
    const r = await page.evaluate(async () => {
      const syncs = () => pawchain.stats().syncs;
      const before = syncs();
      for (let i = 0; i < 20; i++) pawchain.script(`set webTest ${i}`);
      while (pawchain.stats().syncing) await new Promise((ok) => setTimeout(ok, 5));
      const afterBurst = syncs();
      // A step that writes while a transaction runs does not wait for it.
      pawchain.script('set webTest 100');
      await Promise.resolve();
      const first = Module.pawStorage.inFlight;
      await new Promise((ok) => setTimeout(ok, 0));
      pawchain.script('set webTest 101');
      pawchain.script('set webTest 102');
      await Promise.resolve();
      const both = Module.pawStorage.inFlight;
      while (pawchain.stats().syncing) await new Promise((ok) => setTimeout(ok, 5));
      return { burst: afterBurst - before, more: syncs() - afterBurst, first, both };
    });
    assert.equal(r.burst, 1, 'twenty writes in one step, one transaction');
    assert.equal(r.more, 2, 'two steps, two transactions');
    assert.equal(r.first, 1, 'started at the end of its step');
    assert.ok(r.both >= 1 && r.both <= 2, JSON.stringify(r));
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

  it('runs any length through scriptAsync in slices, keeping the page answering, with the desktop\'s output', async () => {
    const page = await g.open(browser, `${server.url}?manual&seed=2`, g.PHONE);
    // Not text: the same message from both entries.
    for (const v of [null, undefined, 42, ['tick 1']]) {
      await assert.rejects(page.evaluate((x) => { pawchain.script(x); }, v), /script:1: expected text/);
      await assert.rejects(page.evaluate((x) => pawchain.scriptAsync(x), v), /script:1: expected text/);
    }
    // One tick line too long for the synchronous entry is refused before it runs.
    await assert.rejects(g.script(page, 'tick 1000001'),
      { message: /^script:\d+: tick 1000001 is more than 1000000 at once here \(use pawchain.scriptAsync\)$/ });
    // The same session as the desktop's, with a long wait in it; timers keep
    // firing and frames keep coming while it runs.
    const text = 'tick 3\ntext tlevel\ntick 150000\nobject knopkaLevel1\nstore\nmove 1,x';
    const want = nativeRun(['--seed', '2'], text);
    const r = await page.evaluate(async (t) => {
      const gaps = [];
      let last = performance.now(), frames = 0, syncRefused = '';
      const timer = setInterval(() => { const n = performance.now(); gaps.push(n - last); last = n; }, 5);
      const frame = () => { frames++; if (timer) requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
      const run = pawchain.scriptAsync(t);
      try { pawchain.script('text tlevel'); } catch (e) { syncRefused = e.message; }
      let err = null, out = null;
      const t0 = performance.now();
      try { out = await run; } catch (e) { err = e.message; out = e.output; }
      const ms = performance.now() - t0;
      clearInterval(timer);
      return { err, out, ms, frames, maxGap: Math.max(...gaps), syncRefused };
    }, text);
    // Lines count on from the refused one, as they count on in a desktop script.
    assert.equal(r.err, want.err.trim().replace(/^script:(\d+)/, (m, n) => `script:${Number(n) + 1}`));
    assert.equal(r.out.join('\n') + '\n', want.out);
    assert.match(r.syncRefused, /scriptAsync run is still going/);
    assert.ok(r.maxGap < 200, `the page stalled ${r.maxGap.toFixed(0)} ms (run took ${r.ms.toFixed(0)} ms)`);
    assert.ok(r.frames > 2, `${r.frames} frames in ${r.ms.toFixed(0)} ms`);
    // Runs queue behind each other and line numbers go on across calls.
    const both = await page.evaluate(() => Promise.all([pawchain.scriptAsync('tick 2\ntext tlevel'),
      pawchain.scriptAsync('text tlevel')]));
    assert.deepEqual(both, [['text tlevel: 1'], ['text tlevel: 1']]);
    await page.close();
  });

  it('tells a screen reader the scene and the key moments, in a main landmark', async () => {
    const page = await g.open(browser, `${server.url}?manual&seed=6`, g.PHONE);
    const marks = await page.evaluate(() => {
      const c = document.getElementById('game');
      return { inMain: !!c.closest('main'), role: c.getAttribute('role'), label: c.getAttribute('aria-label'),
        live: document.getElementById('announce').getAttribute('aria-live'),
        liveInMain: !!document.getElementById('announce').closest('main') };
    });
    assert.deepEqual(marks, { inMain: true, role: 'img', label: 'pawchain: The map: tap the level to play', live: 'polite',
      liveInMain: true });
    await g.until(page, async () => /The map/.test(await page.$eval('#announce', (a) => a.textContent)), 'the scene said');
    // Taps about the second map's board until its moves run out: the last
    // three moves are counted down, then the loss is said.
    await g.script(page, 'load playMap2\ntick 60');
    await page.evaluate(() => { Module.paw.announced.length = 0; });
    let seed = 7;
    const rnd = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return 1 + (seed >> 16) % n; };
    for (let i = 0; i < 400 && (await g.value(page, 'field pm2.hod')) !== '0'; i++) {
      const r = rnd(7), c = rnd(7);
      await g.script(page, `tap ${(0.64 * c - 2.5).toFixed(2)},${(0.5 - 0.7 * r).toFixed(2)}\ntick 25`);
    }
    await g.script(page, 'tick 200');
    const said = await page.evaluate(() => Module.paw.announced.slice());
    assert.deepEqual(said.filter((l) => !/^The /.test(l)), ['3 moves left', '2 moves left', '1 move left', 'Level lost: out of moves']);
    await g.until(page, async () => (await page.$eval('#announce', (a) => a.textContent)).includes('Level lost'), 'the loss said');
    assert.match(await page.$eval('#game', (c) => c.getAttribute('aria-label')), /second map's board/);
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
    assert.equal(await g.objectInfo(page, 'settingsHaptics'), null, 'no vibration switch with a mouse');
    assert.equal(await g.value(page, 'field settings.haptics'), 'false');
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
      const before = await page.evaluate(() => pawchain.stats());
      for (let i = 0; i < 5; i++) {
        const f = await frames();
        await g.script(page, 'tick 4');
        await page.waitForFunction((n) => pawchain.stats().frames > n, { timeout: 5000 }, f);
      }
      const after = await page.evaluate(() => pawchain.stats());
      assert.ok(after.partFrames > before.partFrames, 'frames were drawn in part');
      // The clouds and the pulsing button are far apart: a frame redraws
      // each in a rectangle of its own, and the picture built up from those
      // is the one compared below.
      assert.ok(after.partRects - before.partRects > after.partFrames - before.partFrames,
        `${after.partRects - before.partRects} rectangles in ${after.partFrames - before.partFrames} frames`);
      // A picture at a new size (the pulsing button) stands in at its old
      // size until its raster is made; once made, the frame drawn in part
      // must show it exactly as a whole frame does.
      await page.waitForFunction(() => pawchain.stats().loading === 0, { timeout: 5000 });
      const g0 = await frames();
      await page.evaluate(() => Module.paw.invalidate());
      await page.waitForFunction((n) => pawchain.stats().frames > n, { timeout: 5000 }, g0);
      const part = await picture();
      const f = await frames();
      await page.evaluate(() => Module.pawGfx.redrawAll());
      await page.waitForFunction((n) => pawchain.stats().frames > n, { timeout: 5000 }, f);
      assert.ok(part === await picture(), 'the frame drawn in part equals the whole frame');
    } finally {
      await browser.close();
    }
  });
  it('draws more separate changes than it keeps rectangles for to the pixels of a whole frame', async () => {
    // The page's drawing alone, on a canvas of its own: twelve labels far
    // apart, each moved a little, are twelve changes for six rectangles.
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setContent('<canvas id="c" width="600" height="600"></canvas>');
      await page.addScriptTag({ content: 'var Module = { paw: { timing: { firstCompleteFrame: 1 }, invalidate() {} },' +
        ' pawLoad: { progress() {}, failedWith: null } };\n' + fs.readFileSync(path.join(root, 'platform/web/drawing.js'), 'utf8') });
      const r = await page.evaluate(async () => {
        const gfx = Module.pawGfx;
        gfx.init(document.getElementById('c'));
        const labels = [];
        for (let i = 0; i < 12; i++) labels.push(gfx.textTexture('W' + i, 40, 3, 60, 0, 0));
        while (!labels.every((l) => gfx.textures[l.handle].ready)) await new Promise((ok) => setTimeout(ok, 10));
        const quads = new Float32Array(12 * 13);
        const frame = (shift) => {
          labels.forEach((l, i) => {
            const x = 20 + (i % 4) * 145 + shift * (1 + i % 3), y = 20 + Math.floor(i / 4) * 190 + shift;
            quads.set([l.handle, x, y, x + l.w, y, x + l.w, y + l.h, x, y + l.h, 1, 0.9, 0.5, 1], i * 13);
          });
          gfx.begin(600, 600, 0, 0, 600, 600, 0x101010, 0x336699);
          gfx.quads(quads, 0, 12);
          gfx.end();
        };
        frame(0);
        frame(3);
        const part = document.getElementById('c').toDataURL('image/png');
        const drawn = { frames: gfx.damaged, rects: gfx.damageRects };
        gfx.redrawAll();
        frame(3);
        return { drawn, same: part === document.getElementById('c').toDataURL('image/png') };
      });
      assert.deepEqual(r.drawn, { frames: 1, rects: 6 });
      assert.ok(r.same, 'the frame drawn in six rectangles equals the whole frame');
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
    // 'whole statements': cut where the script still parses and runs, as a
    // download cut at a statement's end does: the first such place past
    // the middle.
    let cut = body.subarray(0, Math.floor(body.length * (keep === 'whole statements' ? 0.5 : keep)));
    if (keep === 'whole statements') {
      for (let at = body.indexOf(';', cut.length); at > 0; at = body.indexOf(';', at + 1)) {
        try {
          new vm.Script(body.subarray(0, at + 1).toString());
          cut = body.subarray(0, at + 1);
          break;
        } catch (e) { /* not a whole statement yet */ }
      }
    }
    fs.writeFileSync(path.join(dir, file), cut);
    return dir;
  }

  for (const [file, keep] of [['pawchain.wasm', 0.5], ['pawchain.js', 0.6], ['pawchain.js', 'whole statements'], ['index.html', 0.5]]) {
    it(`says so, with a button to try again, when ${file} arrives cut short (${keep})`, async () => {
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
        // A script cut before its last part has no whole stats(): no game ran.
        const frames = await page.evaluate(() => {
          try { return window.pawchain ? pawchain.stats().frames : 0; } catch (e) { return 0; }
        });
        assert.equal(frames, 0, 'no frame behind the message');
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
          // Taken at the first frame the screen exists in: on a fast machine
          // the game may be up by the time the test could look.
          if (l && window.pawAtOnce === undefined) window.pawAtOnce = !l.hidden && !!l.querySelector('svg');
          if (bar && l && !l.hidden) window.barSeen.push(parseFloat(bar.style.width) || 0);
          if (!window.pawchain || !pawchain.stats().timing.firstCompleteFrame) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      await page.goto(`${slow.url}?seed=1&nosw`, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.firstCompleteFrame > 0, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.pawAtOnce), true, 'the paw at once');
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

describe('pictures kept for the next visit', { concurrency: 1 }, () => {
  // The kept pictures' records, and the list of what each visit used.
  const kept = (page) => page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open('pawchain-pictures');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const db = r.result, t = db.transaction(['pics', 'meta']);
      const keys = t.objectStore('pics').getAllKeys(), meta = t.objectStore('meta').get('meta');
      t.oncomplete = () => { db.close(); resolve({ keys: keys.result.sort(), meta: meta.result }); };
    };
  }));
  // The canvas's pixels, as RGBA bytes.
  const pixels = async (page) => Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('game'), d = document.createElement('canvas');
    d.width = c.width; d.height = c.height;
    const x = d.getContext('2d');
    x.drawImage(c, 0, 0);
    return Array.from(x.getImageData(0, 0, d.width, d.height).data);
  }));

  // How two visits' frames differ: bytes that differ, and by how much at most.
  const difference = (a, b) => {
    let differ = 0, most = 0;
    for (let i = 0; i < a.length; i++) {
      const d = Math.abs(a[i] - b[i]);
      if (d) differ++;
      most = Math.max(most, d);
    }
    return { differ, most };
  };

  // A visit in the browser's profile, once its pictures are kept; the clock
  // stands still, so each visit draws the same frame.
  const keptVisit = async (browser) => {
    const page = await g.open(browser, `${server.url}?seed=3&manual&nosw`, g.PHONE);
    await g.script(page, 'tick 200');
    await g.settled(page);
    await page.waitForFunction(() => pawchain.stats().kept.pruned > 0, { timeout: 30000, polling: 100 });
    return { page, s: await page.evaluate(() => pawchain.stats()), pixels: await pixels(page), kept: await kept(page) };
  };

  it('draws the next visit from them as the first drew it, and drops what no recent visit used, so they never grow', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
    const browser = await launch([`--user-data-dir=${profile}`]);
    const visit = () => keptVisit(browser);
    try {
      const a = await visit();
      assert.equal(a.s.kept.early, 0, 'nothing kept before the first visit');
      assert.ok(a.s.kept.written > 10, JSON.stringify(a.s.kept));
      await a.page.close();
      // As an old build and an old screen size leave them: a picture no visit
      // of the last twenty used, one of the last visit past the budget on its
      // own, and a record the list does not know.
      const other = await browser.newPage();
      await other.goto(`${server.url}manifest.webmanifest`);
      await other.evaluate((visitNo) => new Promise((resolve, reject) => {
        const r = indexedDB.open('pawchain-pictures');
        r.onsuccess = () => {
          const db = r.result, t = db.transaction(['pics', 'meta'], 'readwrite');
          const rec = { h: 'old', k: 'old.svg', blobs: [new Blob(['not a picture'], { type: 'image/png' })] };
          const pics = t.objectStore('pics'), meta = t.objectStore('meta');
          for (const k of ['old.svg@64x64', 'title.svg@9x16', 'stray.svg@8x8']) pics.put(rec, k);
          meta.get('meta').onsuccess = (e) => {
            const m = e.target.result;
            m.used['old.svg@64x64'] = visitNo - 20;
            m.bytes['old.svg@64x64'] = 13;
            m.used['title.svg@9x16'] = visitNo - 1;
            m.bytes['title.svg@9x16'] = 64 * 1024 * 1024;
            meta.put(m, 'meta');
          };
          t.oncomplete = () => { db.close(); resolve(); };
          t.onabort = () => reject(t.error);
        };
        r.onerror = () => reject(r.error);
      }), a.kept.meta.visit + 1);
      await other.close();

      const b = await visit();
      assert.ok(b.s.kept.early > 10 && b.s.kept.hits >= b.s.kept.early - 2, JSON.stringify(b.s.kept));
      assert.equal(b.s.incompleteFrames, 0);
      const { differ, most } = difference(a.pixels, b.pixels);
      assert.ok(most <= 2, `the kept pictures draw as the first visit's: ${differ} bytes differ, by up to ${most}`);
      for (const k of ['old.svg@64x64', 'title.svg@9x16', 'stray.svg@8x8']) assert.ok(!b.kept.keys.includes(k), `${k} dropped`);
      for (const k of a.kept.keys) assert.ok(b.kept.keys.includes(k), `${k} kept`);
      assert.deepEqual(b.page.errors, []);
      await b.page.close();

      const c = await visit();
      assert.deepEqual(c.kept.keys, b.kept.keys, 'a visit like the last adds nothing');
      assert.deepEqual(Object.keys(c.kept.meta.used).sort(), c.kept.keys, 'the list knows every record');
      await c.page.close();
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  // On the game's own clock a kept visit's first frames wait only for their
  // own pictures (the title card's, not the map's under it), and what they
  // wait for is made first: no frame may come with a picture missing, and
  // none may wait for ever.
  it('shows a kept visit\'s first screen on its own clock, every picture drawn, nothing held for good', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
    const browser = await launch([`--user-data-dir=${profile}`]);
    try {
      const first = await g.open(browser, `${server.url}?seed=3&nosw`, g.PHONE);
      await first.waitForFunction(() => pawchain.stats().kept.pruned > 0, { timeout: 30000, polling: 100 });
      await first.close();
      const page = await g.open(browser, `${server.url}?seed=3&nosw`, g.PHONE);
      const s = await page.evaluate(() => pawchain.stats());
      assert.ok(s.kept.early > 10 && s.kept.hits > 10, JSON.stringify(s.kept));
      assert.ok(s.timing.firstCompleteFrame > 0);
      assert.equal(s.incompleteFrames, 0, 'a frame came with a picture missing');
      await g.sleep(1500);  // the intro ends; the map's own pictures follow
      await g.settled(page);
      assert.equal((await page.evaluate(() => pawchain.stats())).incompleteFrames, 0);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  // The first screen's record, read as the page starts: each picture goes
  // into its texture band by band before the game asks. A band that does
  // not decode, or one of another picture's size, must not leave a
  // picture half drawn or the first screen waiting.
  for (const [what, damage] of [
    ['a band that is not a PNG', (pack, at) => { pack.blobs[at] = new Blob(['not a picture'], { type: 'image/png' }); }],
    ['a band of another picture', (pack, at, other) => { pack.blobs[at] = pack.blobs[other]; }],
  ]) {
    it(`draws the next visit as the first though its kept first screen is damaged (${what})`, async () => {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
      const browser = await launch([`--user-data-dir=${profile}`]);
      const visit = () => keptVisit(browser);
      try {
        const a = await visit();
        await a.page.close();
        const other = await browser.newPage();
        await other.goto(`${server.url}manifest.webmanifest`);
        // The damage goes into the middle band of the tallest picture; the
        // other picture is the first one of another width.
        const hurt = await other.evaluate((fn) => new Promise((resolve, reject) => {
          const r = indexedDB.open('pawchain-pictures');
          r.onsuccess = () => {
            const db = r.result, t = db.transaction('meta', 'readwrite'), meta = t.objectStore('meta');
            meta.get('first').onsuccess = (e) => {
              const pack = e.target.result;
              let at = 0, best = null, starts = [];
              pack.index.forEach((p) => { starts.push(at); if (!best || p.sizes.length > best.sizes.length) best = p; at += p.sizes.length; });
              const i = pack.index.indexOf(best), size = (k) => k.slice(k.lastIndexOf('@') + 1).split('x')[0];
              const o = pack.index.findIndex((p) => size(p.key) !== size(best.key));
              (0, eval)(fn)(pack, starts[i] + Math.floor(best.sizes.length / 2), starts[o]);
              meta.put(pack, 'first');
              resolve(best.key);
            };
            t.oncomplete = () => db.close();
            t.onabort = () => reject(t.error);
          };
          r.onerror = () => reject(r.error);
        }), damage.toString());
        await other.close();

        const b = await visit();
        assert.ok(b.s.kept.early > 10, JSON.stringify(b.s.kept));
        assert.equal(b.s.incompleteFrames, 0);
        const { differ, most } = difference(a.pixels, b.pixels);
        assert.ok(most <= 2, `${hurt} damaged: ${differ} bytes differ, by up to ${most}`);
        assert.deepEqual(b.page.errors, []);
        await b.page.close();
      } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    });
  }
});

describe('updates', { concurrency: 1 }, () => {
  // Two builds served in turn: this one, then a copy that differs as a new
  // deploy does (another version, another page).
  let browser, profile, next;
  before(async () => {
    next = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-next-build-'));
    fs.cpSync(site, next, { recursive: true });
    const sw = path.join(next, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next-build'"));
    const html = path.join(next, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<html lang="en"', '<html lang="en" data-build="next"'));
    // The server prefers a file's precompressed copy: those of the two
    // changed files would still be the first build's.
    for (const f of ['sw.js', 'index.html']) for (const z of ['.gz', '.br']) fs.rmSync(path.join(next, f + z), { force: true });
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
    browser = await launch([`--user-data-dir=${profile}`]);
  });
  after(async () => {
    if (browser) await browser.close();
    server.serve(site);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(next, { recursive: true, force: true });
  });

  it('installs with an id, phone-size screenshots, a theme colour and an opaque icon for iOS', async () => {
    const page = await g.open(browser, `${server.url}?seed=3&nosw`, g.PHONE);
    const r = await page.evaluate(async () => {
      const m = await fetch('manifest.webmanifest').then((x) => x.json());
      const size = async (src) => {
        const b = await createImageBitmap(await fetch(src).then((x) => x.blob()));
        const c = new OffscreenCanvas(b.width, b.height).getContext('2d');
        c.drawImage(b, 0, 0);
        const d = c.getImageData(0, 0, b.width, b.height).data;
        let clear = 0;
        for (let i = 3; i < d.length; i += 4) if (d[i] !== 255) clear++;
        return { size: `${b.width}x${b.height}`, clear };
      };
      const shots = [];
      for (const s of m.screenshots) shots.push({ ...(await size(s.src)), sizes: s.sizes, form: s.form_factor, label: !!s.label });
      const apple = document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href');
      return { id: m.id, theme: m.theme_color, meta: document.querySelector('meta[name="theme-color"]').content,
        shots, apple: await size(apple) };
    });
    assert.equal(r.id, './');
    assert.equal(r.theme, r.meta);
    assert.ok(r.shots.length >= 2);
    for (const s of r.shots) assert.deepEqual(s, { size: s.sizes, clear: s.clear, sizes: s.sizes, form: 'narrow', label: true });
    assert.deepEqual(r.apple, { size: '180x180', clear: 0 }, 'no transparent pixel: iOS would show it black');
    await page.close();
  });

  it('says on the map that a new build is ready, never on a board, and a tap restarts into it with progress kept', async () => {
    const build = (p) => p.evaluate(() => document.documentElement.dataset.build || 'first');
    const notice = (p) => p.$eval('#update', (b) => (b.hidden ? '' : b.textContent));
    let page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller),
      { timeout: 15000 });
    // The look for a new build waits for the first complete frame.
    const t = await page.evaluate(() => Module.paw.timing);
    assert.ok(t.updateCheck >= t.firstCompleteFrame && t.firstCompleteFrame > 0, JSON.stringify(t));
    await g.script(page, 'set level 4\nload main\ntick 1');
    await g.synced(page);
    assert.equal(await notice(page), '');

    server.serve(next);
    await page.reload({ waitUntil: 'load' });
    await g.ready(page);
    assert.equal(await build(page), 'first', 'the start is the offline copy\'s');
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 20000, polling: 100 });
    assert.equal(await notice(page), 'A new version is ready: tap to restart');
    assert.ok((await page.evaluate(() => Module.paw.announced)).includes('A new version is ready: tap to restart'));
    if (shots) await page.screenshot({ path: path.join(shots, 'web-update.png') });

    // On a board the notice goes, and the page stays as it is.
    await page.evaluate(() => { window.stillHere = true; });
    await g.tap(page, 'knopkaLevel4');
    await g.until(page, async () => (await g.objectInfo(page, 'tab3')) !== null, 'the board');
    await g.boardReady(page);
    assert.equal(await notice(page), '');
    await g.sleep(1500);
    assert.equal(await page.evaluate(() => window.stillHere), true, 'no restart on a board');
    await g.tap(page, 'pause333');
    await g.until(page, async () => (await g.objectInfo(page, 'pausePanel')).active, 'the pause panel');
    await g.tap(page, 'exit333');
    await g.until(page, async () => (await notice(page)) !== '', 'the notice back on the map');

    // The tap: saved, switched, restarted into the new build.
    const box = await page.$eval('#update', (b) => { const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 20000 }), page.touchscreen.tap(box.x, box.y)]);
    await g.ready(page);
    assert.equal(await build(page), 'next');
    assert.equal(await g.value(page, 'text tlevel'), '4');
    assert.equal(await notice(page), '');
    assert.deepEqual(page.errors, []);
    // The old build's copy is gone; the new one starts offline too.
    const caches = await page.evaluate(() => caches.keys());
    assert.deepEqual(caches, ['pawchain-next-build']);
    await page.close();
  });
});

// Rows of a screenshot that are one flat colour of the page's bare
// background or the game's empty backdrop: a letterbox bar.
function bareRows(file, rows) {
  const bare = new Set(['#16100D', '#2C201A']);
  return rows.filter((y) => {
    const out = execFileSync('convert', [file, '-crop', `x1+0+${y}`, '+repage', '-unique-colors', '-depth', '8', 'txt:-']).toString();
    const colours = out.split('\n').filter((l) => /^\d/.test(l)).map((l) => l.match(/#[0-9A-F]{6}/i)[0].toUpperCase());
    return colours.length === 1 && bare.has(colours[0]);
  });
}

describe('first visit', { concurrency: 1 }, () => {
  // The page rasterises the first screen's pictures before the game runs,
  // at sizes foreseen from platform/web/first_sizes.json and the canvas; a
  // size that drifts from what the game asks for is made twice, after the
  // game starts. Two phones: whole and fractional device pixels.
  for (const viewport of [g.PHONE, { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }]) {
    it(`foresees every picture of the first screen at its size on a ${viewport.width}x${viewport.height} phone`, async () => {
      // A fresh browser: a page the offline copy serves leaves its pictures to the game.
      const browser = await launch();
      try {
        const page = await g.open(browser, `${server.url}?seed=3&nosw`, viewport);
        const r = await page.evaluate(() => ({ asked: Module.pawGfx.firstAsked, made: Object.keys(pawFirst.made).length }));
        // The game's first frame: on a machine slow enough to tick on while
        // that frame waits for its pictures, a pulsing picture is asked again
        // at its next size, and made then as any other.
        const missed = r.asked.filter((a) => a.frame === r.asked[0].frame && !a.ahead)
          .map((a) => `${a.file}${a.crop ? '#' + a.crop : ''} ${a.w}x${a.h}`);
        assert.deepEqual(missed, [], 'asked for at a size not made ahead (node tools/web/first_sizes.js Bweb/site writes the table anew)');
        assert.ok(r.asked.length >= 20 && r.made >= 20, JSON.stringify(r));
        assert.equal((await page.evaluate(() => pawchain.stats())).incompleteFrames, 0);
        assert.deepEqual(page.errors, []);
      } finally {
        await browser.close();
      }
    });
  }

  // The loading screen turns into the title card as soon as its picture is
  // drawn, placed where the game draws it: the game's first frame then adds
  // only the card's two lines and takes the bar away. Compared above the
  // lines and below them, and in the bleed above and below the 9:16 frame;
  // a card two pixels off, or not mirrored beyond the frame, differs
  // several times more than the two drawings' own rounding.
  const shapes = [g.PHONE, { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
    { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }];
  for (const viewport of shapes) {
    it(`shows the title card while loading on a ${viewport.width}x${viewport.height} screen, where the game draws it`, async () => {
      const browser = await launch();
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-splash-'));
      try {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.setViewport(viewport);
        // The wasm is held back until the card is up, as a slow link holds it.
        await page.setRequestInterception(true);
        const held = [];
        let holding = true;
        page.on('request', (r) => { if (holding && /pawchain\.wasm/.test(r.url())) held.push(r); else r.continue(); });
        await page.goto(`${server.url}?seed=1&nosw`, { waitUntil: 'domcontentloaded' });
        await page.waitForFunction(() => document.querySelector('#splash.titled canvas'), { timeout: 30000 });
        const loading = path.join(dir, 'loading.png'), game = path.join(dir, 'game.png');
        await page.screenshot({ path: loading });
        holding = false;
        for (const r of held) r.continue();
        await page.waitForFunction(() => window.pawchain && pawchain.stats().timing.firstCompleteFrame > 0, { timeout: 60000 });
        await g.sleep(200);
        assert.equal((await g.objectInfo(page, 'fon3') || {}).active, true, 'still the title card');
        await page.screenshot({ path: game });
        // On a phone the card and its bleed cover the whole screen: what lies
        // under it is not drawn (nor waited for); beside a tablet's card the
        // map shows.
        const hidden = await page.evaluate(() => pawchain.stats().hiddenQuads);
        if (viewport.width * 16 < viewport.height * 9) assert.ok(hidden > 20, `${hidden} quads under the card`);
        else assert.equal(hidden, 0);
        assert.equal(await page.$eval('#splash', (s) => s.hidden && s.childElementCount === 0), true, 'the card\'s canvases let go');
        const W = viewport.width * viewport.deviceScaleFactor, H = Math.round(viewport.height * viewport.deviceScaleFactor);
        // The 9:16 frame; beside it (a tablet) the card has no bleed.
        const wide = W * 16 >= H * 9;
        const fw = wide ? Math.floor((H * 9 + 8) / 16) : W, fh = wide ? H : Math.min(H, Math.floor((W * 16 + 4) / 9));
        const fx = Math.floor((W - fw) / 2), fy = Math.floor((H - fh) / 2);
        const bands = [[0, fy], [fy, fy + Math.floor(fh * 0.62)], [fy + Math.ceil(fh * 0.95), fy + fh], [fy + fh, H]];
        for (const [y0, y1] of bands.filter(([y0, y1]) => y1 - y0 >= 8)) {
          const crop = `${fw}x${y1 - y0}+${fx}+${y0}`;
          const [a, b] = [loading, game].map((f) => {
            const part = f.replace('.png', '-part.png');
            execFileSync('convert', [f, '-crop', crop, '+repage', part]);
            return part;
          });
          // compare exits 1 when the pictures differ at all: its figure is on stderr.
          const r = spawnSync('compare', ['-metric', 'RMSE', a, b, 'null:']).stderr.toString();
          const rmse = parseFloat((r.match(/\(([\d.e-]+)\)/) || [0, 'NaN'])[1]);
          assert.ok(rmse < 0.03, `rows ${y0}-${y1}: the loading screen's card differs from the game's by ${rmse}`);
        }
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

describe('every screen shape', { concurrency: 1 }, () => {
  let browser;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-shapes-'));
  before(async () => { browser = await launch(); });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const touch = (width, height, deviceScaleFactor = 2) => ({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true });
  const shapes = [
    { name: 'tall phone', shot: 'web-tall.png', viewport: g.PHONE },
    { name: 'tablet', shot: 'web-tablet.png', viewport: touch(768, 1024) },
    { name: 'tablet sideways', shot: 'web-tablet-landscape.png', viewport: touch(1024, 768) },
    { name: 'desktop window', shot: null, viewport: { ...g.DESKTOP, width: 1000, height: 640 } },
  ];
  for (const sh of shapes) {
    it(`fills a ${sh.name} edge to edge, the bars at its edges`, async () => {
      const page = await g.open(browser, `${server.url}?seed=3`, sh.viewport);
      await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave');
      await g.settled(page);
      await g.sleep(300);
      const file = path.join(dir, 'shot.png');
      await page.screenshot({ path: file });
      const h = sh.viewport.height * sh.viewport.deviceScaleFactor;
      assert.deepEqual(bareRows(file, [0, 1, 2, h - 3, h - 2, h - 1]), [], 'letterbox rows');
      // The top bar's counters sit near the top of the page, whatever its shape.
      const fish = await g.pagePoint(page, 'trib');
      assert.ok(fish.y < sh.viewport.height * 0.08, `the fish counter at ${fish.y} CSS px from the top`);
      assert.equal(await page.$eval('#turn', (t) => t.hidden), true, 'no turn card');
      if (shots && sh.shot) fs.copyFileSync(file, path.join(shots, sh.shot));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  it('asks to turn a phone held sideways, and takes no touch meanwhile', async () => {
    const page = await g.open(browser, `${server.url}?seed=3`, touch(844, 390, 3));
    await g.until(page, async () => !((await g.objectInfo(page, 'fon3')) || {}).active, 'the intro to leave');
    assert.equal(await page.$eval('#turn', (t) => t.hidden), false, 'the turn card');
    assert.match(await page.$eval('#turn', (t) => t.textContent), /Turn your phone upright/);
    const store = await g.script(page, 'store');
    await g.tap(page, 'knopkaLevel1');
    await g.tap(page, 'catLevel');
    await g.sleep(500);
    assert.equal((await g.objectInfo(page, 'tab3')), null, 'no board opened');
    assert.ok((await g.objectInfo(page, 'knopkaLevel1')) !== null, 'still the map');
    assert.deepEqual(await g.script(page, 'store'), store, 'nothing stored');
    if (shots) await page.screenshot({ path: path.join(shots, 'web-landscape.png') });
    // The back action waits too: Escape on a board opens no pause panel.
    await g.script(page, 'set guidanceShown 1\nload play333\ntick 1');
    await g.until(page, async () => (await g.objectInfo(page, 'tab3')) !== null, 'the board');
    await page.keyboard.press('Escape');
    await g.sleep(400);
    assert.equal((await g.objectInfo(page, 'pausePanel')).active, false, 'no pause panel');
    // Upright again: the card goes and touches play.
    await page.setViewport(touch(390, 844, 3));
    await g.until(page, async () => page.$eval('#turn', (t) => t.hidden), 'the card to go');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// axe-core's findings on the page as it is now. A game board under a
// dragging finger must not zoom, so the viewport's zoom lock stays.
async function axeViolations(page) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  return page.evaluate(async () => (await axe.run(document, { rules: { 'meta-viewport': { enabled: false } } }))
    .violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
}

describe('accessibility', { concurrency: 1 }, () => {
  it('finds nothing to fix with axe-core on the map, the board and a panel', async () => {
    const browser = await launch();
    try {
      const page = await g.open(browser, `${server.url}?seed=3&manual`, g.PHONE);
      assert.deepEqual(await axeViolations(page), []);
      await g.script(page, 'load play333\ntick 120\ntap pause333\ntick 30');
      assert.deepEqual(await axeViolations(page), []);
    } finally {
      await browser.close();
    }
  });

  it('says when the browser has no WebGL, and hides the empty canvas', async () => {
    const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
    try {
      const page = await browser.newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
      assert.match(await page.$eval('#message', (m) => m.textContent), /needs WebGL/);
      assert.equal(await page.$eval('#loading', (l) => l.hidden), true);
      assert.equal(await page.$eval('#retry', (b) => b.hidden), false, 'a button to try again');
      assert.equal(await page.$eval('#stage', (s) => s.hidden), true);
      assert.deepEqual(await axeViolations(page), []);
    } finally {
      await browser.close();
    }
  });

  it('says when JavaScript is off, with nothing else on the page', async () => {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setJavaScriptEnabled(false);
      await page.goto(server.url, { waitUntil: 'load' });
      // The page's heading (for screen readers) and the message; no "Loading…".
      const seen = await page.evaluate(() => document.body.innerText.trim());
      assert.equal(seen, 'pawchain\npawchain is a game that runs in the browser: switch JavaScript on for this page to play.');
      // The same page as a browser without JavaScript builds it, for axe
      // (which needs JavaScript itself): no scripts, the noscript parts in.
      const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
        .replace(/<script[\s\S]*?<\/script>/g, '').replace(/<\/?noscript>/g, '');
      await page.setJavaScriptEnabled(true);
      await page.setContent(html);
      const ids = await page.evaluate(() => [...document.querySelectorAll('[id]')].map((e) => e.id));
      assert.deepEqual(ids, [...new Set(ids)], 'every id once');
      assert.deepEqual(await axeViolations(page), []);
    } finally {
      await browser.close();
    }
  });
});
