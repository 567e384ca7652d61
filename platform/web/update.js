// The offline copy and its updates (after a11y.js). The game starts from the
// copy it has; only once its first complete frame is up does the page
// register the service worker, which looks for a new build. A new build
// installs in the background and waits: the map then says so, and a tap on
// the notice saves, switches to the new build and restarts. A board in
// progress is never interrupted: the notice shows on the map only.
(function () {
  'use strict';
  const paw = Module.paw;
  if (!('serviceWorker' in navigator) || location.protocol === 'file:' || /[?&]nosw\b/.test(location.search)) return;
  const sw = navigator.serviceWorker;
  let registration = null;
  let restarting = false;
  const HOUR_MS = 3600 * 1000;

  const button = document.createElement('button');
  button.id = 'update';
  button.type = 'button';
  button.hidden = true;
  button.textContent = 'A new version is ready: tap to restart';
  // Over the map's scenery, clear of its top bar and of the gear below it.
  button.style.cssText = 'position:fixed;left:50%;transform:translateX(-50%);' +
    'top:calc(env(safe-area-inset-top) + 25vh);z-index:2;width:max-content;max-width:92vw;' +
    'padding:.7em 1.2em;border:2px solid #ffe3a3;border-radius:999px;background:#f2a33a;color:#3a2110;' +
    'font:bold 15px/1.2 system-ui,sans-serif;box-shadow:0 3px 12px #0007;touch-action:manipulation;cursor:pointer';
  (document.getElementById('game').closest('main') || document.body).appendChild(button);

  function waitingBuild() {
    return registration && registration.waiting && sw.controller ? registration.waiting : null;
  }
  function refresh() {
    const show = !!waitingBuild() && paw.sceneName === 'main' && !restarting;
    if (show && button.hidden) paw.announce(button.textContent);
    button.hidden = !show;
  }
  paw.sceneListeners.push(refresh);

  function watch(reg) {
    registration = reg;
    refresh();
    // The look for a new build, now that the game is drawn.
    if (sw.controller) reg.update().catch(function () {});
    reg.addEventListener('updatefound', function () {
      const w = reg.installing;
      if (w) w.addEventListener('statechange', refresh);
    });
    // A page left open for days still hears of new builds.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') reg.update().catch(function () {});
    });
    setInterval(function () { reg.update().catch(function () {}); }, HOUR_MS);
  }

  // Progress first: the copy to the browser's storage must be done before
  // the page goes away.
  function saved() {
    const s = paw.storage;
    if (!s.mounted) return Promise.resolve();
    s.syncNow();
    return new Promise(function (resolve) {
      (function poll() {
        if (!s.syncing && !s.queued && !s.again) resolve();
        else setTimeout(poll, 20);
      })();
    });
  }

  button.addEventListener('click', function () {
    if (restarting) return;
    restarting = true;
    button.disabled = true;
    button.textContent = 'Restarting…';
    saved().then(function () {
      const w = waitingBuild();
      if (!w) { location.reload(); return; }
      sw.addEventListener('controllerchange', function () { location.reload(); });
      w.postMessage('pawchain-update');
      // Should the switch not come, the reload still brings the new build
      // once this page is gone.
      setTimeout(function () { location.reload(); }, 4000);
    });
  });

  function register() {
    paw.timing.updateCheck = performance.now();
    sw.register('sw.js').then(watch, function (e) { console.warn('pawchain: no offline copy: ' + e); });
  }
  // After the first complete frame (or, should pictures never finish, a
  // while after the start), never before: the start stays the copy's.
  const started = performance.now();
  (function whenDrawn() {
    if (paw.failed) return;
    if (paw.timing.firstCompleteFrame || performance.now() - started > 20000) setTimeout(register, 0);
    else setTimeout(whenDrawn, 100);
  })();
})();
