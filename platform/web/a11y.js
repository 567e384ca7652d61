// What the page tells a screen reader (after pre.js): the canvas is named
// after the scene on it, and a polite live region says the scene and the
// game's key moments (a level won or lost, the last three moves), which the
// game hands over through pw_announce. A page that cannot run the game hides
// the empty canvas so only its message is read.
(function () {
  'use strict';
  const paw = Module.paw;
  const canvas = document.getElementById('game');
  const SCENES = {
    main: 'The map: tap the level to play',
    play333: 'The board: drag through three or more matching cats',
    play: 'The practice board: drag through three or more matching cats',
    playMap2: 'The second map\'s board: tap a group of matching cats',
    level: 'The cats: level them up with fish and gems',
  };

  const region = document.createElement('div');
  region.id = 'announce';
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'true');
  // Visually hidden, still read.
  region.style.cssText = 'position:fixed;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;' +
    'clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;border:0';
  (canvas.closest('main') || document.body).appendChild(region);

  // Lines said close together are read together; the same line twice is
  // still read twice (the region is emptied first).
  const queued = [];
  let timer = 0;
  paw.announced = [];  // every line said, for the tests
  function say(line) {
    paw.announced.push(line);
    if (paw.announced.length > 50) paw.announced.shift();
    queued.push(line);
    if (timer) return;
    region.textContent = '';
    timer = setTimeout(function () {
      timer = 0;
      region.textContent = queued.join('. ');
      queued.length = 0;
    }, 100);
  }
  paw.announce = say;

  paw.sceneName = '';
  paw.sceneListeners = [];
  paw.scene = function (name) {
    paw.sceneName = name;
    const what = SCENES[name] || name;
    canvas.setAttribute('aria-label', 'pawchain: ' + what);
    say(what);
    for (let i = 0; i < paw.sceneListeners.length; i++) paw.sceneListeners[i](name);
  };

  function noGame() {
    const stage = document.getElementById('stage');
    if (stage) stage.hidden = true;
  }
  if (paw.failed) noGame();
  const fatal = paw.fatal;
  paw.fatal = function (text) {
    fatal(text);
    noGame();
  };
})();
