// The page's drawing for the browser build: WebGL quads, pictures fetched in
// bundles and rasterised in slices between frames, canvas 2D labels.
// Module.pawGfx is picked up by pre.js; the game calls it through
// library.js.
//
// A frame that would show a picture not yet rasterised is not drawn at all
// (the canvas keeps the last frame, or the loading screen stays), unless the
// same picture is ready at another size, which stands in scaled. So no
// frame ever shows labels over missing pictures.
Module.pawGfx = (function () {
  'use strict';
  function paw() { return Module.paw; }

  const VS = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aTint;' +
    'uniform vec2 uOut; varying vec2 vUv; varying vec4 vTint;' +
    'void main() { vUv = aUv; vTint = aTint;' +
    ' gl_Position = vec4(aPos.x / uOut.x * 2.0 - 1.0, 1.0 - aPos.y / uOut.y * 2.0, 0.0, 1.0); }';
  // Textures are premultiplied; the tint colours, the alpha fades.
  const FS_SRC = 'precision mediump float; uniform sampler2D uTex; varying vec2 vUv; varying vec4 vTint;' +
    'void main() { vec4 t = texture2D(uTex, vUv); gl_FragColor = vec4(t.rgb * vTint.rgb * vTint.a, t.a * vTint.a); }';
  const MAX_QUADS = 4096;
  const FLOATS_PER_VERTEX = 8;
  // Main-thread work per task while pictures are rasterised, and the most
  // pixels drawn in one piece: both keep every task well under 50 ms on a
  // slow phone.
  const SLICE_MS = 8;
  const STRIP_PIXELS = 128 * 1024;

  const gfx = {
    canvas: null,
    gl: null,
    textures: [null],  // handle -> {tex, w, h, opaque, ready, failed, pic}
    freeHandles: [],
    frames: 0,
    held: 0,       // frames not shown because a picture was not ready
    incomplete: 0, // frames shown with a picture missing (a resized canvas only)
    firstScreenBundles: null,  // bundles fetched by the first complete frame
    drawCalls: 0,
    pending: 0,    // pictures the last frame waited for
    loading: 0,    // pictures asked for and not ready yet
    pictures: 0,   // pictures asked for since the start: a still screen asks for none
    rasterised: 0,
    lastFrameMs: 0,
    lost: false,
    bundles: [],   // index -> promise of {file: svg}
    fetched: [],   // bundle indexes fetched, in order
    firstAsked: [],  // the pictures asked for before the first complete frame
  };

  function makeGl() {
    const gl = gfx.gl;
    function shader(type, src) {
      const s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost()) throw new Error(gl.getShaderInfoLog(s));
      return s;
    }
    const p = gl.createProgram();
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
    const idx = new Uint16Array(MAX_QUADS * 6);
    for (let i = 0, v = 0; i < idx.length; i += 6, v += 4) {
      idx[i] = v; idx[i + 1] = v + 1; idx[i + 2] = v + 2;
      idx[i + 3] = v; idx[i + 4] = v + 2; idx[i + 5] = v + 3;
    }
    // Quads past 16384 vertices would overflow 16-bit indices: MAX_QUADS stays below.
    gfx.ibo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gfx.ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
    const stride = FLOATS_PER_VERTEX * 4;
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

  gfx.init = function (canvas) {
    gfx.canvas = canvas;
    const attrs = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
      // Retained between frames: a frame redraws only what changed.
      preserveDrawingBuffer: true, powerPreference: 'low-power' };
    try { gfx.gl = canvas.getContext('webgl', attrs); } catch (e) { gfx.gl = null; }
    if (!gfx.gl) return false;
    makeGl();
    canvas.addEventListener('webglcontextlost', function (e) {
      // Phones drop contexts under memory pressure: ask for it back.
      e.preventDefault();
      gfx.lost = true;
    });
    canvas.addEventListener('webglcontextrestored', function () {
      gfx.lost = false;
      for (let i = 1; i < gfx.textures.length; i++) if (gfx.textures[i]) gfx.textures[i].tex = null;
      gfx.latest = {};
      gfx.dropAhead();
      shownCount = -1;
      makeGl();
      if (paw().running) { Module._pawweb_context_restored(); paw().wake(); }
    });
    return true;
  };

  function colour(c) { return [(c >> 16 & 255) / 255, (c >> 8 & 255) / 255, (c & 255) / 255]; }

  // The frame's clear is put off until its quads are known to be drawable.
  const frame = { outW: 0, outH: 0, bx: 0, by: 0, bw: 0, bh: 0, bar: 0, backdrop: 0, held: false };
  let shownW = 0, shownH = 0;
  // Labels are drawn at once while this frame's share of time lasts (none
  // before the first screen is up), the rest between frames.
  const LABEL_MS = 4;
  let labelsUntil = 0;
  gfx.begun = 0;  // frames begun, shown or held
  gfx.begin = function (outW, outH, bx, by, bw, bh, bar, backdrop) {
    gfx.begun++;
    gfx.t0 = performance.now();
    labelsUntil = paw().timing.firstCompleteFrame ? gfx.t0 + LABEL_MS : 0;
    frame.same = bar === frame.bar && backdrop === frame.backdrop && bx === frame.bx && by === frame.by &&
      bw === frame.bw && bh === frame.bh;
    frame.outW = outW; frame.outH = outH; frame.bx = bx; frame.by = by; frame.bw = bw; frame.bh = bh;
    frame.bar = bar; frame.backdrop = backdrop; frame.held = false;
  };

  // Clears the rectangle d (x0, y0, x1, y1 from the top left) of the frame:
  // the bars' colour outside the game's box, its backdrop inside; then
  // leaves the scissor on the box's part of d for the quads.
  function clear(d) {
    const gl = gfx.gl;
    gl.viewport(0, 0, frame.outW, frame.outH);
    gl.uniform2f(gfx.uOut, frame.outW, frame.outH);
    gl.enable(gl.SCISSOR_TEST);
    scissor(d[0], d[1], d[2], d[3]);
    let c = colour(frame.bar);
    gl.clearColor(c[0], c[1], c[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    scissor(Math.max(d[0], frame.bx), Math.max(d[1], frame.by), Math.min(d[2], frame.bx + frame.bw),
      Math.min(d[3], frame.by + frame.bh));
    c = colour(frame.backdrop);
    gl.clearColor(c[0], c[1], c[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  }
  function scissor(x0, y0, x1, y1) {
    // WebGL counts scissor rows from the bottom.
    gfx.gl.scissor(x0, frame.outH - y1, Math.max(0, x1 - x0), Math.max(0, y1 - y0));
  }

  // Damage: the last shown frame's quads (texture identity, corners, tint)
  // are kept; a frame whose quads differ from them only in place (clouds
  // drifting, a button's pulse) is redrawn only inside the rectangles that
  // cover what changed, over the retained picture of the last frame. Each
  // change has its own rectangle (rectangles that meet are joined): one box
  // around a cloud and a pulsing button far below it would be half the
  // canvas, with every picture under it drawn again.
  let shown = new Float32Array(MAX_QUADS * 13), shownCount = -1;
  const now = new Float32Array(MAX_QUADS * 13);
  const MAX_RECTS = 6;
  const rects = new Float64Array((MAX_RECTS + 1) * 4);  // x0, y0, x1, y1 each, from the top left
  const FULL_SHARE = 0.5;  // damage above this share of the canvas: redraw it all
  gfx.damaged = 0;       // frames drawn in part
  gfx.damageRects = 0;   // rectangles those frames were drawn in
  // The next frame is drawn whole (the tests compare the two ways).
  gfx.redrawAll = function () {
    shownCount = -1;
    paw().invalidate();
  };
  // Grows the box b (x0, y0, x1, y1) over the corners of quad `at` of a.
  function extend(b, a, at) {
    for (let k = 0; k < 4; k++) {
      const x = a[at + 1 + k * 2], y = a[at + 2 + k * 2];
      if (x < b[0]) b[0] = x;
      if (y < b[1]) b[1] = y;
      if (x > b[2]) b[2] = x;
      if (y > b[3]) b[3] = y;
    }
  }
  const box = [0, 0, 0, 0];
  function area(i) { return (rects[i + 2] - rects[i]) * (rects[i + 3] - rects[i + 1]); }
  function meet(i, j) {
    return rects[i] <= rects[j + 2] && rects[j] <= rects[i + 2] && rects[i + 1] <= rects[j + 3] && rects[j + 1] <= rects[i + 3];
  }
  // Rectangle j into rectangle i; the last one moves into j's place.
  function join(i, j, n) {
    rects[i] = Math.min(rects[i], rects[j]); rects[i + 1] = Math.min(rects[i + 1], rects[j + 1]);
    rects[i + 2] = Math.max(rects[i + 2], rects[j + 2]); rects[i + 3] = Math.max(rects[i + 3], rects[j + 3]);
    const last = (n - 1) * 4;
    for (let k = 0; k < 4; k++) rects[j + k] = rects[last + k];
    return n - 1;
  }
  // Adds the box of a changed quad (in whole pixels, with the reach of
  // linear filtering) and joins what it meets; past MAX_RECTS the two
  // rectangles whose join grows the least become one.
  function addRect(n, W, H) {
    const i = n * 4;
    rects[i] = Math.max(0, Math.floor(box[0]) - 2); rects[i + 1] = Math.max(0, Math.floor(box[1]) - 2);
    rects[i + 2] = Math.min(W, Math.ceil(box[2]) + 2); rects[i + 3] = Math.min(H, Math.ceil(box[3]) + 2);
    if (rects[i + 2] <= rects[i] || rects[i + 3] <= rects[i + 1]) return n;  // off the canvas
    n++;
    for (let joined = true; joined;) {
      joined = false;
      for (let a = 0; a < n && !joined; a++) {
        for (let b = a + 1; b < n; b++) {
          if (meet(a * 4, b * 4)) { n = join(a * 4, b * 4, n); joined = true; break; }
        }
      }
    }
    if (n <= MAX_RECTS) return n;
    let best = Infinity, ba = 0, bb = 1;
    for (let p = 0; p < n; p++) {
      for (let q = p + 1; q < n; q++) {
        const grow = (Math.max(rects[p * 4 + 2], rects[q * 4 + 2]) - Math.min(rects[p * 4], rects[q * 4])) *
          (Math.max(rects[p * 4 + 3], rects[q * 4 + 3]) - Math.min(rects[p * 4 + 1], rects[q * 4 + 1])) -
          area(p * 4) - area(q * 4);
        if (grow < best) { best = grow; ba = p; bb = q; }
      }
    }
    // The join may now overlap another: the next change joins them; until
    // then their overlap is only drawn twice, the same both times.
    return join(ba * 4, bb * 4, n);
  }
  // The rectangles to redraw, in `rects`: how many (0 when nothing changed
  // on screen); the whole canvas when the frames cannot be compared.
  function damaged(count, resized) {
    const W = frame.outW, H = frame.outH;
    const same = !resized && count === shownCount && frame.same;
    let n = 0;
    for (let q = 0; same && q < count; q++) {
      const o = q * 13;
      for (let k = 0; k < 13; k++) {
        if (now[o + k] !== shown[o + k]) {
          box[0] = W; box[1] = H; box[2] = 0; box[3] = 0;
          extend(box, now, o);
          extend(box, shown, o);
          n = addRect(n, W, H);
          break;
        }
      }
    }
    shown.set(now.subarray(0, count * 13));
    shownCount = count;
    let total = 0;
    for (let i = 0; i < n; i++) total += area(i * 4);
    if (!same || total > FULL_SHARE * W * H) {
      rects[0] = 0; rects[1] = 0; rects[2] = W; rects[3] = H;
      return 1;
    }
    if (n > 0) { gfx.damaged++; gfx.damageRects += n; }
    return n;
  }

  // Until the first complete frame, a frame held for its pictures is tried
  // again once every picture and label asked for is made (or WAIT_MS
  // later, for what a later frame asks): each try is a whole frame's work,
  // which the pictures' copies need meanwhile.
  //
  // A visit that has the first screen kept waits less: the step after the
  // very first frame always runs (that frame is drawn before the first
  // tick, which puts the title card over the map, so the map's pictures are
  // not worth waiting for), a held frame waits only for its own pictures,
  // and those are copied first. Its pictures come from this phone, not the
  // network. A first visit keeps the longer wait: there the GPU is still
  // busy with the loading page when the game starts, and the old page's
  // teardown waits behind any frame drawn sooner (a blocking task of up to
  // half a second in Lighthouse).
  const WAIT_MS = 250;
  let heldAt = 0, tries = 0;
  const heldFor = [];
  function firstScreenKept() { return packed !== null; }
  gfx.skipFrame = function () {
    if (!heldAt) return false;
    const wait = firstScreenKept() ? tries > 1 && heldFor.some(waiting) : queue.length || gfx.loading > 0;
    if (wait && performance.now() - heldAt < WAIT_MS) return true;
    heldAt = 0;
    return false;
  };
  function waiting(t) { return !t.ready && !t.failed && !t.freed; }

  // The texture a quad shows: its own, or the same picture at another size
  // while its own is rasterised; null when there is none yet.
  gfx.latest = {};
  function drawable(t) {
    if (t.ready) return t.tex ? t : null;
    const s = t.pic && gfx.latest[t.pic];
    return s && s.ready && !s.freed && s.tex ? s : null;
  }

  // quads: [texture, x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a] each, corners
  // in the order of texture corners (0,0) (1,0) (1,1) (0,1). Runs of quads
  // with the same texture and blending go in one draw call.
  const UV = [0, 0, 1, 0, 1, 1, 0, 1];
  const use = [];
  gfx.quads = function (heap, at, count) {
    if (gfx.lost) { frame.held = true; return; }
    let q, t;
    gfx.pending = 0;
    wantedFrame++;
    heldFor.length = 0;
    if (!paw().timing.firstCompleteFrame) tries++;
    count = Math.min(count, MAX_QUADS);
    const hidden = coveredBelow(heap, at, count);
    gfx.hiddenQuads = hidden;
    for (q = 0; q < count; q++) {
      if (q < hidden) { use[q] = null; continue; }
      t = gfx.textures[heap[at + q * 13] | 0];
      use[q] = t ? (t.failed ? null : drawable(t)) : null;
      if (t && !t.failed && !use[q]) {
        gfx.pending++;
        t.wantedBy = wantedFrame;
        wantedNew = true;
        if (!paw().timing.firstCompleteFrame) heldFor.push(t);
      }
    }
    // A resized canvas has lost its old picture: draw what there is. A
    // download that failed before the first screen keeps its message up.
    const resized = frame.outW !== shownW || frame.outH !== shownH;
    if ((gfx.pending > 0 && !(resized && gfx.frames > 0)) || (Module.pawLoad.failedWith && !gfx.frames)) {
      frame.held = true;
      gfx.held++;
      if (!paw().timing.firstCompleteFrame) heldAt = performance.now();
      return;
    }
    for (q = 0; q < count; q++) {
      const src = at + q * 13, dst = q * 13;
      now[dst] = use[q] ? use[q].id : -1;
      for (let f = 1; f < 13; f++) now[dst + f] = heap[src + f];
    }
    const n = damaged(count, resized);
    for (let r = 0; r < n; r++) drawIn(heap, at, count, r * 4, n === 1 && rects[2] - rects[0] === frame.outW &&
      rects[3] - rects[1] === frame.outH);
  };

  // How many quads, from the first, lie under opaque pictures that cover
  // the whole output (the title card, with its mirrored copies on a tall
  // screen): those are not drawn, and the frame does not wait for their
  // pictures (the map under the card is made meanwhile).
  const spans = new Float64Array(16), corner = [0, 0, 0, 0];
  function coveredBelow(heap, at, count) {
    const W = frame.outW, H = frame.outH;
    let n = 0;
    for (let q = count - 1; q >= 0 && n < 8; q--) {
      const o = at + q * 13, t = gfx.textures[heap[o] | 0];
      if (!t || !t.opaque || t.failed || !(heap[o + 12] >= 1)) continue;
      corner[0] = Infinity; corner[1] = Infinity; corner[2] = -Infinity; corner[3] = -Infinity;
      extend(corner, heap, o);
      // Square to the output (a turn of 45 degrees covers its box only in part).
      let square = true;
      for (let k = 0; k < 4 && square; k++) {
        const x = heap[o + 1 + k * 2], y = heap[o + 2 + k * 2];
        square = (Math.abs(x - corner[0]) < 0.01 || Math.abs(x - corner[2]) < 0.01) &&
          (Math.abs(y - corner[1]) < 0.01 || Math.abs(y - corner[3]) < 0.01);
      }
      if (!square || corner[0] > 0.5 || corner[2] < W - 0.5) continue;
      spans[n * 2] = corner[1];
      spans[n * 2 + 1] = corner[3];
      n++;
      if (spansCover(n, H)) return q;
    }
    return 0;
  }
  // Whether the first n spans of `spans` together cover 0..H, without a gap
  // of half a pixel.
  function spansCover(n, H) {
    let reach = 0, grew = true;
    while (grew && reach < H - 0.5) {
      grew = false;
      for (let i = 0; i < n; i++) {
        if (spans[i * 2] <= reach + 0.5 && spans[i * 2 + 1] > reach) {
          reach = spans[i * 2 + 1];
          grew = true;
        }
      }
    }
    return reach >= H - 0.5;
  }

  // Clears rectangle r of `rects` and draws every quad that reaches into it
  // (all of them when whole), scissored to it.
  const d = [0, 0, 0, 0];
  function drawIn(heap, at, count, r, whole) {
    const gl = gfx.gl;
    d[0] = rects[r]; d[1] = rects[r + 1]; d[2] = rects[r + 2]; d[3] = rects[r + 3];
    clear(d);
    let v = gfx.vertices, n = 0;
    const runs = gfx.runs || (gfx.runs = []);
    let runCount = 0, lastTex = null, lastBlend = null;
    for (let q = 0; q < count; q++, at += 13) {
      const t = use[q];
      if (!t) continue;
      if (!whole) {
        box[0] = Infinity; box[1] = Infinity; box[2] = -Infinity; box[3] = -Infinity;
        extend(box, heap, at);
        if (box[2] < d[0] || box[0] > d[2] || box[3] < d[1] || box[1] > d[3]) continue;
      }
      const a = heap[at + 12];
      const blend = !(t.opaque && a >= 1);
      if (t !== lastTex || blend !== lastBlend) {
        runs[runCount++] = { tex: t.tex, blend: blend, first: n, count: 0 };
        lastTex = t;
        lastBlend = blend;
      }
      runs[runCount - 1].count++;
      let o = n * 4 * FLOATS_PER_VERTEX;
      for (let k = 0; k < 4; k++) {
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
    let blendOn = null;
    for (let i = 0; i < runCount; i++) {
      const run = runs[i];
      if (run.blend !== blendOn) {
        if (run.blend) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
        blendOn = run.blend;
      }
      gl.bindTexture(gl.TEXTURE_2D, run.tex);
      gl.drawElements(gl.TRIANGLES, run.count * 6, gl.UNSIGNED_SHORT, run.first * 12);
      gfx.drawCalls++;
    }
  }

  gfx.end = function () {
    if (frame.held) return;
    gfx.frames++;
    shownW = frame.outW;
    shownH = frame.outH;
    const now = performance.now();
    gfx.lastFrameMs = now - gfx.t0;
    const timing = paw().timing;
    if (!timing.firstFrame) timing.firstFrame = now;
    if (gfx.pending > 0) gfx.incomplete++;
    if (!timing.firstCompleteFrame && gfx.pending === 0) {
      timing.firstCompleteFrame = now;
      gfx.firstScreenBundles = gfx.fetched.slice();
      firstScreenShown();
      setTimeout(gfx.dropAhead, 5000);
      if (Module.pawLoad) Module.pawLoad.shown();
    }
  };

  let nextId = 1;
  function newHandle(t) {
    t.id = nextId++;  // handles are reused; ids tell textures apart for the damage
    const h = gfx.freeHandles.length ? gfx.freeHandles.pop() : gfx.textures.length;
    gfx.textures[h] = t;
    return h;
  }

  // A new texture, bound, smooth and clamped at its edges.
  function newTexture() {
    const gl = gfx.gl;
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return tex;
  }

  function upload(t, source) {
    if (gfx.lost) return;
    t.tex = newTexture();
    const gl = gfx.gl;
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
  }

  gfx.free = function (h) {
    const t = gfx.textures[h];
    if (!t) return;
    if (t.tex && !gfx.lost) gfx.gl.deleteTexture(t.tex);
    t.freed = true;
    if (t.pic && gfx.latest[t.pic] === t) delete gfx.latest[t.pic];
    gfx.textures[h] = null;
    gfx.freeHandles.push(h);
  };

  // ---------------------------------------------------------- bundles
  // Bundle 0 holds the map's first screen and comes with the game (the page
  // preloads it); bundle 1 is fetched once the first screen is up, so the
  // board's pictures are here before the player taps a level.
  gfx.bundle = function (i) {
    if (!gfx.bundles[i]) {
      gfx.fetched.push(i);
      // The first screen's pictures came with the page (index.html).
      const first = i === 0 && window.pawFirst && pawFirst.art;
      gfx.bundles[i] = first ? Promise.resolve(first) : Module.pawLoad.fetchText('art-' + i + '.json', i === 0).then(JSON.parse);
      gfx.bundles[i].catch(function (e) {
        gfx.bundles[i] = null;  // asked again by the next picture that needs it
        Module.pawLoad.failed('The game\'s pictures did not arrive (' + e.message + ').');
      });
    }
    return gfx.bundles[i];
  };

  // The bundle entry to draw a picture (or a window of it) from: for a tall
  // picture the tile "file@y0:y1" that holds the window, else the file.
  function entry(art, file, crop) {
    if (crop) {
      const prefix = file + '@';
      for (const k in art) {
        if (k.lastIndexOf(prefix, 0) !== 0) continue;
        const r = k.slice(prefix.length).split(':');
        if (+r[0] <= crop[1] && crop[1] + crop[3] <= +r[1]) return k;
      }
    }
    return art[file] !== undefined ? file : null;
  }

  // Each picture file is parsed once, into one image; a window of it (a
  // band of the map) is drawn from that image with a source rectangle, as
  // the desktop's windowed SVG shows it.
  const images = {};
  function image(file, svg) {
    // Parsed by the page already.
    if (!images[file] && window.pawFirst && pawFirst.art[file] === svg) {
      images[file] = pawFirst.image(file);
      images[file].catch(function () { delete images[file]; });
    }
    if (!images[file]) {
      images[file] = new Promise(function (resolve, reject) {
        const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
        const img = new Image();
        img.onload = function () { URL.revokeObjectURL(url); resolve(img); };
        img.onerror = function () { URL.revokeObjectURL(url); delete images[file]; reject(new Error('not a picture')); };
        img.src = url;
      });
    }
    return images[file];
  }

  // ---------------------------------------------------------- rasterising
  // Pictures wait here for the main thread; each task takes a few strips
  // and yields, so frames and input go on between them. A strip is drawn
  // into a small canvas and copied into its rows of the texture, so no
  // single copy of a big picture holds the thread either.
  const queue = [];
  const channel = new MessageChannel();
  let pumping = false;
  let strip = null, stripCtx = null;
  channel.port1.onmessage = pump;
  function schedule() {
    if (pumping) return;
    pumping = true;
    channel.port2.postMessage(0);
  }
  // What the last held frame waits for goes ahead of the rest: on a phone
  // the first frame after the first tick shows the title card and its
  // lines alone, while the map's pictures, asked for by the frame before,
  // wait under it.
  let wantedNew = false, wantedFrame = 0;
  function wanted(job) { return job.t && job.t.wantedBy === wantedFrame && firstScreenKept(); }
  function enqueue(job) {
    if (wanted(job)) wantedNew = true;
    queue.push(job);
    schedule();
  }
  function wantedFirst() {
    wantedNew = false;
    const front = [], rest = [];
    queue.forEach(function (j) { (wanted(j) ? front : rest).push(j); });
    if (!front.length || !rest.length) return;
    queue.length = 0;
    queue.push.apply(queue, front.concat(rest));
  }
  // While a kept visit's held frame waits for pictures still being decoded,
  // nothing else starts: one SVG drawn for the first time can take 100 ms
  // on a phone, and the title card would wait behind it. Until WAIT_MS.
  let resumeTimer = 0;
  function waitsForWanted(job) {
    if (wanted(job) || !heldAt || tries < 2 || !firstScreenKept() || !heldFor.some(waiting)) return false;
    const left = heldAt + WAIT_MS - performance.now();
    if (left <= 0) return false;
    if (!resumeTimer) resumeTimer = setTimeout(function () { resumeTimer = 0; schedule(); }, left + 1);
    return true;
  }
  function pump() {
    pumping = false;
    if (wantedNew) wantedFirst();
    const end = performance.now() + SLICE_MS;
    while (queue.length && performance.now() < end) {
      const job = queue[0];
      if (waitsForWanted(job)) return;
      if (job.label) { queue.shift(); job.label(); continue; }
      if (job.t.freed) { queue.shift(); gfx.loading--; if (job.kept) closeAll(job.bands); continue; }
      if (job.kept) {
        // A kept picture, decoded already: each band copied straight to its
        // rows of the texture, a band or more a task.
        const band = job.bands[job.at];
        if (job.bands.length === 1) upload(job.t, band);
        else {
          if (job.at === 0 && !allocate(job.t)) job.at = job.bands.length;
          else if (!gfx.lost && job.t.tex) {
            gfx.gl.bindTexture(gfx.gl.TEXTURE_2D, job.t.tex);
            gfx.gl.texSubImage2D(gfx.gl.TEXTURE_2D, 0, 0, job.row, gfx.gl.RGBA, gfx.gl.UNSIGNED_BYTE, band);
          }
        }
        job.row += band.height;
        if (++job.at >= job.bands.length) {
          queue.shift();
          closeAll(job.bands);
          finish(job.t);
        }
        continue;
      }
      if (job.row === 0 && !allocate(job.t)) { queue.shift(); finish(job.t); continue; }
      const rows = Math.min(job.h - job.row, Math.max(16, Math.floor(STRIP_PIXELS / job.w)));
      drawStrip(job, rows);
      job.row += rows;
      if (job.row >= job.h) {
        queue.shift();
        finish(job.t);
        if (job.full) keepRaster(job.keep, job.full);
        if (job.img.close) job.img.close();  // a decoded raster: its memory now
      }
    }
    if (queue.length) schedule();
  }

  function drawStrip(job, rows) {
    if (!strip) {
      strip = document.createElement('canvas');
      // A canvas on the CPU: its pixels go straight to the texture.
      stripCtx = strip.getContext('2d', { willReadFrequently: true });
    }
    if (strip.width !== job.w || strip.height !== rows) {
      strip.width = job.w;
      strip.height = rows;
    } else {
      stripCtx.setTransform(1, 0, 0, 1, 0, 0);
      stripCtx.clearRect(0, 0, job.w, rows);
    }
    stripCtx.setTransform(1, 0, 0, 1, 0, -job.row);
    const c = job.crop;
    if (c) stripCtx.drawImage(job.img, c[0], c[1], c[2], c[3], 0, 0, job.w, job.h);
    else stripCtx.drawImage(job.img, 0, 0, job.w, job.h);
    // The same edges as the page's own (index.html), so a picture is the
    // same whichever made it.
    if (job.t.opaque && !c && window.pawFirst && pawFirst.solidEdges) {
      pawFirst.solidEdges(stripCtx, job.w, rows, job.row === 0, job.row + rows >= job.h);
    }
    if (job.keep && !job.full) {
      job.full = document.createElement('canvas');
      job.full.width = job.w;
      job.full.height = job.h;
    }
    if (job.full) job.full.getContext('2d').drawImage(strip, 0, job.row);
    if (gfx.lost || !job.t.tex) return;
    const gl = gfx.gl;
    gl.bindTexture(gl.TEXTURE_2D, job.t.tex);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, job.row, gl.RGBA, gl.UNSIGNED_BYTE, strip);
  }

  // The texture of a picture, its pixels still to come; false without a context.
  function allocate(t) {
    if (gfx.lost) return false;
    t.tex = newTexture();
    const gl = gfx.gl;
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, t.w, t.h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    return true;
  }

  function finish(t) {
    gfx.loading--;
    if (t.freed) return;
    t.ready = true;
    gfx.rasterised++;
    if (t.pic) gfx.latest[t.pic] = t;
    Module.pawLoad.progress();
    paw().invalidate();
  }

  function failed(t, why) {
    gfx.loading--;
    t.failed = true;
    console.warn('pawchain: a picture could not be drawn by the browser (' + why + ')');
    Module.pawLoad.progress();
    paw().invalidate();
  }

  // keep: the picture is also kept as PNG for the next visit.
  function rasterise(t, entryKey, svg, crop, keep) {
    image(entryKey, svg).then(function (img) {
      if (t.freed) { gfx.loading--; return; }
      enqueue({ t: t, img: img, crop: crop, w: t.w, h: t.h, row: 0, keep: keep });
    }, function (e) { failed(t, e.message); });
  }

  // ---------------------------------------------------------- kept pictures
  // Pictures are kept in IndexedDB as PNG: every picture of the first
  // screen, and big ones (the map's tiles, the title) whenever made. A
  // later visit decodes them off the main thread and copies each to its
  // texture at once. The first screen's are read and decoded as soon as
  // the page starts, from the list the last visit left, so they are ready
  // when the game asks; their SVGs are then never parsed.
  //   "pics": "picture@WxH" -> {h: its SVG's hash, k: its bundle entry,
  //           blobs: a PNG a band of STRIP_PIXELS}
  //   "meta": "meta" -> {visit, first: [keys], used: {key: visit}, bytes: {key: n}}
  //           "first" -> the first screen's records in one (writePack)
  // The store stays bounded: a picture that changed is written over, and
  // what no visit of the last KEEP_VISITS used (an old build's picture, an
  // old screen size), or what is past KEEP_BYTES (the least recently used
  // first), is dropped once the first screen is up and kept.
  const KEEP_VISITS = 20;
  const KEEP_BYTES = 24 * 1024 * 1024;
  let keptDb = null;  // promise of the database, or null without one
  let meta = { visit: 0, first: [], used: {}, bytes: {} };
  const early = {};     // key -> {h, k, bmp: promise of an ImageBitmap or null}
  const firstKeys = [], firstPics = {};
  const keptEntries = {};  // bundle entry -> hash, of the pictures read early
  gfx.kept = { early: 0, hits: 0, written: 0, dropped: 0, pruned: 0 };
  const BITMAP = { premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none' };
  function req(r) {
    return new Promise(function (resolve) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function (e) { e.preventDefault(); resolve(null); };
    });
  }
  function openKept() {
    if (keptDb) return keptDb;
    keptDb = new Promise(function (resolve) {
      try {
        const r = indexedDB.open('pawchain-pictures', 2);
        r.onupgradeneeded = function () {
          // Version 1 kept "hash@picture@WxH" records that nothing pruned.
          const db = r.result;
          if (db.objectStoreNames.contains('png')) db.deleteObjectStore('png');
          if (!db.objectStoreNames.contains('pics')) db.createObjectStore('pics');
          if (!db.objectStoreNames.contains('meta')) db.createObjectStore('meta');
        };
        r.onsuccess = function () {
          const db = r.result;
          db.onversionchange = function () { db.close(); };
          resolve(db);
        };
        r.onerror = function (e) { e.preventDefault(); resolve(null); };
        r.onblocked = function () { resolve(null); };
      } catch (e) { resolve(null); }
    });
    return keptDb;
  }
  // The last visit's record and its first screen, each picture's decoding
  // started as it is read.
  function readKept() {
    return openKept().then(function (db) {
      if (!db) return;
      let t;
      try { t = db.transaction('meta'); } catch (e) { return; }
      const store = t.objectStore('meta');
      return Promise.all([req(store.get('meta')), req(store.get('first'))]).then(function (got) {
        const m = got[0], pack = got[1];
        if (m && typeof m.visit === 'number' && m.used && m.bytes) meta = m;
        if (!Array.isArray(meta.first)) meta.first = [];
        meta.visit++;
        if (!window.createImageBitmap || !pack || !Array.isArray(pack.blobs) || !Array.isArray(pack.index)) {
          firstKept(false);
          return;
        }
        packed = pack.index;
        let at = 0, batch = [], bands = 0;
        pack.index.forEach(function (p, i) {
          const blobs = pack.blobs.slice(at, at += p.sizes.length);
          gfx.kept.early++;
          // Asked a few bands at a time, a task each: the save's replies,
          // which the game's start waits for, get through in between.
          early[p.key] = { h: p.h, k: p.k, bmp: new Promise(function (resolve) {
            batch.push(function () { resolve(decode(blobs)); });
            bands += blobs.length;
            if (bands >= DECODES_A_TASK || i === pack.index.length - 1) {
              setTimeout(batch.forEach.bind(batch.splice(0), function (f) { f(); }), 0);
              bands = 0;
            }
          }) };
          keptEntries[p.k] = p.h;
        });
      });
    });
  }
  // Whether the first screen is kept, for the page (index.html), which then
  // leaves its pictures to be read here instead of making them itself.
  function firstKept(yes) {
    try {
      if (yes) localStorage.setItem('pawchain-first-kept', '1');
      else localStorage.removeItem('pawchain-first-kept');
    } catch (e) { /* no storage: the page makes them */ }
  }
  // The first screen's pictures, all in one record ("first" in "meta": one
  // read instead of one a picture), written again only when they changed.
  let packed = null;
  function writePack(db) {
    // In a fixed order, so the same first screen is not written again.
    const keys = meta.first.filter(function (k) { return meta.used[k] !== undefined; }).sort();
    let t;
    try { t = db.transaction('pics'); } catch (e) { return Promise.resolve(); }
    return Promise.all(keys.map(function (k) { return req(t.objectStore('pics').get(k)); })).then(function (recs) {
      const index = [], blobs = [];
      recs.forEach(function (rec, i) {
        if (!rec || !Array.isArray(rec.blobs)) return;
        index.push({ key: keys[i], h: rec.h, k: rec.k, sizes: rec.blobs.map(function (b) { return b.size; }) });
        blobs.push.apply(blobs, rec.blobs);
      });
      const same = packed && packed.length === index.length && index.every(function (p, i) {
        return packed[i].key === p.key && packed[i].h === p.h && packed[i].sizes.join() === p.sizes.join();
      });
      if (same || !index.length) return;
      try {
        const w = db.transaction('meta', 'readwrite');
        w.objectStore('meta').put({ index: index, blobs: blobs }, 'first');
        packed = index;
        return new Promise(function (resolve) {
          w.oncomplete = function () { firstKept(true); resolve(); };
          w.onabort = function () { resolve(); };
        });
      } catch (e) { /* full: skip */ }
    });
  }
  let keptRead = null;
  const DECODES_A_TASK = 8;
  // Every band of a kept picture decoded, or null.
  function decode(blobs) {
    return Promise.all(blobs.map(function (b) { return createImageBitmap(b, BITMAP); })).catch(function () { return null; });
  }
  function closeAll(bands) {
    if (bands) bands.forEach(function (b) { if (b && b.close) b.close(); });
  }
  function hash(s) {
    let h = 2166136261;
    for (let i = 0; i < s.length; i++) { h ^= s.charCodeAt(i); h = Math.imul(h, 16777619); }
    return (h >>> 0).toString(16) + '-' + s.length;
  }
  // The first screen is up: its pictures are the next visit's to read first.
  let afterFirstScreen = null;
  function firstScreenShown() {
    if (afterFirstScreen) setTimeout(afterFirstScreen, 0);
    afterFirstScreen = null;
    if (!firstKeys.length) return;
    meta.first = firstKeys;
    saveMeta();
  }

  let metaTimer = 0;
  function saveMeta() {
    if (metaTimer) return;
    metaTimer = setTimeout(function () {
      metaTimer = 0;
      openKept().then(function (db) {
        if (!db) return;
        try { db.transaction('meta', 'readwrite').objectStore('meta').put(meta, 'meta'); } catch (e) { /* full: skip */ }
      });
    }, 300);
  }
  function used(key) {
    if (meta.used[key] === meta.visit) return;
    meta.used[key] = meta.visit;
    saveMeta();
  }

  // Encoding waits until the first screen is up: it would only slow it.
  let toKeep = [];
  gfx.keepLater = function () {
    const next = toKeep.shift();
    if (!next) { toKeep = null; whenEncoded(gfx.pruneKept); return; }
    encode(next[0], next[1]);
    setTimeout(gfx.keepLater, 250);
  };
  function keepRaster(keep, c) {
    if (toKeep) toKeep.push([keep, c]);
    else encode(keep, c);
  }
  let encoding = 0;
  // Kept in bands of STRIP_PIXELS, each a PNG of its own, so a later visit
  // copies one band a task. One band a task here too: each is read back
  // from the GPU, and a whole big picture at once held the page for a frame
  // or more (with software GL, 50 ms for the title card).
  function encode(keep, c) {
    if (!c.toBlob) return;
    encoding++;
    const rows = Math.max(16, Math.floor(STRIP_PIXELS / c.width)), parts = [];
    let y = 0;
    (function band() {
      if (y >= c.height) { store(); return; }
      let b = c;
      if (c.height > rows) {
        b = document.createElement('canvas');
        b.width = c.width;
        b.height = Math.min(rows, c.height - y);
        b.getContext('2d').drawImage(c, 0, -y);
      }
      parts.push(new Promise(function (resolve) { b.toBlob(resolve, 'image/png'); }));
      y += rows;
      setTimeout(band, 0);
    })();
    function store() {
      Promise.all(parts).then(function (blobs) {
        if (blobs.some(function (b) { return !b; })) { encoding--; return; }
        const size = blobs.reduce(function (n, b) { return n + b.size; }, 0);
        openKept().then(function (db) {
          if (!db) { encoding--; return; }
          try {
            const t = db.transaction('pics', 'readwrite');
            t.objectStore('pics').put({ h: keep.h, k: keep.k, blobs: blobs }, keep.key);
            t.oncomplete = function () {
              encoding--;
              gfx.kept.written++;
              meta.bytes[keep.key] = size;
              used(keep.key);
            };
            t.onabort = function () { encoding--; };
          } catch (e) { encoding--; /* full: skip */ }
        });
      });
    }
  }
  function whenEncoded(f) {
    if (encoding) setTimeout(function () { whenEncoded(f); }, 250);
    else f();
  }

  // What no recent visit used, and the least recently used past the budget.
  gfx.pruneKept = function () {
    // Decoded for a first screen that did not ask for them (another size).
    for (const key in early) {
      early[key].bmp.then(closeAll);
      delete early[key];
    }
    if (firstKeys.length) meta.first = firstKeys;
    return openKept().then(function (db) {
      if (!db) return;
      let t;
      try { t = db.transaction(['pics', 'meta'], 'readwrite'); } catch (e) { return; }
      const pics = t.objectStore('pics');
      return req(pics.getAllKeys()).then(function (keys) {
        keys = keys || [];
        const order = keys.filter(function (k) { return typeof k === 'string'; }).sort(function (a, b) {
          return (meta.used[b] || 0) - (meta.used[a] || 0);
        });
        let total = 0, drop = [];
        order.forEach(function (k) {
          const at = meta.used[k] || 0, n = meta.bytes[k];
          total += typeof n === 'number' ? n : KEEP_BYTES;
          if (at <= meta.visit - KEEP_VISITS || (total > KEEP_BYTES && at < meta.visit)) drop.push(k);
        });
        keys.forEach(function (k) { if (typeof k !== 'string') drop.push(k); });
        drop.forEach(function (k) { pics.delete(k); delete meta.used[k]; delete meta.bytes[k]; });
        // Records no picture has any more.
        const held = {};
        order.forEach(function (k) { held[k] = true; });
        Object.keys(meta.used).forEach(function (k) { if (!held[k]) { delete meta.used[k]; delete meta.bytes[k]; } });
        t.objectStore('meta').put(meta, 'meta');
        gfx.kept.dropped += drop.length;
        return new Promise(function (resolve) { t.oncomplete = t.onabort = function () { resolve(); }; });
      }).then(function () { return writePack(db); }).then(function () { gfx.kept.pruned++; });
    });
  };

  // A kept picture, else rasterised (and kept). keep: {key, h, k}.
  function fromKept(t, svg, crop, keep) {
    keptRead.then(function () {
      const e = early[keep.key];
      delete early[keep.key];
      if (e && e.h === keep.h && e.k === keep.k) return e.bmp;
      if (e) e.bmp.then(closeAll);
      return openKept();
    }).then(function (db) {
      if (!db || Array.isArray(db)) return db;
      let r;
      try { r = db.transaction('pics').objectStore('pics').get(keep.key); } catch (x) { return null; }
      return req(r).then(function (rec) {
        if (!rec || rec.h !== keep.h || rec.k !== keep.k || !Array.isArray(rec.blobs)) return null;
        return decode(rec.blobs);
      });
    }).then(function (bands) {
      let rows = 0;
      if (bands) bands.forEach(function (b) { rows += b.width === t.w ? b.height : t.h + 1; });
      if (bands && (!bands.length || rows !== t.h)) { closeAll(bands); bands = null; }
      if (!bands) { rasterise(t, keep.k, svg, crop, keep); return; }
      if (t.freed) { gfx.loading--; closeAll(bands); return; }
      gfx.kept.hits++;
      used(keep.key);
      enqueue({ t: t, bands: bands, kept: true, at: 0, row: 0 });
    });
  }

  // While the game itself still downloads, the first screen's pictures are
  // fetched and parsed, so rasterising can start as soon as it asks; one at
  // a time, so the game's start is not held behind them. What the last
  // visit kept is read meanwhile, and its SVGs are left alone. On a first
  // visit the page rasterises them too, once the canvas has its size.
  gfx.warm = function () {
    keptRead = window.indexedDB ? readKept().catch(function () { /* nothing kept */ }) : Promise.resolve();
    Promise.all([gfx.bundle(0), keptRead]).then(function (got) {
      const art = got[0], skip = {};
      for (const k in keptEntries) if (k in art && keptEntries[k] === hash(art[k])) skip[k] = true;
      const files = Object.keys(art).filter(function (k) { return !skip[k]; });
      function next() {
        const k = files.shift();
        if (k !== undefined) image(k, art[k]).then(next, next);
      }
      // A visit that has the first screen kept parses the rest once it is up.
      if (packed && !paw().timing.firstCompleteFrame) afterFirstScreen = next;
      else next();
    }, function () { /* said when drawn */ });
    if (window.pawFirst) pawFirst.ready.then(function () { makeAhead(pawFirst); });
  };

  // Earlier builds kept big rasters in this database, under other keys.
  gfx.dropOldCaches = function () {
    try { indexedDB.deleteDatabase('pawchain-rasters'); } catch (e) { /* no storage */ }
  };

  // A picture (a window of it when cw > 0) at w x h pixels; drawn once its
  // bundle is here and it has been rasterised.
  gfx.spriteTexture = function (file, bundle, cx, cy, cw, ch, opaque, w, h, need, ratio) {
    const pic = file + (cw > 0 ? '#' + cx + ',' + cy + ',' + cw + ',' + ch : '');
    const crop = cw > 0 ? [cx, cy, cw, ch] : null;
    const made = ahead[pic + '@' + w + 'x' + h];
    if (!paw().timing.firstCompleteFrame) {
      const box = frameHeight(gfx.canvas.width, gfx.canvas.height);
      gfx.firstAsked.push({ frame: gfx.begun, file: file, bundle: bundle, crop: crop, opaque: opaque, share: box ? need / box : 0, ratio: ratio, w: w, h: h,
        entry: window.pawFirst ? entry(pawFirst.art, file, crop) : null, ahead: !!made });
    }
    gfx.pictures++;
    if (made) {
      delete ahead[pic + '@' + w + 'x' + h];
      made.opaque = opaque;
      gfx.aheadUsed++;
      made.asked = true;
      keepAhead(made);
      return newHandle(made);
    }
    const t = { tex: null, w: w, h: h, opaque: opaque, ready: false, failed: false, pic: pic };
    const handle = newHandle(t);
    gfx.loading++;
    Module.pawLoad.progress();
    make(t, file, bundle, crop);
    return handle;
  };

  // Rasterises the picture file (a window of it: crop) into t, once its
  // bundle is here.
  function make(t, file, bundle, crop) {
    const pic = t.pic, w = t.w, h = t.h;
    function from(art) {
      if (t.freed) { gfx.loading--; return; }
      const k = entry(art, file, crop);
      if (k === null) {
        // Not in its first bundle: a window no tile holds is drawn from the
        // whole picture, which waits in the other one.
        if (bundle !== 1) {
          if (!gfx.firstScreenBundles) console.warn('pawchain: ' + pic + ' is on the first screen but not in art-0.json');
          bundle = 1;
          gfx.bundle(1).then(from, lost);
          return;
        }
        failed(t, file + ' is not in the pictures');
        return;
      }
      const svg = art[k];
      // The first screen's pictures, at every size they take (a pulse).
      if (!paw().timing.firstCompleteFrame) firstPics[pic] = true;
      const first = firstPics[pic] === true;
      if ((first || (h >= 256 && svg.length > 16384)) && window.createImageBitmap && window.indexedDB) {
        const keep = { key: pic + '@' + w + 'x' + h, h: hash(svg), k: k };
        if (first && firstKeys.indexOf(keep.key) < 0) firstKeys.push(keep.key);
        fromKept(t, svg, crop, keep);
      } else {
        rasterise(t, k, svg, crop, null);
      }
    }
    function lost() {
      if (!t.freed) failed(t, 'its bundle did not arrive');
      else gfx.loading--;
    }
    gfx.bundle(bundle).then(from, lost);
  }

  // ---------------------------------------------------------- made ahead
  // The page brings the first screen's pictures and a table of the height
  // each is drawn at on the first frame, as a share of the 9:16 frame's
  // height (index.html, from platform/web/first_sizes.json). While the game
  // still downloads, each is rasterised at the very size the game will ask
  // for, worked out from the canvas as the game's own code rounds it; when
  // it asks, the texture is handed over. A size not foreseen is made when
  // asked, as any other.
  let ahead = {};  // 'picture@WxH' -> texture, until the game asks for it
  gfx.aheadMade = 0;
  gfx.aheadUsed = 0;

  // The 9:16 frame's height in an output of ow x oh pixels (render::letterbox).
  function frameHeight(ow, oh) {
    if (ow <= 0 || oh <= 0) return 0;
    return ow * 16 >= oh * 9 ? oh : Math.min(oh, Math.floor((ow * 16 + 4) / 9));
  }
  gfx.foresee = function (e, outW, outH) { return pawFirst.foresee(e, outW, outH); };
  // Only what the page made: on the offline copy's visits the pictures are
  // made as the game asks (reading the kept PNGs earlier held up the save's
  // own reads, and so the game's start).
  function makeAhead(first) {
    if (!first || !gfx.gl || gfx.lost || paw().running) return;
    if (first.useGl) first.useGl(gfx.gl);
    for (let i = 0; i < first.sizes.length; i++) {
      const e = first.sizes[i];
      const s = gfx.foresee(e, gfx.canvas.width, gfx.canvas.height);
      const key = s.pic + '@' + s.w + 'x' + s.h;
      if (ahead[key] || !first.made[key]) continue;
      const t = { tex: null, w: s.w, h: s.h, opaque: false, ready: false, failed: false, pic: s.pic };
      ahead[key] = t;
      gfx.loading++;
      gfx.aheadMade++;
      adopt(t, first.made[key], e);
    }
    Module.pawLoad.progress();
  }
  // A picture the page rasterised already, into a texture of this context;
  // a big one is kept as PNG for the next visit, as when made here.
  function adopt(t, m, e) {
    m.done.then(function (made) {
      if (t.freed || !made || gfx.lost) {
        if (made && !gfx.lost) gfx.gl.deleteTexture(made.tex);
        if (t.freed) gfx.loading--;
        else make(t, e.file, e.bundle, e.crop);
        return;
      }
      t.tex = made.tex;
      t.entry = e.entry;
      t.keepCanvas = made.canvas;
      made.canvas = null;
      finish(t);
      keepAhead(t);
    }, function () { make(t, e.file, e.bundle, e.crop); });
  }

  // A picture made ahead that the game took is one of the first screen's:
  // kept as PNG for the next visit like those made here.
  function keepAhead(t) {
    if (!t.asked || !t.keepCanvas) return;
    const c = t.keepCanvas;
    t.keepCanvas = null;
    if (!window.createImageBitmap || !window.indexedDB) return;
    const keep = { key: t.pic + '@' + t.w + 'x' + t.h, h: hash(pawFirst.art[t.entry]), k: t.entry };
    firstPics[t.pic] = true;
    if (firstKeys.indexOf(keep.key) < 0) firstKeys.push(keep.key);
    keepRaster(keep, c);
  }

  // What the first screen did not ask for goes, a while after it is up.
  gfx.dropAhead = function () {
    for (const k in ahead) {
      const t = ahead[k];
      if (t.tex && !gfx.lost) gfx.gl.deleteTexture(t.tex);
      t.freed = true;
      if (t.pic && gfx.latest[t.pic] === t) delete gfx.latest[t.pic];
    }
    ahead = {};
  };

  // Labels: white glyphs over a grey outline, tinted when drawn, wrapped at
  // word boundaries like the desktop's text engine.
  let textCanvas = null, textCtx = null;
  gfx.textTexture = function (text, px, outline, grey, wrap, align) {
    if (!textCanvas) {
      textCanvas = document.createElement('canvas');
      textCtx = textCanvas.getContext('2d', { willReadFrequently: true });
    }
    const ctx = textCtx;
    const font = px + 'px PawSans, "DejaVu Sans", Verdana, sans-serif';
    ctx.font = font;
    const lines = [];
    const paras = text.split('\n');
    for (let p = 0; p < paras.length; p++) {
      if (wrap <= 0) { lines.push(paras[p]); continue; }
      const words = paras[p].split(' ');
      let line = '';
      for (let i = 0; i < words.length; i++) {
        const tryLine = line ? line + ' ' + words[i] : words[i];
        if (line && ctx.measureText(tryLine).width > wrap) { lines.push(line); line = words[i]; }
        else line = tryLine;
      }
      lines.push(line);
    }
    const m = ctx.measureText('Hg');
    const ascent = m.fontBoundingBoxAscent || px * 0.93;
    const descent = m.fontBoundingBoxDescent || px * 0.24;
    const lineH = Math.ceil(ascent + descent);
    const widths = lines.map(function (l) { return Math.ceil(ctx.measureText(l).width); });
    const textW = Math.max(1, Math.max.apply(null, widths));
    const w = textW + 2 * outline, h = lines.length * lineH + 2 * outline;
    if (w > 4096 || h > 4096) return null;
    const t = { tex: null, w: w, h: h, opaque: false, ready: false };
    function draw() {
      if (t.freed) return;
      textCanvas.width = w;
      textCanvas.height = h;
      ctx.font = font;
      ctx.textBaseline = 'alphabetic';
      ctx.lineJoin = 'round';
      for (let pass = 0; pass < 2; pass++) {
        if (pass === 0 && outline <= 0) continue;
        for (let j = 0; j < lines.length; j++) {
          const x = outline + (align === 1 ? 0 : align === 2 ? textW - widths[j] : (textW - widths[j]) / 2);
          const y = outline + j * lineH + ascent;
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
      upload(t, textCanvas);
      t.ready = true;
    }
    if (performance.now() < labelsUntil) {
      draw();
    } else {
      enqueue({ label: function () { draw(); paw().invalidate(); }, t: t });
    }
    return { handle: newHandle(t), w: w, h: h };
  };

  return gfx;
})();
