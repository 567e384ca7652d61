// The browser's save (web_store.cpp is the game's side of it). Every stored
// value is one record in IndexedDB, kept twice: in the stores "kv" and
// "copy", both written by one transaction per game event, each record with a
// checksum. At start a record that fails its check (or is missing from one
// store) is taken from its sound copy, and what has no sound copy is set
// aside in "aside", as it was found. One tab at a time holds the save (Web
// Locks); another tab shows a card that hands the save over.
// Runs before pre.js, which finds this object as Module.pawStorage.
(function () {
  'use strict';
  const DB_NAME = 'pawchain-save';
  const STORES = ['kv', 'copy'];
  const ASIDE = 'aside';
  const LOCK = 'pawchain-save';
  const TAKE_OVER = 'pawchain-take-over';  // sessionStorage: this tab asked to play here, then reloaded
  const RETRY_MS = 500;
  const CARD_AFTER_MS = 400;  // a reloading tab's old page may hold the lock a moment longer
  const STEAL_AFTER_MS = 3000;  // a tab that does not answer (frozen) loses the save

  const storage = {
    mounted: false,
    persistent: false,
    syncing: false,  // a transaction is running
    queued: false,   // writes wait for the end of the current step
    again: false,    // a failed transaction's changes wait for the retry
    syncs: 0,
    failures: 0,
    failing: false,
    repaired: 0,  // records found damaged or missing at load
    lost: 0,      // of those, values with no sound copy left
    rewrites: 0,  // whole saves written again from memory (storage cleared under the page)
    imported: 0,  // values taken over from the save of the SQLite build
    openMs: 0,    // from holding the lock to the save read
    persisted: null,
    stopped: false,  // the save was handed to another tab
    values: new Map(),   // everything stored, as the game holds it
    unsaved: new Map(),  // changes no committed transaction holds yet
    known: new Set(),    // keys written to the stores (for noticing a cleared store)
    seq: 0,
    inFlight: 0,
    gen: 0,  // counts connections: a closed one's transactions no longer count
    db: null,
    needAll: false,
    check: false,
    release: null,
  };
  Module.pawStorage = storage;

  function notice(text) {
    const n = document.getElementById('notice');
    if (!n) return;
    n.textContent = text;
    n.hidden = false;
  }

  storage.result = function (persistent) {
    storage.persistent = persistent;
    if (!persistent) {
      notice('This browser is not keeping data for this page (private window or storage full): ' +
        'you can play, but progress is lost when the page closes.');
    }
  };

  // ---------------------------------------------------------- records
  function checksum(key, v, n) {
    let s = key + '\u0000' + v + '\u0000' + n, h = 2166136261;
    for (let i = 0; i < s.length; i++) { h ^= s.charCodeAt(i); h = Math.imul(h, 16777619); }
    return h >>> 0;
  }
  function record(key, v, n) { return { v: v, n: n, c: checksum(key, v, n) }; }
  function sound(key, r) {
    return typeof key === 'string' && r !== null && typeof r === 'object' && Number.isInteger(r.v) &&
      r.v >= -2147483648 && r.v <= 2147483647 && Number.isInteger(r.n) && r.n >= 0 && r.c === checksum(key, r.v, r.n);
  }

  // ---------------------------------------------------------- writing
  // The game hands over one event at a time; the writes of one step go in
  // one transaction, started as soon as the step ends.
  storage.write = function (lines) {
    if (storage.stopped) return;  // another tab holds the save now: never write over it
    const parts = lines.split('\n');
    for (let i = 0; i < parts.length; i++) {
      const sp = parts[i].lastIndexOf(' ');
      if (sp < 0) continue;
      const k = parts[i].slice(0, sp), v = parseInt(parts[i].slice(sp + 1), 10);
      const before = storage.values.get(k);
      storage.values.set(k, v);
      storage.unsaved.set(k, v);
      // The first win is when the browser is asked to keep the save for good.
      if ((k === 'level' || k === 'levelMap2') && before !== undefined && v > before) askPersist();
    }
    schedule();
  };

  function schedule() {
    if (storage.queued || !storage.mounted) return;
    storage.queued = true;
    Promise.resolve().then(commit);
  }

  // Also when the page is hidden: then even with nothing new, a cleared
  // store is noticed and written again.
  storage.syncNow = function () {
    storage.check = true;
    commit();
  };

  function askPersist() {
    if (storage.persisted !== null || !navigator.storage || !navigator.storage.persist) return;
    storage.persisted = false;
    navigator.storage.persist().then(function (yes) { storage.persisted = yes; }, function () { /* refused */ });
  }

  function tellGame() {
    if (Module._pawweb_store_status && Module.paw && Module.paw.running) {
      Module._pawweb_store_status();
      Module.paw.wake();
    }
  }

  function setFailing(failing, why) {
    if (failing === storage.failing) return;
    storage.failing = failing;
    if (failing) {
      console.warn('pawchain: progress could not be written to the browser storage: ' + why);
      notice('The browser refused to keep your progress (storage full or switched off): ' +
        'you can play on, and it is written as soon as the browser takes it.');
    } else {
      const n = document.getElementById('notice');
      if (n) n.hidden = true;
    }
    tellGame();
  }

  function commit() {
    storage.queued = false;
    if (storage.stopped || !storage.mounted) return;
    if (!storage.unsaved.size && !storage.needAll && !storage.check) return;
    if (!storage.db) { reopen(); return; }
    const batch = storage.unsaved, all = storage.needAll;
    storage.again = false;
    storage.unsaved = new Map();
    storage.needAll = storage.check = false;
    let n = ++storage.seq, t;
    try {
      t = storage.db.transaction(STORES, 'readwrite', { durability: 'strict' });
    } catch (e) {
      // The connection is gone (storage cleared, the browser closing it):
      // everything goes in again, whole, on a new one.
      lost();
      return;
    }
    storage.inFlight++;
    storage.syncing = true;
    const gen = storage.gen;
    const stores = STORES.map(function (name) { return t.objectStore(name); });
    function put(m) {
      m.forEach(function (v, k) {
        const r = record(k, v, n);
        stores[0].put(r, k);
        stores[1].put(r, k);
        storage.known.add(k);
      });
    }
    if (all) storage.rewrites++;
    put(all ? storage.values : batch);
    if (!all) {
      // Fewer records than were written: the store was cleared or cut under
      // the page. Everything held in memory goes in again, in this transaction.
      let rewrote = false;
      stores.forEach(function (s) {
        s.count().onsuccess = function (e) {
          if (e.target.result < storage.known.size && !rewrote) {
            rewrote = true;
            storage.rewrites++;
            put(storage.values);
          }
        };
      });
    }
    t.oncomplete = function () {
      if (gen !== storage.gen) return;
      storage.inFlight--;
      storage.syncing = storage.inFlight > 0;
      storage.syncs++;
      setFailing(false);
      settle();
    };
    t.onabort = function () {
      if (gen !== storage.gen) return;  // written again whole on the new connection
      storage.inFlight--;
      storage.syncing = storage.inFlight > 0;
      failed(batch, all, t.error);
      setTimeout(commit, RETRY_MS);
      settle();
    };
  }

  // The changes of a failed transaction wait for the next one; the values
  // are the newest held, so a later transaction that did commit is never undone.
  function failed(batch, all, why) {
    storage.failures++;
    storage.again = true;  // for pawchain.stats().syncing: something is not written yet
    batch.forEach(function (v, k) { if (!storage.unsaved.has(k)) storage.unsaved.set(k, storage.values.get(k)); });
    if (all) storage.needAll = true;
    setFailing(true, String(why && why.name ? why.name + ': ' + why.message : why));
  }

  let waiters = [];
  function settle() {
    if (storage.inFlight || storage.unsaved.size) return;
    const w = waiters;
    waiters = [];
    w.forEach(function (f) { f(); });
  }
  // Calls back once everything written so far has committed (or after ms).
  function whenSaved(ms, f) {
    let done = false;
    function once() { if (!done) { done = true; f(); } }
    waiters.push(once);
    setTimeout(once, ms);
    commit();
    settle();
  }

  // ---------------------------------------------------------- opening
  function makeStores(db) {
    STORES.concat([ASIDE]).forEach(function (name) {
      if (db.objectStoreNames.contains(name)) return;
      if (name === ASIDE) db.createObjectStore(name, { autoIncrement: true });
      else db.createObjectStore(name);
    });
  }
  function hasStores(db) {
    return STORES.concat([ASIDE]).every(function (n) { return db.objectStoreNames.contains(n); });
  }

  // done(db) or done(null, why). A store missing from the database (taken
  // away by hand) is made again by a version upgrade. gone: called when the
  // browser closes the connection (lost, unless said).
  function openDb(done, gone) {
    let req;
    try { req = indexedDB.open(DB_NAME); } catch (e) { done(null, String(e)); return; }
    req.onupgradeneeded = function () { makeStores(req.result); };
    req.onerror = function (e) { e.preventDefault(); done(null, String(req.error)); };
    req.onsuccess = function () {
      const db = req.result;
      if (hasStores(db)) { connected(db); return; }
      const v = db.version + 1;
      db.close();
      const up = indexedDB.open(DB_NAME, v);
      up.onupgradeneeded = function () { makeStores(up.result); };
      up.onerror = function (e) { e.preventDefault(); done(null, String(up.error)); };
      up.onsuccess = function () { connected(up.result); };
    };
    function connected(db) {
      watch(db, gone || lost);
      done(db);
    }
  }
  function watch(db, gone) {
    db.onclose = gone;
    db.onversionchange = function () { db.close(); gone(); };
  }

  // The browser closed the connection: storage cleared, or another tab
  // deleting the database. What memory holds is written again.
  function lost() {
    storage.db = null;
    storage.gen++;
    storage.inFlight = 0;
    storage.syncing = false;
    if (storage.stopped) return;
    storage.needAll = true;
    setTimeout(reopen, 0);
  }
  let reopening = false;
  function reopen() {
    if (reopening || storage.stopped) return;
    reopening = true;
    openDb(function (db, why) {
      reopening = false;
      if (!db) {
        failed(new Map(), true, why);
        setTimeout(reopen, RETRY_MS);
        return;
      }
      storage.db = db;
      storage.needAll = true;
      commit();
    });
  }

  // Every record of both stores. A value that does not read is read key by
  // key, so one bad record costs only itself.
  function readAll(db, done) {
    const got = {}, t = db.transaction(STORES, 'readonly');
    STORES.forEach(function (name) {
      let os = t.objectStore(name), keys = null;
      got[name] = new Map();
      // Both asked at once (one round trip less at the start); requests run
      // in order, so the keys are known when the values fail.
      const kr = os.getAllKeys(), vr = os.getAll();
      kr.onsuccess = function () { keys = kr.result; };
      kr.onerror = function (e) { e.preventDefault(); got.unread = true; };
      vr.onsuccess = function () {
        if (keys) for (let i = 0; i < keys.length; i++) got[name].set(keys[i], vr.result[i]);
      };
      vr.onerror = function (e) {
        e.preventDefault();
        if (!keys) return;
        keys.forEach(function (k) {
          const r = os.get(k);
          r.onsuccess = function () { got[name].set(k, r.result); };
          r.onerror = function (ev) { ev.preventDefault(); got[name].set(k, undefined); };
        });
      };
    });
    t.oncomplete = function () { done(got); };
    t.onabort = function () { done(null, String(t.error)); };
  }

  // Chooses each value from its two copies, and writes back what needs it:
  // the sound copy over a damaged or missing one, the damaged records kept
  // aside (and out of the stores).
  function repair(db, got, done) {
    const keys = new Set();
    STORES.forEach(function (name) { got[name].forEach(function (r, k) { keys.add(k); }); });
    const fix = [], aside = [];
    keys.forEach(function (k) {
      const a = got.kv.get(k), b = got.copy.get(k);
      const sa = sound(k, a), sb = sound(k, b);
      if (sa && sb && a.n === b.n && a.v === b.v) {
        storage.values.set(k, a.v);
        storage.seq = Math.max(storage.seq, a.n);
        return;
      }
      storage.repaired++;
      if (a !== undefined && !sa) aside.push({ store: 'kv', key: k, record: a });
      if (b !== undefined && !sb) aside.push({ store: 'copy', key: k, record: b });
      const pick = sa && sb ? (a.n >= b.n ? a : b) : sa ? a : sb ? b : null;
      if (pick) {
        storage.values.set(k, pick.v);
        storage.seq = Math.max(storage.seq, pick.n);
        fix.push(k);
      } else {
        storage.lost++;
        fix.push(k);  // removed from both stores
      }
    });
    storage.values.forEach(function (v, k) { storage.known.add(k); });
    if (!fix.length) { done(); return; }
    const n = ++storage.seq, t = db.transaction(STORES.concat([ASIDE]), 'readwrite', { durability: 'strict' });
    aside.forEach(function (x) {
      try { t.objectStore(ASIDE).add({ store: x.store, key: x.key, record: x.record, found: Date.now() }); } catch (e) { /* unclonable */ }
    });
    fix.forEach(function (k) {
      STORES.forEach(function (name) {
        const os = t.objectStore(name);
        try {
          if (storage.values.has(k)) os.put(record(k, storage.values.get(k), n), k);
          else os.delete(k);
        } catch (e) { /* a key IndexedDB itself refuses */ }
      });
    });
    console.warn('pawchain: ' + storage.repaired + ' records of the save were damaged or missing; ' +
      (storage.repaired - storage.lost) + ' were taken from their second copy');
    t.oncomplete = function () { done(); };
    t.onabort = function () { done(); };  // the values read are held; the next write tries again
  }

  // ---------------------------------------------------------- the save of the SQLite build
  // Earlier versions kept progress.db (SQLite, write-ahead log) in emscripten's
  // IDBFS database "/save". A first start with an empty store reads it
  // once: every kv row that still reads. The old database is left as it is.
  function oldSave(done) {
    let req;
    try { req = indexedDB.open('/save'); } catch (e) { done(null); return; }
    let created = false;
    req.onupgradeneeded = function () { created = true; };
    req.onerror = function (e) { e.preventDefault(); done(null); };
    req.onsuccess = function () {
      const db = req.result;
      if (created || !db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        if (created) indexedDB.deleteDatabase('/save');
        done(null);
        return;
      }
      const files = {}, t = db.transaction('FILE_DATA', 'readonly'), os = t.objectStore('FILE_DATA');
      ['/save/progress.db', '/save/progress.db-wal'].forEach(function (p) {
        const r = os.get(p);
        r.onsuccess = function () { if (r.result && r.result.contents) files[p] = new Uint8Array(r.result.contents); };
        r.onerror = function (e) { e.preventDefault(); };
      });
      t.oncomplete = function () {
        db.close();
        let rows = null;
        try { rows = readSqlite(files['/save/progress.db'], files['/save/progress.db-wal']); } catch (e) { rows = null; }
        done(rows);
      };
      t.onabort = function () { db.close(); done(null); };
    };
  }

  function readSqlite(file, wal) {
    if (!file || file.length < 512) file = new Uint8Array(0);
    const be16 = function (d, o) { return d[o] << 8 | d[o + 1]; };
    const be32 = function (d, o) { return (d[o] << 24 | d[o + 1] << 16 | d[o + 2] << 8 | d[o + 3]) >>> 0; };
    let ps = file.length ? be16(file, 16) : 0;
    if (ps === 1) ps = 65536;
    const pages = new Map();
    // The log's frames up to its last sound commit lie over the file's pages.
    if (wal && wal.length >= 32) {
      const magic = be32(wal, 0), wps = be32(wal, 8);
      if ((magic === 0x377f0682 || magic === 0x377f0683) && wps >= 512 && wps <= 65536) {
        let big = magic === 0x377f0683, s0 = 0, s1 = 0;
        const sum = function (d, o, len) {
          for (let i = o; i < o + len; i += 8) {
            const x0 = big ? be32(d, i) : (d[i + 3] << 24 | d[i + 2] << 16 | d[i + 1] << 8 | d[i]) >>> 0;
            const x1 = big ? be32(d, i + 4) : (d[i + 7] << 24 | d[i + 6] << 16 | d[i + 5] << 8 | d[i + 4]) >>> 0;
            s0 = (s0 + x0 + s1) >>> 0;
            s1 = (s1 + x1 + s0) >>> 0;
          }
        };
        sum(wal, 0, 24);
        if (s0 === be32(wal, 24) && s1 === be32(wal, 28)) {
          if (!ps) ps = wps;
          let frame = 24 + wps, held = new Map();
          for (let f = 32; f + frame <= wal.length && wps === ps; f += frame) {
            if (be32(wal, f + 8) !== be32(wal, 16) || be32(wal, f + 12) !== be32(wal, 20)) break;
            sum(wal, f, 8);
            sum(wal, f + 24, wps);
            if (s0 !== be32(wal, f + 16) || s1 !== be32(wal, f + 20)) break;
            held.set(be32(wal, f), wal.subarray(f + 24, f + frame));
            if (be32(wal, f + 4)) { held.forEach(function (p, no) { pages.set(no, p); }); held = new Map(); }
          }
        }
      }
    }
    if (!ps) return null;
    const usable = ps - (file.length >= 21 ? file[20] : 0);
    function page(no) {
      if (pages.has(no)) return pages.get(no);
      const o = (no - 1) * ps;
      return no >= 1 && o + ps <= file.length ? file.subarray(o, o + ps) : null;
    }
    function varint(d, o) {
      let v = 0;
      for (let i = 0; i < 9; i++) {
        const b = d[o + i];
        if (i === 8) return [v * 256 + b, o + 9];
        v = v * 128 + (b & 127);
        if (!(b & 128)) return [v, o + i + 1];
      }
      return [v, o + 9];
    }
    // A cell's payload, following its overflow pages.
    function payload(d, o, len) {
      const maxLocal = usable - 35, minLocal = Math.floor((usable - 12) * 32 / 255) - 23;
      if (len <= maxLocal) return d.subarray(o, o + len);
      const k = minLocal + (len - minLocal) % (usable - 4), local = k <= maxLocal ? k : minLocal;
      const out = new Uint8Array(len);
      out.set(d.subarray(o, o + local));
      let at = local, next = be32(d, o + local), hops = 0;
      while (at < len && next && hops++ < 10000) {
        const p = page(next);
        if (!p) break;
        const take = Math.min(len - at, usable - 4);
        out.set(p.subarray(4, 4 + take), at);
        at += take;
        next = be32(p, 0);
      }
      return out;
    }
    function columns(rec) {
      let h = varint(rec, 0), end = h[0], o = h[1], types = [];
      while (o < end) { const t = varint(rec, o); types.push(t[0]); o = t[1]; }
      const out = [];
      types.forEach(function (t) {
        const sizes = [0, 1, 2, 3, 4, 6, 8, 8, 0, 0];
        if (t < 10 && t !== 7) {
          const n = sizes[t];
          out.push(signed(rec, o, n, t));
          o += n;
        } else if (t === 7) {
          out.push(new DataView(rec.buffer, rec.byteOffset + o, 8).getFloat64(0));
          o += 8;
        } else {
          const len = t >= 12 ? Math.floor((t - 12) / 2) : 0;
          out.push(t % 2 ? new TextDecoder().decode(rec.subarray(o, o + len)) : null);
          o += len;
        }
      });
      return out;
    }
    function signed(rec, o, n, t) {
      if (t === 8) return 0;
      if (t === 9) return 1;
      let v = 0;
      for (let i = 0; i < n; i++) v = v * 256 + rec[o + i];
      if (n && rec[o] & 128) v -= Math.pow(2, 8 * n);
      return v;
    }
    // Every row of a table b-tree that reads; damaged pages are skipped.
    function rows(root) {
      const out = [], seen = new Set();
      (function walk(no, depth) {
        if (seen.has(no) || depth > 20) return;
        seen.add(no);
        const d = page(no);
        if (!d) return;
        const h = no === 1 ? 100 : 0, type = d[h], cells = be16(d, h + 3);
        if (type !== 5 && type !== 13) return;
        const ptrs = h + (type === 5 ? 12 : 8);
        for (let i = 0; i < cells; i++) {
          try {
            const c = be16(d, ptrs + 2 * i);
            if (type === 5) { walk(be32(d, c), depth + 1); continue; }
            const len = varint(d, c), id = varint(d, len[1]);
            out.push(columns(payload(d, id[1], len[0])));
          } catch (e) { /* a cell that does not read */ }
        }
        if (type === 5) walk(be32(d, h + 8), depth + 1);
      })(root, 0);
      return out;
    }
    let root = 0;
    rows(1).forEach(function (r) { if (r[0] === 'table' && r[1] === 'kv' && typeof r[3] === 'number') root = r[3]; });
    if (!root) return null;
    const kv = new Map();
    rows(root).forEach(function (r) {
      if (typeof r[0] === 'string' && typeof r[1] === 'number') {
        kv.set(r[0], Math.max(-2147483648, Math.min(2147483647, Math.trunc(r[1]))));
      }
    });
    return kv;
  }

  function importOld(db, done) {
    oldSave(function (rows) {
      if (!rows || !rows.size) { done(); return; }
      const n = ++storage.seq, t = db.transaction(STORES, 'readwrite', { durability: 'strict' });
      rows.forEach(function (v, k) {
        if (storage.values.has(k)) return;
        storage.values.set(k, v);
        storage.known.add(k);
        storage.imported++;
        STORES.forEach(function (name) { t.objectStore(name).put(record(k, v, n), k); });
      });
      t.oncomplete = function () { done(); };
      t.onabort = function () {
        // Held in memory and written with the next event.
        storage.needAll = true;
        done();
      };
    });
  }

  // ---------------------------------------------------------- one tab at a time
  let channel = null;
  try { channel = new BroadcastChannel(LOCK); } catch (e) { channel = null; }
  let holding = false;

  function card(text, button, onPress) {
    let c = document.getElementById('tabcard');
    if (!c) {
      const style = document.createElement('style');
      style.textContent =
        '#tabcard { position: fixed; inset: 0; z-index: 10; display: flex; align-items: center; justify-content: center;' +
        ' background: #16100dcc; }' +
        '#tabcard > div { width: min(80vw, 24em); padding: 1.4em 1.4em 1.2em; border-radius: 14px; background: #2c201a;' +
        ' box-shadow: 0 4px 24px #0008; text-align: center; }' +
        '#tabcard p { margin: 0 0 .4em; font: 700 18px/1.3 PawSans, "DejaVu Sans", system-ui, sans-serif; text-wrap: balance; }' +
        '#tabcard p + p { margin-bottom: 1.1em; font: 14px/1.4 system-ui, sans-serif; color: #cdb9a6; }' +
        '#tabcard button { font: 700 17px/1 system-ui, sans-serif; color: #2c201a; background: #f2b84b; border: 0;' +
        ' border-radius: 999px; padding: .8em 1.8em; min-height: 48px; box-shadow: 0 3px 0 #a8732a; cursor: pointer; }' +
        '#tabcard button:active { transform: scale(.96); background: #d9a03c; }' +
        '#tabcard button:focus-visible { outline: 3px solid #f3e6d8aa; outline-offset: 3px; }' +
        '#tabcard button:disabled { opacity: .6; }';
      document.head.appendChild(style);
      c = document.createElement('div');
      c.id = 'tabcard';
      c.setAttribute('role', 'dialog');
      c.setAttribute('aria-modal', 'true');
      c.setAttribute('aria-labelledby', 'tabcard-title');
      c.innerHTML = '<div><p id="tabcard-title"></p><p>Playing here stops the game there. Your progress comes along.</p>' +
        '<button type="button"></button></div>';
      document.body.appendChild(c);
    }
    c.querySelector('p').textContent = text;
    const b = c.querySelector('button');
    b.textContent = button;
    b.disabled = false;
    b.onclick = function () { b.disabled = true; onPress(); };
    c.hidden = false;
    try { b.focus({ preventScroll: true }); } catch (e) { /* not focusable yet */ }
    const l = document.getElementById('loading');
    if (l) l.hidden = true;
  }
  function hideCard() {
    const c = document.getElementById('tabcard');
    if (!c || c.hidden) return false;
    c.hidden = true;
    return true;
  }
  storage.card = function () {
    const c = document.getElementById('tabcard');
    return c && !c.hidden ? c.querySelector('p').textContent : '';
  };

  // Waits for the save's lock, then calls start once. Without Web Locks the
  // tab plays as before.
  function holdSave(start) {
    if (!navigator.locks || !navigator.locks.request) { start(); return; }
    let asked = false;
    try { asked = sessionStorage.getItem(TAKE_OVER) === '1'; sessionStorage.removeItem(TAKE_OVER); } catch (e) { /* no sessionStorage */ }
    let queue = new AbortController(), cardTimer = 0, stealTimer = 0;
    function granted() {
      clearTimeout(cardTimer);
      clearTimeout(stealTimer);
      // The loading line comes back where the card covered it (unless a
      // failure's message took its place).
      if (hideCard()) {
        const l = document.getElementById('loading'), m = document.getElementById('message');
        if (l && (!m || m.hidden)) l.hidden = false;
      }
      holding = true;
      return new Promise(function (release) {
        storage.release = release;
        start();
      });
    }
    function lostLock(e) {
      // Taken by a tab that stopped waiting for this one: stop at once.
      if (holding && e && e.name === 'AbortError') handOver(true);
    }
    function askOver() {
      if (channel) channel.postMessage({ take: 1 });
      stealTimer = setTimeout(function () {
        queue.abort();
        navigator.locks.request(LOCK, { steal: true }, granted).catch(lostLock);
      }, STEAL_AFTER_MS);
    }
    navigator.locks.request(LOCK, { signal: queue.signal }, granted).catch(function (e) {
      if (!queue.signal.aborted) lostLock(e);
    });
    if (asked) { askOver(); return; }
    // The card waits from the moment the game could start (the lock is
    // asked for earlier, while the wasm compiles).
    armCard = function () {
      if (holding || cardTimer) return;
      cardTimer = setTimeout(function () {
        card('pawchain is open in another tab.', 'Play here', askOver);
      }, CARD_AFTER_MS);
    };
  }
  let armCard = null;

  // Another tab asks for the save: what is held is written, the game stops,
  // and the lock goes to that tab.
  function handOver(now) {
    if (storage.stopped) return;
    const paw = Module.paw;
    if (paw && paw.running) {
      Module._pawweb_page_hidden();  // the quit calls: a held event ends and is written
      paw.running = false;
      clearTimeout(paw.timer);
      paw.asleep = false;
      try { Browser.mainLoop.pause(); } catch (e) { /* not started */ }
    }
    function stop() {
      storage.stopped = true;
      if (storage.db) storage.db.close();
      storage.db = null;
      holding = false;
      if (storage.release) storage.release();
      storage.release = null;
      card('pawchain is open in another tab.', 'Play here', function () {
        try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) { /* reload still waits its turn */ }
        location.reload();
      });
    }
    if (now) stop();
    else whenSaved(2000, stop);
  }
  if (channel) channel.onmessage = function (e) { if (e.data && e.data.take && holding) handOver(false); };

  // ---------------------------------------------------------- start
  let loadedText = null;
  storage.loaded = function () { return loadedText; };

  // The save is opened as soon as the page's script runs, while the wasm
  // compiles; the game's start (preRun) waits only for what is still to come.
  Module.preRun = Module.preRun || [];
  let idb = null;
  try { idb = window.indexedDB; } catch (e) { idb = null; }
  let done = false, waiting = false, timer = 0, openStart = 0;
  function finish(ok, why) {
    if (done) return;
    done = true;
    performance.mark('pawchain-save-read');
    clearTimeout(timer);
    storage.openMs = performance.now() - openStart;
    // Handed to another tab while still opening: this one never starts.
    if (storage.stopped) return;
    storage.mounted = ok;
    if (ok) {
      const lines = [];
      storage.values.forEach(function (v, k) { lines.push(k + ' ' + v); });
      loadedText = lines.join('\n');
      if (storage.needAll) schedule();
    } else {
      console.warn('pawchain: no browser storage (' + why + '); progress stays in memory');
    }
    if (waiting) removeRunDependency('pawchain-save');
  }
  // The connection is opened at once, beside the lock's asking: opening
  // reads and writes nothing, and its round trips (the browser's first
  // open of the site's storage is the slowest) are then out of the way
  // between the lock and the read. Closed under the page before the lock
  // comes (another tab upgrading or deleting the database), it is opened
  // again then.
  let early = null;  // {db} once open (db null: it failed or was closed since), {waits} until then
  function openEarly() {
    early = { waits: [] };
    openDb(function (db) {
      const waits = early.waits;
      early = { db: db };
      waits.forEach(function (f) { f(); });
    }, function () { if (early) early.db = null; });
  }
  // The connection for the read, once the lock is held: the early one when
  // it is open, else a new one.
  function connection(done) {
    if (early && early.waits) { early.waits.push(function () { connection(done); }); return; }
    const db = early && early.db;
    early = null;
    if (!db) { openDb(done); return; }
    watch(db, lost);
    done(db);
  }
  if (idb) {
    openEarly();
    holdSave(function () {
      openStart = performance.now();
      performance.mark('pawchain-save-lock');
      // Some private modes never answer: do not wait for ever.
      timer = setTimeout(function () { finish(false, 'no answer'); }, 4000);
      connection(function (db, why) {
        if (!db) { finish(false, why); return; }
        storage.db = db;
        readAll(db, function (got, err) {
          if (!got) { finish(false, err); return; }
          repair(db, got, function () {
            // Only into a save known to be empty: never over one that did not read.
            if (got.kv.size || got.copy.size || got.unread) { finish(true); return; }
            importOld(db, function () { finish(true); });
          });
        });
      });
    });
    Module.preRun.push(function () {
      if (done && !storage.stopped) return;
      waiting = true;
      addRunDependency('pawchain-save');
      if (armCard) armCard();
    });
  }
})();
