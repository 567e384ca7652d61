// The page side of the browser build: options from the address, saves on
// IndexedDB, WebGL drawing, canvas 2D labels, Web Audio, Pointer Events,
// page visibility and the script entry. Runs before the game's module starts.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var page = document.getElementById('stage');
  var canvas = document.getElementById('game');

  function showMessage(text) {
    var m = document.getElementById('message');
    m.textContent = text;
    m.hidden = false;
    var l = document.getElementById('loading');
    if (l) l.hidden = true;
  }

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
  // IndexedDB, one transaction per game event: storage.js.
  var storage = Module.pawStorage;
  paw.storage = storage;

  // The game's font, the one the desktop uses.
  Module.preRun.push(function () {
    if (!window.FontFace) return;
    addRunDependency('pawchain-font');
    var f = new FontFace('PawSans', 'url(DejaVuSans-Bold.ttf)');
    f.load().then(function (ff) { document.fonts.add(ff); }, function (e) {
      console.warn('pawchain: the font did not load (' + e + '); labels use the browser\'s bold sans-serif');
    }).then(function () { removeRunDependency('pawchain-font'); });
  });

  // ------------------------------------------------------------ drawing
  var VS = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aTint;' +
    'uniform vec2 uOut; varying vec2 vUv; varying vec4 vTint;' +
    'void main() { vUv = aUv; vTint = aTint;' +
    ' gl_Position = vec4(aPos.x / uOut.x * 2.0 - 1.0, 1.0 - aPos.y / uOut.y * 2.0, 0.0, 1.0); }';
  // Textures are premultiplied; the tint colours, the alpha fades.
  var FS_SRC = 'precision mediump float; uniform sampler2D uTex; varying vec2 vUv; varying vec4 vTint;' +
    'void main() { vec4 t = texture2D(uTex, vUv); gl_FragColor = vec4(t.rgb * vTint.rgb * vTint.a, t.a * vTint.a); }';
  var MAX_QUADS = 4096;
  var FLOATS_PER_VERTEX = 8;

  var gfx = {
    canvas: canvas,
    gl: null,
    textures: [null],  // handle -> {tex, w, h, opaque, ready}
    freeHandles: [],
    frames: 0,
    drawCalls: 0,
    pending: 0,
    lastFrameMs: 0,
    lost: false,
  };
  paw.gfx = gfx;

  function makeGl() {
    var gl = gfx.gl;
    function shader(type, src) {
      var s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost()) throw new Error(gl.getShaderInfoLog(s));
      return s;
    }
    var p = gl.createProgram();
    gl.attachShader(p, shader(gl.VERTEX_SHADER, VS));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, FS_SRC));
    gl.bindAttribLocation(p, 0, 'aPos');
    gl.bindAttribLocation(p, 1, 'aUv');
    gl.bindAttribLocation(p, 2, 'aTint');
    gl.linkProgram(p);
    gl.useProgram(p);
    gfx.uOut = gl.getUniformLocation(p, 'uOut');
    gl.uniform1i(gl.getUniformLocation(p, 'uTex'), 0);
    gfx.vertices = new Float32Array(MAX_QUADS * 4 * FLOATS_PER_VERTEX);
    gfx.vbo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, gfx.vbo);
    gl.bufferData(gl.ARRAY_BUFFER, gfx.vertices.byteLength, gl.DYNAMIC_DRAW);
    var idx = new Uint16Array(MAX_QUADS * 6);
    for (var i = 0, v = 0; i < idx.length; i += 6, v += 4) {
      idx[i] = v; idx[i + 1] = v + 1; idx[i + 2] = v + 2;
      idx[i + 3] = v; idx[i + 4] = v + 2; idx[i + 5] = v + 3;
    }
    // Quads past 16384 vertices would overflow 16-bit indices: MAX_QUADS stays below.
    gfx.ibo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gfx.ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
    var stride = FLOATS_PER_VERTEX * 4;
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, stride, 8);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, gl.FLOAT, false, stride, 16);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.disable(gl.DEPTH_TEST);
    gl.activeTexture(gl.TEXTURE0);
  }

  gfx.init = function () {
    var attrs = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
      preserveDrawingBuffer: params.has('manual'), powerPreference: 'low-power' };
    gfx.gl = canvas.getContext('webgl', attrs);
    if (!gfx.gl) return false;
    makeGl();
    canvas.addEventListener('webglcontextlost', function (e) {
      // Phones drop contexts under memory pressure: ask for it back.
      e.preventDefault();
      gfx.lost = true;
    });
    canvas.addEventListener('webglcontextrestored', function () {
      gfx.lost = false;
      for (var i = 1; i < gfx.textures.length; i++) if (gfx.textures[i]) gfx.textures[i].tex = null;
      makeGl();
      if (paw.running) { Module._pawweb_context_restored(); paw.wake(); }
    });
    return true;
  };

  function colour(c) { return [(c >> 16 & 255) / 255, (c >> 8 & 255) / 255, (c & 255) / 255]; }

  gfx.begin = function (outW, outH, bx, by, bw, bh, bar, backdrop) {
    gfx.t0 = performance.now();
    var gl = gfx.gl;
    if (gfx.lost) return;
    gl.viewport(0, 0, outW, outH);
    gl.uniform2f(gfx.uOut, outW, outH);
    gl.disable(gl.SCISSOR_TEST);
    var c = colour(bar);
    gl.clearColor(c[0], c[1], c[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    // WebGL counts scissor rows from the bottom.
    gl.scissor(bx, outH - by - bh, bw, bh);
    c = colour(backdrop);
    gl.clearColor(c[0], c[1], c[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  };

  // quads: [texture, x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a] each, corners
  // in the order of texture corners (0,0) (1,0) (1,1) (0,1). Runs of quads
  // with the same texture and blending go in one draw call.
  var UV = [0, 0, 1, 0, 1, 1, 0, 1];
  gfx.quads = function (heap, at, count) {
    var gl = gfx.gl;
    if (gfx.lost) return;
    var v = gfx.vertices, n = 0;
    var runs = gfx.runs || (gfx.runs = []);
    var runCount = 0, lastTex = null, lastBlend = null;
    gfx.pending = 0;
    for (var q = 0; q < count && n < MAX_QUADS; q++, at += 13) {
      var t = gfx.textures[heap[at] | 0];
      if (!t || !t.ready) { gfx.pending++; continue; }
      if (!t.tex) { gfx.pending++; continue; }  // lost with the context; the game makes it again
      var a = heap[at + 12];
      var blend = !(t.opaque && a >= 1);
      if (t !== lastTex || blend !== lastBlend) {
        runs[runCount++] = { tex: t.tex, blend: blend, first: n, count: 0 };
        lastTex = t;
        lastBlend = blend;
      }
      runs[runCount - 1].count++;
      var o = n * 4 * FLOATS_PER_VERTEX;
      for (var k = 0; k < 4; k++) {
        v[o++] = heap[at + 1 + k * 2];
        v[o++] = heap[at + 2 + k * 2];
        v[o++] = UV[k * 2];
        v[o++] = UV[k * 2 + 1];
        v[o++] = heap[at + 9];
        v[o++] = heap[at + 10];
        v[o++] = heap[at + 11];
        v[o++] = a;
      }
      n++;
    }
    if (n === 0) return;
    gl.bindBuffer(gl.ARRAY_BUFFER, gfx.vbo);
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, v.subarray(0, n * 4 * FLOATS_PER_VERTEX));
    var blendOn = null;
    for (var r = 0; r < runCount; r++) {
      var run = runs[r];
      if (run.blend !== blendOn) {
        if (run.blend) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
        blendOn = run.blend;
      }
      gl.bindTexture(gl.TEXTURE_2D, run.tex);
      gl.drawElements(gl.TRIANGLES, run.count * 6, gl.UNSIGNED_SHORT, run.first * 12);
      gfx.drawCalls++;
    }
  };

  gfx.end = function () {
    gfx.frames++;
    var now = performance.now();
    gfx.lastFrameMs = now - gfx.t0;
    if (!paw.timing.firstFrame) paw.timing.firstFrame = now;
    if (!paw.timing.firstCompleteFrame && gfx.pending === 0 && gfx.frames > 1) paw.timing.firstCompleteFrame = now;
    if (gfx.frames === 1) {
      var l = document.getElementById('loading');
      if (l) l.hidden = true;
    }
  };

  function newHandle(t) {
    var h = gfx.freeHandles.length ? gfx.freeHandles.pop() : gfx.textures.length;
    gfx.textures[h] = t;
    return h;
  }

  function upload(t, source) {
    var gl = gfx.gl;
    if (gfx.lost) return;
    t.tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t.tex);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
  }

  gfx.free = function (h) {
    var t = gfx.textures[h];
    if (!t) return;
    if (t.tex && !gfx.lost) gfx.gl.deleteTexture(t.tex);
    t.freed = true;
    gfx.textures[h] = null;
    gfx.freeHandles.push(h);
  };

  function opaque(ctx, w, h) {
    var d = new Uint32Array(ctx.getImageData(0, 0, w, h).data.buffer);
    for (var i = 0; i < d.length; i++) if ((d[i] >>> 24) !== 255) return false;
    return true;
  }

  // Big pictures (the map bands) are kept in IndexedDB as PNG, so a second
  // visit decodes instead of rasterising.
  var rasterDb = null;
  var rasterDbTried = false;
  function rasters() {
    if (rasterDbTried) return rasterDb;
    rasterDbTried = true;
    rasterDb = new Promise(function (resolve) {
      try {
        var req = indexedDB.open('pawchain-rasters', 1);
        req.onupgradeneeded = function () { req.result.createObjectStore('png'); };
        req.onsuccess = function () { resolve(req.result); };
        req.onerror = function () { resolve(null); };
      } catch (e) { resolve(null); }
    });
    return rasterDb;
  }
  function hash(s) {
    var h = 2166136261;
    for (var i = 0; i < s.length; i++) { h ^= s.charCodeAt(i); h = Math.imul(h, 16777619); }
    return (h >>> 0).toString(16) + '-' + s.length;
  }
  function cachedRaster(key) {
    return rasters().then(function (db) {
      if (!db) return null;
      return new Promise(function (resolve) {
        try {
          var r = db.transaction('png').objectStore('png').get(key);
          r.onsuccess = function () { resolve(r.result || null); };
          r.onerror = function () { resolve(null); };
        } catch (e) { resolve(null); }
      });
    });
  }
  function keepRaster(key, c) {
    if (!c.toBlob) return;
    c.toBlob(function (blob) {
      if (!blob) return;
      rasters().then(function (db) {
        if (!db) return;
        try { db.transaction('png', 'readwrite').objectStore('png').put(blob, key); } catch (e) { /* full: skip */ }
      });
    }, 'image/png');
  }

  function finishPicture(t, source, w, h) {
    gfx.loading--;
    if (t.freed) return null;
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var ctx = c.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(source, 0, 0, w, h);
    t.opaque = opaque(ctx, w, h);
    upload(t, c);
    t.ready = true;
    paw.invalidate();
    return c;
  }

  gfx.loading = 0;
  gfx.pictures = 0;  // pictures asked for since the start: a still screen asks for none
  gfx.spriteTexture = function (svg, w, h) {
    var t = { tex: null, w: w, h: h, opaque: false, ready: false };
    var handle = newHandle(t);
    gfx.loading++;
    gfx.pictures++;
    var big = h >= 256 && svg.length > 16384;
    var key = big ? hash(svg) + '@' + w + 'x' + h : null;
    function rasterise() {
      var url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      var img = new Image();
      img.onload = function () {
        URL.revokeObjectURL(url);
        var c = finishPicture(t, img, w, h);
        if (c && key) keepRaster(key, c);
      };
      img.onerror = function () {
        URL.revokeObjectURL(url);
        gfx.loading--;
        console.warn('pawchain: a picture could not be drawn by the browser');
      };
      img.src = url;
    }
    if (!key || !window.createImageBitmap) { rasterise(); return handle; }
    cachedRaster(key).then(function (blob) {
      if (!blob) { rasterise(); return; }
      createImageBitmap(blob).then(function (bmp) { finishPicture(t, bmp, w, h); }, rasterise);
    });
    return handle;
  };

  // Labels: white glyphs over a grey outline, tinted when drawn, wrapped at
  // word boundaries like the desktop's text engine.
  var textCanvas = null, textCtx = null;
  gfx.textTexture = function (text, px, outline, grey, wrap, align) {
    if (!textCanvas) {
      textCanvas = document.createElement('canvas');
      textCtx = textCanvas.getContext('2d', { willReadFrequently: false });
    }
    var ctx = textCtx;
    var font = px + 'px PawSans, "DejaVu Sans", Verdana, sans-serif';
    ctx.font = font;
    var lines = [];
    var paras = text.split('\n');
    for (var p = 0; p < paras.length; p++) {
      if (wrap <= 0) { lines.push(paras[p]); continue; }
      var words = paras[p].split(' ');
      var line = '';
      for (var i = 0; i < words.length; i++) {
        var tryLine = line ? line + ' ' + words[i] : words[i];
        if (line && ctx.measureText(tryLine).width > wrap) { lines.push(line); line = words[i]; }
        else line = tryLine;
      }
      lines.push(line);
    }
    var m = ctx.measureText('Hg');
    var ascent = m.fontBoundingBoxAscent || px * 0.93;
    var descent = m.fontBoundingBoxDescent || px * 0.24;
    var lineH = Math.ceil(ascent + descent);
    var widths = lines.map(function (l) { return Math.ceil(ctx.measureText(l).width); });
    var textW = Math.max(1, Math.max.apply(null, widths));
    var w = textW + 2 * outline, h = lines.length * lineH + 2 * outline;
    if (w > 4096 || h > 4096) return null;
    textCanvas.width = w;
    textCanvas.height = h;
    ctx.font = font;
    ctx.textBaseline = 'alphabetic';
    ctx.lineJoin = 'round';
    for (var pass = 0; pass < 2; pass++) {
      if (pass === 0 && outline <= 0) continue;
      for (var j = 0; j < lines.length; j++) {
        var x = outline + (align === 1 ? 0 : align === 2 ? textW - widths[j] : (textW - widths[j]) / 2);
        var y = outline + j * lineH + ascent;
        if (pass === 0) {
          ctx.strokeStyle = 'rgb(' + grey + ',' + grey + ',' + grey + ')';
          ctx.lineWidth = 2 * outline;
          ctx.strokeText(lines[j], x, y);
        } else {
          ctx.fillStyle = '#fff';
          ctx.fillText(lines[j], x, y);
        }
      }
    }
    var t = { tex: null, w: w, h: h, opaque: false, ready: true };
    upload(t, textCanvas);
    return { handle: newHandle(t), w: w, h: h };
  };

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
  // The canvas fills the whole screen, under the notch and the home bar too;
  // the game is told the safe-area insets, which its bars keep clear of.
  var insetProbe = document.createElement('div');
  insetProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(insetProbe);
  // A phone held sideways (a coarse pointer, a short side under 500 CSS px)
  // leaves the board too small to play: a card asks to turn it back, and
  // takes every touch meanwhile. The game itself goes on untouched.
  var turn = document.createElement('div');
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
  var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  var sentShape = '';
  function fit() {
    var r = canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      paw.invalidate();
    }
    var sideways = !!(coarse && coarse.matches) && r.width > r.height && Math.min(r.width, r.height) < 500;
    if (sideways && turn.hidden && paw.running) Module._pawweb_pointer(4, 0, 0, 0, 0);  // end a held press
    turn.hidden = !sideways;
    var cs = getComputedStyle(insetProbe);
    var shape = [r.width, r.height, cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft]
      .map(function (v) { return Math.max(0, Math.round(parseFloat(v) || 0)); });
    var key = shape.join(' ');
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
        syncFailures: storage.failures, sounds: sound.played, audio: !!sound.ready(), timing: paw.timing,
        failed: paw.failed || null, lost: gfx.lost, asleep: paw.asleep, sleeps: paw.sleeps, steps: steps.count,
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
    fit();
    paw.timing.navigationToStart = performance.now();
    paw.resolveReady();
  };

  if (!gfx.init()) {
    showMessage('This game needs WebGL, which this browser has switched off or does not offer. ' +
      'Try another browser, or turn on hardware acceleration.');
    paw.failed = 'no WebGL';
    // Nothing else starts.
    Module.preRun.unshift(function () { addRunDependency('no-webgl'); });
  }
  fit();
  void page;
})();
