// The page side of the browser build: options from the address, saves on
// IndexedDB, Web Audio, Pointer Events, page visibility and the script
// entry (drawing: drawing.js; the loading screen: loading.js). Runs before
// the game's module starts.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const page = document.getElementById('stage');
  const canvas = document.getElementById('game');

  // In place of the loading screen (loading.js); retry: a "Try again" button.
  function showMessage(text, retry) { Module.pawLoad.fail(text, retry); }

  // ------------------------------------------------------------ options
  const paw = {
    manual: params.has('manual'),
    // Only these three options come from the address. Values go one a line,
    // so a line break in one cannot add an option of its own: control
    // characters become '?', which the option parser then refuses by name.
    arguments: function () {
      const a = [];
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
      paw.timer = setTimeout(paw.timerStep, Math.max(0, ms - performance.now()));
    },
    // The ticks that come due while asleep run from the timer; only a frame
    // to draw (or input) starts the animation frames again.
    timerSteps: 0,
    timerStep: function () {
      if (!paw.asleep) return;
      paw.timerSteps++;
      const next = Module._pawweb_timer_step();
      if (next < 0) { paw.wake(); return; }
      paw.timer = setTimeout(paw.timerStep, Math.max(0, next - performance.now()));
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
  // IndexedDB, one transaction per game event: storage.js.
  const storage = Module.pawStorage;
  paw.storage = storage;

  // The game's font, the one the desktop uses: loaded from the start, the
  // game's start (preRun) waits for it only if it is not here yet.
  if (window.FontFace) {
    let fontHere = false, fontWaited = false;
    new FontFace('PawSans', 'url(pawchain-font.woff2)').load().then(function (ff) { document.fonts.add(ff); }, function (e) {
      console.warn('pawchain: the font did not load (' + e + '); labels use the browser\'s bold sans-serif');
    }).then(function () {
      fontHere = true;
      if (fontWaited) removeRunDependency('pawchain-font');
    });
    Module.preRun.push(function () {
      if (fontHere) return;
      fontWaited = true;
      addRunDependency('pawchain-font');
    });
  }

  // ------------------------------------------------------------ drawing
  // WebGL, pictures and labels: drawing.js.
  const gfx = Module.pawGfx;
  paw.gfx = gfx;

  // ------------------------------------------------------------ sound: audio.js

  // ------------------------------------------------------------ size
  // The canvas fills the whole screen, under the notch and the home bar too;
  // the game is told the safe-area insets, which its bars keep clear of.
  const insetProbe = document.createElement('div');
  insetProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(insetProbe);
  // A phone held sideways (a coarse pointer, a short side under 500 CSS px)
  // leaves the board too small to play: a card asks to turn it back, and
  // takes every touch meanwhile. The game itself goes on untouched.
  const turn = document.createElement('div');
  turn.id = 'turn';
  turn.hidden = true;
  turn.setAttribute('role', 'alert');
  turn.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;align-items:center;' +
    'justify-content:center;gap:18px;background:#16100d;color:#f3e6d8;font:600 18px/1.4 system-ui,sans-serif;' +
    'text-align:center;touch-action:none';
  turn.innerHTML = '<div style="width:34px;height:58px;border:4px solid #f0b44c;border-radius:8px;' +
    'transform:rotate(-90deg)"></div><div>Turn your phone upright to play</div>';
  ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'click', 'contextmenu'].forEach(function (ev) {
    turn.addEventListener(ev, function (e) { e.preventDefault(); e.stopPropagation(); }, { passive: false });
  });
  document.body.appendChild(turn);
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  let sentShape = '';
  function fit() {
    const r = canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      paw.invalidate();
    }
    const sideways = !!(coarse && coarse.matches) && r.width > r.height && Math.min(r.width, r.height) < 500;
    if (sideways && turn.hidden && paw.running) Module._pawweb_pointer(4, 0, 0, 0, 0);  // end a held press
    turn.hidden = !sideways;
    const cs = getComputedStyle(insetProbe);
    const shape = [r.width, r.height, cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft]
      .map(function (v) { return Math.max(0, Math.round(parseFloat(v) || 0)); });
    const key = shape.join(' ');
    if (paw.running && key !== sentShape && shape[0] > 0 && shape[1] > 0) {
      sentShape = key;
      Module._pawweb_screen(shape[0], shape[1], shape[2], shape[3], shape[4], shape[5]);
      paw.wake();
    }
  }
  paw.fit = fit;
  paw.turnCard = turn;
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(canvas);

  // ------------------------------------------------------------ input
  function canvasXY(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(kind) {
    return function (e) {
      if (!paw.running) return;
      const mouse = e.pointerType === 'mouse';
      if (mouse && (kind === 1 || kind === 2) && e.button !== 0) return;
      if (kind === 1) {
        try { canvas.setPointerCapture(e.pointerId); } catch (x) { /* gone */ }
        armBack();
      }
      e.preventDefault();
      // A sleeping page first runs the ticks that came due, so the press
      // lands on the tick of its moment, not at the start of a long sleep
      // (which would make a quick tap a long hold).
      if (paw.asleep) Module._pawweb_timer_step();
      const p = canvasXY(e);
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
    paw.sound.pageHidden();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') { hidden(); return; }
    paw.sound.pageShown();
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
    if (paw.running && !turn.hidden) { armBack(); return; }  // the turn card takes it
    if (paw.running && Module._pawweb_back()) { armBack(); paw.wake(); }
  });
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape' || e.repeat || !paw.running || !turn.hidden) return;
    e.preventDefault();
    Module._pawweb_back();
    paw.wake();
  });

  // ------------------------------------------------------------ scripts
  // pawchain.script and pawchain.scriptAsync come from script_entry.js.
  window.pawchain = {
    ready: new Promise(function (resolve) { paw.resolveReady = resolve; }),
    stats: function () {
      return {
        frames: gfx.frames, drawCalls: gfx.drawCalls, lastFrameMs: gfx.lastFrameMs, loading: gfx.loading,
        pending: gfx.pending, textures: gfx.textures.length - 1 - gfx.freeHandles.length,
        pictures: gfx.pictures,
        persistent: storage.persistent, syncs: storage.syncs, copying: storage.syncing, syncing: storage.syncing || storage.queued || storage.again,
        syncFailures: storage.failures, sounds: paw.sound.played, audio: paw.sound.ready(), sound: paw.sound.stats(), timing: paw.timing,
        failed: paw.failed || null, lost: gfx.lost, asleep: paw.asleep, sleeps: paw.sleeps, timerSteps: paw.timerSteps, steps: steps.count,
        held: gfx.held, incompleteFrames: gfx.incomplete, hiddenQuads: gfx.hiddenQuads || 0, partFrames: gfx.damaged, partRects: gfx.damageRects, rasterised: gfx.rasterised, bundles: gfx.fetched.slice(),
        firstScreenBundles: gfx.firstScreenBundles, kept: gfx.kept,
      };
    },
    // A world point's place on the page, in CSS pixels from the viewport's corner.
    worldToPage: function (x, y) {
      const r = canvas.getBoundingClientRect();
      return { x: r.left + Module._pawweb_world_to_canvas(x, y, 0) * r.width / canvas.width,
        y: r.top + Module._pawweb_world_to_canvas(x, y, 1) * r.height / canvas.height };
    },
    loseContext: function () {
      const x = gfx.gl.getExtension('WEBGL_lose_context');
      if (!x) return false;
      x.loseContext();
      setTimeout(function () { x.restoreContext(); }, 50);
      return true;
    },
  };

  // Time spent in each animation-frame step (ticks and drawing), the last
  // 1024, for the measurements; kept in a fixed buffer.
  const steps = { times: new Float32Array(1024), count: 0, t0: 0 };
  Module.preMainLoop = function () {
    // false: the step is skipped (a first frame still waiting for its pictures).
    if (gfx.skipFrame()) return false;
    steps.t0 = performance.now();
  };
  Module.postMainLoop = function () { steps.times[steps.count++ & 1023] = performance.now() - steps.t0; };
  window.pawchain.stepTimes = function () {
    const n = Math.min(steps.count, 1024), out = [];
    for (let i = steps.count - n; i < steps.count; i++) out.push(steps.times[i & 1023]);
    return out;
  };

  Module.canvas = canvas;
  Module.print = function (t) { if (paw.capture) paw.capture.push(t); else console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.onRuntimeInitialized = function () { fit(); };
  const started = paw.started;
  paw.started = function () {
    started();
    fit();
    paw.timing.navigationToStart = performance.now();
    performance.mark('pawchain-started');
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
