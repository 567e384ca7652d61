// The C++ side's calls into the page (see web_backend.cpp and web_main.cpp).
// Each one hands over to the page object made in pre.js.
mergeInto(LibraryManager.library, {
  pw_page_arguments: function () { return allocateUTF8(Module.paw.arguments()); },
  pw_manual_clock: function () { return Module.paw.manual ? 1 : 0; },
  pw_storage_available: function () { return Module.paw.storage.mounted ? 1 : 0; },
  pw_storage_result: function (persistent) { Module.paw.storage.result(persistent !== 0); },
  pw_fatal: function (msg) { Module.paw.fatal(UTF8ToString(msg)); },
  pw_started: function () { Module.paw.started(); },
  pw_sleep_until: function (ms) { Module.paw.sleepUntil(ms); },
  pw_announce: function (line, len) { Module.paw.announce(UTF8ToString(line, len)); },
  pw_scene: function (name) { Module.paw.scene(UTF8ToString(name)); },

  pw_canvas_width: function () { return Module.paw.gfx.canvas.width; },
  pw_canvas_height: function () { return Module.paw.gfx.canvas.height; },
  pw_begin_frame: function (outW, outH, bx, by, bw, bh, bar, backdrop) {
    Module.paw.gfx.begin(outW, outH, bx, by, bw, bh, bar, backdrop);
  },
  pw_draw_quads: function (ptr, count) { Module.paw.gfx.quads(HEAPF32, ptr >> 2, count); },
  pw_end_frame: function () { Module.paw.gfx.end(); },
  pw_sprite_texture: function (file, bundle, cx, cy, cw, ch, opaque, w, h, need, ratio) {
    return Module.paw.gfx.spriteTexture(UTF8ToString(file), bundle, cx, cy, cw, ch, opaque !== 0, w, h, need, ratio);
  },
  pw_text_texture: function (text, len, px, outline, grey, wrap, align, wPtr, hPtr) {
    const t = Module.paw.gfx.textTexture(UTF8ToString(text, len), px, outline, grey, wrap, align);
    if (!t) return 0;
    HEAP32[wPtr >> 2] = t.w;
    HEAP32[hPtr >> 2] = t.h;
    return t.handle;
  },
  pw_free_texture: function (handle) { Module.paw.gfx.free(handle); },

  pw_audio_ready: function () { return Module.paw.sound.ready() ? 1 : 0; },
  pw_play_pcm: function (key, ptr, samples, rate) {
    Module.paw.sound.play(UTF8ToString(key), HEAP16, ptr >> 1, samples, rate);
  },
  pw_music: function (name) { Module.paw.sound.setMusic(UTF8ToString(name)); },
  pw_can_vibrate: function () { return Module.paw.sound.canVibrate() ? 1 : 0; },
  pw_vibrate: function (ptr, count) { Module.paw.sound.vibrate(HEAP32, ptr >> 2, count); },
});
