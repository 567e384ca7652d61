// The browser's save in Debian's headless Chromium: one tab at a time holds
// it, a kill of the whole browser right after an event keeps the event
// whole, storage cleared under a running tab is written again, and damaged
// records are repaired from their second copy.
// usage: node tools/web/save_test.js SITE_DIR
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

const site = process.argv[2] && path.resolve(process.argv[2]);
if (!site) {
  console.error('usage: node tools/web/save_test.js SITE_DIR');
  process.exit(2);
}

let server;
before(async () => { server = await start(site); });
after(() => server.close());

// The stored values the game holds, as "key=value" words.
async function stored(page) {
  const out = {};
  for (const line of await g.script(page, 'store')) for (const m of line.matchAll(/(\S+)=(-?\d+)/g)) out[m[1]] = +m[2];
  return out;
}
const card = (page) => page.evaluate(() => Module.pawStorage.card());
// The card's button, pressed as a finger would (the page brought to the front first).
async function pressCard(page) {
  await page.bringToFront();
  await page.click('#tabcard button');
}
const running = (page) => page.evaluate(() => !!(Module.paw && Module.paw.running));

// A page of the game's origin that does not run the game: IndexedDB as the
// save left it, for reading or damaging it by hand.
async function originPage(browser) {
  const p = await browser.newPage();
  await p.goto(`${server.url}paw.svg`);
  return p;
}

describe('two tabs', { concurrency: 1 }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  it('plays in one tab at a time; "Play here" takes the save over, and neither undoes the other', async () => {
    const a = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    await g.script(a, 'set cat0lvl 4');
    const b = await browser.newPage();
    await b.setViewport(g.PHONE);
    await b.goto(`${server.url}?seed=3`, { waitUntil: 'load' });
    await g.until(b, async () => (await card(b)) === 'pawchain is open in another tab.', 'the card in the second tab');
    assert.equal(await running(b), false, 'the second tab waits');
    assert.equal(await running(a), true, 'the first plays on');
    // The card is a named dialog, its button focused, nothing for axe-core to fix.
    await b.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    assert.deepEqual(await b.evaluate(async () => (await axe.run('#tabcard')).violations.map((v) => v.id)), []);
    assert.equal(await b.evaluate(() => document.activeElement.textContent), 'Play here');

    await pressCard(b);
    await g.ready(b);
    assert.equal(await card(b), '');
    assert.equal((await stored(b)).cat0lvl, 4, 'the first tab\'s upgrade reached the second');
    await g.until(a, async () => (await card(a)) === 'pawchain is open in another tab.', 'the card in the first tab');
    assert.equal(await running(a), false, 'the first tab stopped');
    if (process.env.SHOTS) {
      await a.bringToFront();
      await a.screenshot({ path: path.join(process.env.SHOTS, 'web-another-tab.png') });
    }
    await g.script(b, 'set cat1lvl 5');

    // Back to the first tab: it reloads and takes the save again.
    await pressCard(a);
    await g.ready(a);
    const s = await stored(a);
    assert.equal(s.cat0lvl, 4);
    assert.equal(s.cat1lvl, 5, 'the second tab\'s upgrade is kept');
    await g.until(b, async () => (await card(b)) !== '', 'the card in the second tab');
    await b.close();
    await a.close();
  });

  it('gives the save to a waiting tab when the tab that holds it closes or crashes', async () => {
    for (const end of ['close', 'crash']) {
      const a = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
      const b = await browser.newPage();
      await b.goto(`${server.url}?seed=3`, { waitUntil: 'load' });
      await g.until(b, async () => (await card(b)) !== '', `the card (${end})`);
      if (end === 'close') {
        await a.close();
      } else {
        // A crashed page never answers again: it goes with the browser.
        const cdp = await a.target().createCDPSession();
        cdp.send('Page.crash').catch(() => {});
      }
      await g.ready(b);
      assert.equal(await card(b), '', end);
      await b.close();
    }
  });
});

describe('a tab waiting for the save', { concurrency: 1 }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  // The waiting tab opens its connection before it holds the save: one
  // closed under it meanwhile must not leave it reading nothing, or
  // reading what the holding tab wrote before.
  it('reads the save as the holding tab left it, though its connection was closed while it waited', async () => {
    const context = await browser.createBrowserContext();
    const a = await g.open(context, `${server.url}?seed=3`, g.PHONE);
    await g.script(a, 'set level 7\nset rib 111');
    await g.synced(a);
    const b = await context.newPage();
    await b.setViewport(g.PHONE);
    await b.goto(`${server.url}?seed=3`, { waitUntil: 'load' });
    await g.until(b, async () => (await card(b)) !== '', 'the card in the second tab');
    const cdp = await a.target().createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: server.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });
    await cdp.detach();
    // The holding tab writes its whole save again, with this event.
    await g.script(a, 'set rib 222');
    await g.synced(a);
    await g.until(a, () => a.evaluate(() => pawchain.stats().syncing === false && Module.pawStorage.db !== null), 'the save to be open again');
    await a.close();
    await g.ready(b);
    const s = await stored(b);
    assert.deepEqual([s.level, s.rib], [7, 222]);
    assert.equal(await b.evaluate(() => Module.pawStorage.mounted), true);
    await context.close();
  });
});

describe('a kill of the whole browser', { concurrency: 1 }, () => {
  let profile;
  before(() => { profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-kill-')); });
  after(() => fs.rmSync(profile, { recursive: true, force: true }));

  it('keeps an event whole when killed during its transaction, and keeps it when killed 50 ms after it', async () => {
    // [delay after the event in ms, whether the event must be there]
    const cases = [[0, false], [10, false], [50, true], [50, true]];
    let expect = null;
    const check = (s) => {
      const got = [s.rib, s.gem];
      if (expect.mustKeep) assert.deepEqual(got, expect.now, `killed ${expect.delay} ms after the event`);
      else assert.ok([expect.now, expect.prev].some((w) => w[0] === got[0] && w[1] === got[1]),
        `killed ${expect.delay} ms after the event: ${got} is neither ${expect.now} nor ${expect.prev}`);
    };
    for (let i = 0; i < cases.length; i++) {
      const [delay, mustKeep] = cases[i];
      const browser = await launch([`--user-data-dir=${profile}`]);
      const page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
      const s = await stored(page);
      if (expect) check(s);
      const now = [1000 + i, 2000 + i];
      // Two writes in one step: one event, one transaction.
      const at = await page.evaluate((w) => { pawchain.script(`set rib ${w[0]}\nset gem ${w[1]}`); return Date.now(); }, now);
      await g.sleep(Math.max(0, at + delay - Date.now()));
      const proc = browser.process();
      process.kill(-proc.pid, 'SIGKILL');
      if (proc.exitCode === null && proc.signalCode === null) await new Promise((ok) => proc.once('exit', ok));
      await browser.disconnect().catch(() => {});
      expect = { now, prev: [s.rib, s.gem], mustKeep, delay };
    }
    const browser = await launch([`--user-data-dir=${profile}`]);
    const page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    check(await stored(page));
    await browser.close();
  });
});

describe('storage taken away under a running tab', { concurrency: 1 }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  for (const [what, clear] of [
    ['site data cleared', (cdp) => cdp.send('Storage.clearDataForOrigin', { origin: server.url.replace(/\/$/, ''), storageTypes: 'indexeddb' })],
    ['both record stores emptied', async (cdp) => {
      for (const objectStoreName of ['kv', 'copy']) {
        await cdp.send('IndexedDB.clearObjectStore', { securityOrigin: server.url.replace(/\/$/, ''), databaseName: 'pawchain-save', objectStoreName });
      }
    }],
  ]) {
    it(`writes everything again from memory (${what})`, async () => {
      const context = await browser.createBrowserContext();
      const page = await g.open(context, `${server.url}?seed=3`, g.PHONE);
      await g.script(page, 'set level 9\nset rib 321');
      await g.synced(page);
      const cdp = await page.target().createCDPSession();
      await clear(cdp);
      await cdp.detach();
      // The next event (or the page being hidden) writes the whole save.
      await g.script(page, 'set gem 77');
      await g.synced(page);
      await g.until(page, () => page.evaluate(() => pawchain.stats().syncing === false && Module.pawStorage.db !== null), 'the save to be open again');
      await page.reload({ waitUntil: 'load' });
      await g.ready(page);
      const s = await stored(page);
      assert.deepEqual([s.level, s.rib, s.gem], [9, 321, 77]);
      await context.close();
    });
  }
});

describe('damaged records', { concurrency: 1 }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  // [what, damage (runs in a page of the origin, given the open database),
  //  the values read after it, whether the map says "repaired"]
  const cases = [
    ['nothing damaged', null, { level: 12, rib: 555, gem: 66 }, false],
    ['one copy with a bad checksum', (db) => new Promise((ok) => {
      const t = db.transaction('kv', 'readwrite');
      t.objectStore('kv').put({ v: 99, n: 1, c: 1 }, 'level');
      t.oncomplete = ok;
    }), { level: 12, rib: 555, gem: 66 }, true],
    ['one copy missing, the other not an object', (db) => new Promise((ok) => {
      const t = db.transaction(['kv', 'copy'], 'readwrite');
      t.objectStore('kv').delete('rib');
      t.objectStore('copy').put('garbage', 'gem');
      t.oncomplete = ok;
    }), { level: 12, rib: 555, gem: 66 }, true],
    ['both copies damaged, and a record under a number key', (db) => new Promise((ok) => {
      const t = db.transaction(['kv', 'copy'], 'readwrite');
      t.objectStore('kv').put({ v: 7, n: 1, c: 0 }, 'rib');
      t.objectStore('copy').put({ v: 555.5, n: 1 }, 'rib');
      t.objectStore('kv').put({ v: 3, n: 1, c: 3 }, 42);
      t.oncomplete = ok;
    }), { level: 12, rib: 100, gem: 66 }, true],
  ];
  for (const [what, damage, want, repaired] of cases) {
    it(`reads what is sound and says "repaired" only when something was (${what})`, async () => {
      const context = await browser.createBrowserContext();
      let page = await g.open(context, `${server.url}?seed=3`, g.PHONE);
      await g.script(page, `set level ${want.level}\nset rib 555\nset gem ${want.gem}`);
      await g.synced(page);
      await page.close();
      const o = await originPage(context);
      if (damage) {
        await o.evaluate(`new Promise((ok) => { const r = indexedDB.open('pawchain-save');
          r.onsuccess = () => (${damage.toString()})(r.result).then(() => { r.result.close(); ok(); }); })`);
      }
      await o.close();
      page = await g.open(context, `${server.url}?seed=3`, g.PHONE);
      const s = await stored(page);
      assert.deepEqual([s.level, s.rib, s.gem], [want.level, want.rib, want.gem]);
      if (repaired) assert.equal(await g.value(page, 'text saveNoticeLine1'), 'Your save was damaged and has been repaired.');
      else assert.equal((await g.objectInfo(page, 'saveNotice')).active, false, 'no notice');
      // Repaired for good: the next start finds nothing wrong.
      await page.reload({ waitUntil: 'load' });
      await g.ready(page);
      assert.equal(await page.evaluate(() => Module.pawStorage.repaired), 0);
      assert.deepEqual(await stored(page), s);
      if (repaired && process.env.SHOTS && what.startsWith('both')) {
        await page.screenshot({ path: path.join(process.env.SHOTS, 'web-save-repaired.png') });
      }
      await context.close();
    });
  }
});

describe('the save of the SQLite build', { concurrency: 1 }, () => {
  let browser, dir;
  before(async () => {
    browser = await launch();
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-oldsave-'));
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  // progress.db as that build left it in IndexedDB: the file, and its log
  // while the tab was open (frames newer than the file).
  function oldFiles(withLog) {
    const db = path.join(dir, `progress-${withLog ? 'log' : 'file'}.db`);
    execFileSync('python3', ['-c', `
import shutil, sqlite3, sys
db = sys.argv[1]
c = sqlite3.connect(db, isolation_level=None)
c.execute('PRAGMA journal_mode=WAL')
c.execute('CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)')
c.executemany('INSERT INTO kv VALUES (?, ?)', [('level', 37), ('rib', 5000), ('gem', 4321), ('cat2lvl', 6)] + [('pad%d' % i, i) for i in range(300)])
c.execute('PRAGMA wal_checkpoint(TRUNCATE)')
if sys.argv[2] == '1':
    c.execute('PRAGMA wal_autocheckpoint=0')
    c.execute("UPDATE kv SET v = 41 WHERE k = 'level'")
    c.execute("INSERT INTO kv VALUES ('vip', 3)")
    shutil.copy(db, db + '.copy')
    shutil.copy(db + '-wal', db + '.copy-wal')
else:
    shutil.copy(db, db + '.copy')
`, db, withLog ? '1' : '0']);
    const files = { '/save/progress.db': [...fs.readFileSync(`${db}.copy`)] };
    if (withLog) files['/save/progress.db-wal'] = [...fs.readFileSync(`${db}.copy-wal`)];
    return files;
  }

  for (const [what, withLog, want] of [
    ['the file alone', false, { level: 37, rib: 5000, gem: 4321, cat2lvl: 6, pad299: 299 }],
    ['the file and its log', true, { level: 41, rib: 5000, gem: 4321, cat2lvl: 6, vip: 3, pad299: 299 }],
  ]) {
    it(`is read once at the first start, every row (${what})`, async () => {
      const context = await browser.createBrowserContext();
      const o = await originPage(context);
      await o.evaluate((files) => new Promise((ok) => {
        const r = indexedDB.open('/save', 21);
        r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        r.onsuccess = () => {
          const t = r.result.transaction('FILE_DATA', 'readwrite');
          for (const [p, bytes] of Object.entries(files)) {
            t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, p);
          }
          t.oncomplete = () => { r.result.close(); ok(); };
        };
      }), oldFiles(withLog));
      await o.close();
      const page = await g.open(context, `${server.url}?seed=3`, g.PHONE);
      const s = await stored(page);
      for (const k of Object.keys(want)) assert.equal(s[k], want[k], k);
      assert.equal(await page.evaluate(() => Module.pawStorage.imported), 304 + (withLog ? 1 : 0));
      // Later changes stay: the old save is not read over them again.
      await g.script(page, 'set rib 6000');
      await g.synced(page);
      await page.reload({ waitUntil: 'load' });
      await g.ready(page);
      assert.equal((await stored(page)).rib, 6000);
      await context.close();
    });
  }
});

describe('persistent storage', () => {
  it('is asked for at the first win, not at load', async () => {
    const browser = await launch();
    try {
      const page = await g.open(browser, `${server.url}?seed=3`, g.PHONE, {
        beforeLoad: () => {
          window.persistAsked = 0;
          navigator.storage.persist = () => { window.persistAsked++; return Promise.resolve(true); };
        },
      });
      await g.script(page, 'set rib 500');
      assert.equal(await page.evaluate(() => window.persistAsked), 0, 'not at load, nor at another write');
      const level = Number(await g.value(page, 'text tlevel'));
      await g.script(page, `set level ${level + 1}`);
      await g.script(page, `set level ${level + 2}`);
      assert.equal(await page.evaluate(() => window.persistAsked), 1, 'once, at the first win');
    } finally {
      await browser.close();
    }
  });
});
