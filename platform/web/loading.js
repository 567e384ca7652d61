// The loading screen's bar and the downloads it counts: the wasm (compiled
// while it streams in), the font and the first pictures' bundle by bytes,
// then the first screen's pictures as they are rasterised. A download that
// breaks, or stalls, ends in a message and a "Try again" button (index.html
// holds the screen itself, so it is painted before any of this arrives).
Module.pawLoad = (function () {
  'use strict';
  const load = {
    bytes: 0,           // received so far, of window.pawFirstBytes
    shownAt: 0,         // when the first complete frame was shown
    failedWith: null,
    lastNews: performance.now(),
  };
  // Bytes are most of the wait; rasterising the first screen is the rest.
  const BYTES_SHARE = 0.8;
  // No byte and no picture for this long before the first frame: a stall.
  const STALL_MS = 30000;

  function el(id) { return document.getElementById(id); }

  // After "Try again": past the caches, until the game shows.
  let fresh = false;
  try { fresh = sessionStorage.getItem('pawchain-retry') === '1'; } catch (e) { /* no storage */ }
  function get(url) { return fresh ? fetch(url, { cache: 'reload' }) : fetch(url); }

  // The bar and its text change at most every BAR_MS: news comes with each
  // piece of the download and each picture, and every change of the page
  // costs the main thread a frame of style, layout and paint, which the
  // pictures need.
  const BAR_MS = 150;
  let barDue = 0;
  load.progress = function () {
    load.lastNews = performance.now();
    if (load.shownAt || load.failedWith || barDue) return;
    barDue = setTimeout(showProgress, BAR_MS);
  };
  function showProgress() {
    barDue = 0;
    if (load.shownAt || load.failedWith) return;
    const gfx = Module.pawGfx;
    const total = window.pawFirstBytes || 1;
    const bytes = Math.min(1, load.bytes / total);
    const asked = gfx.rasterised + gfx.loading;
    const pictures = asked ? gfx.rasterised / asked : 0;
    // New pictures asked for add work: the bar waits for them rather than
    // going back.
    const f = Math.max(load.shownFraction || 0, BYTES_SHARE * bytes + (1 - BYTES_SHARE) * pictures);
    load.shownFraction = f;
    const bar = el('bar');
    if (bar) {
      // Once the files are here the pictures come in many small steps: a
      // transition would lay the page out again on every frame meanwhile.
      if (bytes >= 1) bar.firstChild.style.transition = 'none';
      bar.firstChild.style.width = (100 * f).toFixed(1) + '%';
    }
    const l = el('loading');
    if (l) l.setAttribute('aria-valuenow', String(Math.round(100 * f)));
    const text = el('loadtext');
    if (text) {
      text.textContent = bytes < 1 ? 'Loading… ' + Math.round(load.bytes / 1024) + ' of ' + Math.round(total / 1024) + ' KB'
        : asked ? 'Drawing the pictures… ' + gfx.rasterised + ' of ' + asked : 'Starting…';
    }
  }

  // Shows the failure instead of the loading screen; retry reloads the page.
  load.fail = function (text, retry) {
    if (load.failedWith) return;
    load.failedWith = text;
    const m = el('message');
    el('messagetext').textContent = text;
    el('retry').hidden = !retry;
    m.hidden = false;
    const l = el('loading');
    if (l) l.hidden = true;
  };

  // A download failed: before the first screen the game cannot go on;
  // after it, a picture stays missing and the game says so on the console.
  load.failed = function (text) {
    console.warn('pawchain: ' + text);
    if (load.shownAt) return;
    load.fail(text + ' Check the connection and try again.', true);
    if (Module.paw) Module.paw.failed = text;
  };

  // The body of url as text, its bytes counted on the bar when counted.
  load.fetchText = function (url, counted) {
    return get(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return counted ? counting(r) : r;
    }).then(function (r) { return r.text(); });
  };

  // The same response, its bytes counted as they arrive.
  function counting(r) {
    if (!r.body || !window.ReadableStream) return r;
    const reader = r.body.getReader();
    const stream = new ReadableStream({
      pull: function (c) {
        return reader.read().then(function (p) {
          if (p.done) { c.close(); return; }
          load.bytes += p.value.byteLength;
          load.progress();
          c.enqueue(p.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); },
    });
    return new Response(stream, { headers: r.headers, status: r.status });
  }

  // Counts a response's bytes from a copy of it, so the response itself
  // keeps its address (the browser caches the wasm's compiled code by it).
  function countCopy(r) {
    if (!r.body || !r.clone) return;
    const reader = r.clone().body.getReader();
    (function next() {
      reader.read().then(function (p) {
        if (p.done) return;
        load.bytes += p.value.byteLength;
        load.progress();
        next();
      }, function () { /* the original fails too, and says so */ });
    })();
  }

  // The wasm compiles while it downloads; a broken or partial file fails
  // here.
  Module.instantiateWasm = function (imports, receive) {
    get('pawchain.wasm').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      if (WebAssembly.instantiateStreaming && (r.headers.get('Content-Type') || '').indexOf('application/wasm') === 0) {
        countCopy(r);
        return WebAssembly.instantiateStreaming(r, imports);
      }
      return counting(r).arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
    }).then(function (result) {
      performance.mark('pawchain-wasm');
      receive(result.instance, result.module);
    }, function (e) {
      load.failed('The game did not download completely (' + (e && e.message || e) + ').');
    });
    return {};
  };

  // The first complete frame is up: the screen goes and the rest of the
  // pictures come in the background. update.js then registers the offline
  // copy, whose downloads no longer compete with the first screen's.
  load.shown = function () {
    if (load.shownAt) return;
    load.shownAt = performance.now();
    try { sessionStorage.removeItem('pawchain-retry'); } catch (e) { /* no storage */ }
    const l = el('loading');
    if (l) l.hidden = true;
    // The game's own frame takes the title card's place, pixel for pixel.
    const splash = el('splash');
    if (splash) {
      splash.hidden = true;
      splash.textContent = '';
    }
    el('game').classList.remove('waiting');
    setTimeout(function () { Module.pawGfx.bundle(1); Module.pawGfx.dropOldCaches(); }, 0);
    // Kept for the next visit once the map is up: the intro card leaves two
    // seconds after this frame, and the map's first frames come first.
    setTimeout(Module.pawGfx.keepLater, 3000);
  };

  const watch = setInterval(function () {
    if (load.shownAt || load.failedWith) { clearInterval(watch); return; }
    if (performance.now() - load.lastNews > STALL_MS) {
      load.failed('The download stopped.');
    }
  }, 2000);

  return load;
})();
Module.pawGfx.warm();
