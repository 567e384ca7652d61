// The page side of the browser build: options from the address, saves on
// IndexedDB, Web Audio, Pointer Events, page visibility and the script
// entry (drawing: drawing.js; the loading screen: loading.js). Runs before
// the game's module starts.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var page = document.getElementById('stage');
  var canvas = document.getElementById('game');

  // In place of the loading screen (loading.js); retry: a "Try again" button.
  function showMessage(text, retry) { Module.pawLoad.fail(text, retry); }

  // ------------------------------------------------------------ options
  var paw = {
    manual: params.has('manual'),
    // Only these three options come from the address. Values go one a line,
    // so a line break in one cannot add an option of its own: control
    // characters become '?', which the option parser then refuses by name.
    arguments: function () {
      var a = [];
      function clean(v) { return v.replace(/[\x00-\x1f\x7f]/g, '?'); }
      if (params.has('seed')) a.push('--seed', clean(params.get('seed')));
      if (params.has('scene')) a.push('--scene', clean(params.get('scene')));
      if (params.has('dev')) a.push('--dev');
      return a.join('\n');
    },
    fatal: function (text) {
      console.error('pawchain: ' + text);
      showMessage(text);
      paw.failed = text;
    },
    started: function () {
      paw.running = true;
    },
    // A still screen stops the animation frames (a phone's battery); input,
    // a picture that finished loading, a resize or a shown page start them.
    asleep: false,
    sleeps: 0,
    sleepUntil: function (ms) {
      if (paw.asleep) return;
      Browser.mainLoop.pause();
      paw.asleep = true;
      paw.sleeps++;
      paw.timer = setTimeout(paw.wake, Math.max(0, ms - performance.now()));
    },
    wake: function () {
      if (!paw.asleep) return;
      paw.asleep = false;
      clearTimeout(paw.timer);
      Browser.mainLoop.resume();
    },
    invalidate: function () {
      if (!paw.running) return;
      Module._pawweb_invalidate();
      paw.wake();
    },
    timing: { navigationToStart: 0, firstFrame: 0, firstCompleteFrame: 0 },
  };
  Module.paw = paw;

  // ------------------------------------------------------------ saves
  // The save folder /save lives in IndexedDB. SQLite writes to memory; a
  // sync copies the changed files to IndexedDB. A write is safe once the
  // sync that follows it has finished.
  var storage = {
    mounted: false,
    persistent: false,
    syncing: false,
    again: false,
    queued: false,
    syncs: 0,
    failures: 0,
    result: function (persistent) {
      storage.persistent = persistent;
      if (!persistent) {
        var n = document.getElementById('notice');
        n.textContent = 'This browser is not keeping data for this page (private window or storage full): ' +
          'you can play, but progress is lost when the page closes.';
        n.hidden = false;
      }
    },
    // After each write, coalesced: writes of one step make one sync, and a
    // write during a sync makes one more when it ends.
    schedule: function () {
      if (!storage.mounted) return;
      if (storage.syncing) { storage.again = true; return; }
      if (storage.queued) return;
      storage.queued = true;
      setTimeout(storage.syncNow, 0);
    },
    syncNow: function () {
      storage.queued = false;
      if (!storage.mounted) return;
      if (storage.syncing) { storage.again = true; return; }
      storage.syncing = true;
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        if (err) {
          storage.failures++;
          console.warn('pawchain: progress could not be written to the browser storage: ' + err);
          // Storage full or taken away: the game goes on, and says so.
          var n = document.getElementById('notice');
          n.textContent = 'The browser refused to keep your progress (storage full or switched off): ' +
            'you can play on, but what you do now may be lost when the page closes.';
          n.hidden = false;
        } else {
          storage.syncs++;
        }
        if (storage.again) { storage.again = false; storage.syncNow(); }
      });
    },
  };
  paw.storage = storage;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    var db = null;
    try { db = window.indexedDB; } catch (e) { db = null; }
    if (!db) return;
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('pawchain-save');
    var done = false;
    function finish(ok, why) {
      if (done) return;
      done = true;
      storage.mounted = ok;
      if (!ok) {
        console.warn('pawchain: no browser storage (' + why + '); progress stays in memory');
        try { FS.unmount('/save'); } catch (e) { /* already gone */ }
      }
      removeRunDependency('pawchain-save');
    }
    // Some private modes never answer: do not wait for ever.
    var timer = setTimeout(function () { finish(false, 'no answer'); }, 4000);
    try {
      FS.syncfs(true, function (err) {
        clearTimeout(timer);
        finish(!err, err && String(err));
      });
    } catch (e) {
      clearTimeout(timer);
      finish(false, String(e));
    }
  });

  // The game's font, the one the desktop uses.
  Module.preRun.push(function () {
    if (!window.FontFace) return;
    addRunDependency('pawchain-font');
    var f = new FontFace('PawSans', 'url(pawchain-font.woff2)');
    f.load().then(function (ff) { document.fonts.add(ff); }, function (e) {
      console.warn('pawchain: the font did not load (' + e + '); labels use the browser\'s bold sans-serif');
    }).then(function () { removeRunDependency('pawchain-font'); });
  });

  // ------------------------------------------------------------ drawing
  // WebGL, pictures and labels: drawing.js.
  var gfx = Module.pawGfx;
  paw.gfx = gfx;

  // ------------------------------------------------------------ sound
  var sound = {
    ctx: null,
    buffers: {},
    voices: 0,
    played: 0,
    ready: function () { return sound.ctx && sound.ctx.state === 'running'; },
    // Phones start audio only inside a gesture.
    unlock: function () {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      if (!sound.ctx) {
        try { sound.ctx = new AC(); } catch (e) { return; }
      }
      if (sound.ctx.state !== 'running') sound.ctx.resume();
    },
    play: function (key, heap, at, samples, rate) {
      var ctx = sound.ctx;
      if (!ctx || sound.voices >= 12) return;
      var b = sound.buffers[key];
      if (!b) {
        b = ctx.createBuffer(1, samples, rate);
        var d = b.getChannelData(0);
        for (var i = 0; i < samples; i++) d[i] = heap[at + i] / 32768;
        sound.buffers[key] = b;
      }
      var src = ctx.createBufferSource();
      src.buffer = b;
      src.connect(ctx.destination);
      sound.voices++;
      src.onended = function () { sound.voices--; };
      src.start();
      sound.played++;
    },
  };
  paw.sound = sound;
  ['pointerup', 'touchend', 'keydown'].forEach(function (ev) {
    window.addEventListener(ev, sound.unlock, { capture: true, passive: true });
  });

  // ------------------------------------------------------------ size
  function fit() {
    var r = canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      paw.invalidate();
    }
  }
  paw.fit = fit;
  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(canvas);

  // ------------------------------------------------------------ input
  function canvasXY(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(kind) {
    return function (e) {
      if (!paw.running) return;
      var mouse = e.pointerType === 'mouse';
      if (mouse && (kind === 1 || kind === 2) && e.button !== 0) return;
      if (kind === 1) {
        try { canvas.setPointerCapture(e.pointerId); } catch (x) { /* gone */ }
        armBack();
      }
      e.preventDefault();
      var p = canvasXY(e);
      Module._pawweb_pointer(kind, e.pointerId, mouse ? 1 : 0, p[0], p[1]);
      paw.wake();
    };
  }
  canvas.addEventListener('pointerdown', pointer(1));
  canvas.addEventListener('pointermove', pointer(0));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  // No long-press menu, no selection, no double-tap zoom, no pinch.
  ['contextmenu', 'selectstart', 'dblclick', 'gesturestart'].forEach(function (ev) {
    document.addEventListener(ev, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // ------------------------------------------------------------ page life
  function hidden() {
    if (!paw.running) return;
    Module._pawweb_page_hidden();
    if (storage.mounted) storage.syncNow();
    // No sound device kept awake behind a hidden page.
    if (sound.ctx && sound.ctx.state === 'running') { sound.ctx.suspend(); sound.paused = true; }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') { hidden(); return; }
    if (sound.paused) { sound.paused = false; sound.ctx.resume(); }
    if (paw.running) { Module._pawweb_page_shown(); paw.wake(); }
  });
  window.addEventListener('pagehide', hidden);

  // The browser's back (and Android's back gesture, and Escape) is the
  // game's back action: a history entry of our own catches it, and is put
  // back each time. It is first made at the first press: browsers skip
  // entries a page adds before the player has touched it.
  function armBack() {
    if (!history.state || !history.state.pawchain) history.pushState({ pawchain: 1 }, '');
  }
  window.addEventListener('popstate', function () {
    if (paw.running && Module._pawweb_back()) { armBack(); paw.wake(); }
  });
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape' || e.repeat || !paw.running) return;
    e.preventDefault();
    Module._pawweb_back();
    paw.wake();
  });

  // ------------------------------------------------------------ scripts
  // pawchain.script(lines) runs script lines as --script does and returns
  // their output lines; a bad line throws an Error whose message is what the
  // desktop prints for it.
  window.pawchain = {
    ready: new Promise(function (resolve) { paw.resolveReady = resolve; }),
    script: function (text) {
      if (!paw.running) throw new Error('pawchain: the game is not running');
      var len = lengthBytesUTF8(text);
      var buf = _malloc(len + 1);
      stringToUTF8(text, buf, len + 1);
      var lines = [];
      paw.capture = lines;
      var msg;
      try {
        msg = UTF8ToString(Module._pawweb_script(buf, len));
      } finally {
        paw.capture = null;
        _free(buf);
        paw.wake();  // what the lines changed gets drawn
      }
      if (msg) {
        var e = new Error(msg);
        e.output = lines;
        throw e;
      }
      return lines;
    },
    stats: function () {
      return {
        frames: gfx.frames, drawCalls: gfx.drawCalls, lastFrameMs: gfx.lastFrameMs, loading: gfx.loading,
        pending: gfx.pending, textures: gfx.textures.length - 1 - gfx.freeHandles.length,
        persistent: storage.persistent, syncs: storage.syncs, copying: storage.syncing, syncing: storage.syncing || storage.queued || storage.again,
        syncFailures: storage.failures, sounds: sound.played, audio: !!sound.ready(), timing: paw.timing,
        failed: paw.failed || null, lost: gfx.lost, asleep: paw.asleep, sleeps: paw.sleeps, steps: steps.count,
        held: gfx.held, incompleteFrames: gfx.incomplete, partFrames: gfx.damaged, rasterised: gfx.rasterised, bundles: gfx.fetched.slice(),
        firstScreenBundles: gfx.firstScreenBundles,
      };
    },
    // A world point's place on the page, in CSS pixels from the viewport's corner.
    worldToPage: function (x, y) {
      var r = canvas.getBoundingClientRect();
      return { x: r.left + Module._pawweb_world_to_canvas(x, y, 0) * r.width / canvas.width,
        y: r.top + Module._pawweb_world_to_canvas(x, y, 1) * r.height / canvas.height };
    },
    loseContext: function () {
      var x = gfx.gl.getExtension('WEBGL_lose_context');
      if (!x) return false;
      x.loseContext();
      setTimeout(function () { x.restoreContext(); }, 50);
      return true;
    },
  };

  // Time spent in each animation-frame step (ticks and drawing), the last
  // 1024, for the measurements; kept in a fixed buffer.
  var steps = { times: new Float32Array(1024), count: 0, t0: 0 };
  Module.preMainLoop = function () { steps.t0 = performance.now(); };
  Module.postMainLoop = function () { steps.times[steps.count++ & 1023] = performance.now() - steps.t0; };
  window.pawchain.stepTimes = function () {
    var n = Math.min(steps.count, 1024), out = [];
    for (var i = steps.count - n; i < steps.count; i++) out.push(steps.times[i & 1023]);
    return out;
  };

  Module.canvas = canvas;
  Module.print = function (t) { if (paw.capture) paw.capture.push(t); else console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.onRuntimeInitialized = function () { fit(); };
  var started = paw.started;
  paw.started = function () {
    started();
    paw.timing.navigationToStart = performance.now();
    paw.resolveReady();
  };

  if (!gfx.init(canvas)) {
    showMessage('This game needs WebGL, which this browser has switched off or does not offer. ' +
      'Try another browser, or turn on hardware acceleration.', true);
    paw.failed = 'no WebGL';
    // Nothing else starts.
    Module.preRun.unshift(function () { addRunDependency('no-webgl'); });
  }
  fit();
  void page;
})();
