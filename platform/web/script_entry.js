// The page's script entry, for tests and tools (after pre.js, which makes
// window.pawchain):
//   pawchain.script(lines)       runs lines as --script does, output lines back;
//                                a bad line throws what the desktop prints.
//   pawchain.scriptAsync(lines)  the same, any length, in slices between
//                                frames; a Promise of the output lines.
(function () {
  'use strict';
  const paw = Module.paw;
  // Work per slice: a frame at 60 Hz keeps room to draw and take input.
  const SLICE_MS = 8;
  let running = false;  // a scriptAsync run is in progress
  let waiting = 0;      // scriptAsync runs started or queued, not finished
  let queue = Promise.resolve();

  function failure(msg, lines) {
    const e = new Error(msg);
    e.output = lines;
    return e;
  }

  // Copies text into the wasm heap for one call; freed by the caller.
  function toHeap(text) {
    const len = lengthBytesUTF8(text);
    const buf = _malloc(len + 1);
    stringToUTF8(text, buf, len + 1);
    return { buf: buf, len: len };
  }

  function check(text, async) {
    if (typeof text !== 'string') return 'script:1: expected text';
    if (!paw.running) return 'pawchain: the game is not running';
    if (running || (waiting && !async)) return 'pawchain: a scriptAsync run is still going (wait for its promise)';
    return null;
  }

  window.pawchain.script = function (text) {
    const bad = check(text);
    if (bad) throw failure(bad, []);
    const h = toHeap(text);
    const lines = [];
    paw.capture = lines;
    let msg;
    try {
      msg = UTF8ToString(Module._pawweb_script(h.buf, h.len));
    } finally {
      paw.capture = null;
      _free(h.buf);
      paw.wake();  // what the lines changed gets drawn
    }
    if (msg) throw failure(msg, lines);
    return lines;
  };

  function runAsync(text) {
    const bad = check(text, true);
    if (bad) return Promise.reject(failure(bad, []));
    const h = toHeap(text);
    try {
      Module._pawweb_script_async_begin(h.buf, h.len);
    } finally {
      _free(h.buf);
    }
    const lines = [];
    running = true;
    return new Promise(function (resolve, reject) {
      function slice() {
        let status;
        paw.capture = lines;
        try {
          status = Module._pawweb_script_async_step(SLICE_MS);
        } catch (e) {
          status = -2;
          reject(e);
        } finally {
          paw.capture = null;
          paw.wake();
        }
        if (status === 1) { setTimeout(slice, 0); return; }
        running = false;
        if (status === 0) resolve(lines);
        else if (status === -1) reject(failure(UTF8ToString(Module._pawweb_script_error()), lines));
      }
      slice();
    });
  }

  // A call starts at once; calls made while one runs wait their turn, in order.
  window.pawchain.scriptAsync = function (text) {
    const next = waiting === 0 ? runAsync(text) : queue.then(function () { return runAsync(text); });
    waiting++;
    const done = function () { waiting--; };
    queue = next.then(done, done);
    return next;
  };
})();
