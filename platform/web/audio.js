// The page's sound: Web Audio for the effects and the music, and the
// Vibration API for haptics. Runs after pre.js, which made Module.paw.
//
// The audio context is made in the first gesture (phones allow no sound
// before one). It rests (suspended) after IDLE_MS of silence, and while the
// page is hidden, and wakes at the next press or sound. The music is a loop
// the game renders into a buffer, a slice at a time between frames, once
// sound is unlocked; with music off none of that happens.
(function () {
  'use strict';
  const paw = Module.paw;
  const IDLE_MS = 3000;
  const MAX_VOICES = 12;
  const MUSIC_RATE = 22050;        // the tunes keep well under this rate's limit
  const SLICE = MUSIC_RATE;        // one second of music per slice: a few ms each
  const DUCK_GAIN = 0.45;          // as audio/music.h
  const DUCK_ATTACK = 0.03 / 3;    // time constants of setTargetAtTime
  const DUCK_RELEASE = 0.45 / 3;
  const FADE_OUT = 0.25;

  const sound = {
    ctx: null,
    buffers: {},
    voices: 0,
    played: 0,
    hidden: false,   // suspended with the page
    idle: false,     // suspended after a silence
    held: false,     // a finger or button is down
    idleTimer: 0,
    suspends: 0,
    vibrations: 0,
    music: {
      want: '',          // the game's tune of the moment ('' for none)
      tunes: {},         // name -> { data: Float32Array while rendering, buffer: AudioBuffer once done }
      rendering: '',
      source: null,
      playing: '',
      gain: null,
      slices: 0,
    },

    // Sound may play: unlocked by a gesture (resting is no obstacle: the
    // next sound wakes it).
    ready() { return !!sound.ctx && sound.ctx.state !== 'closed'; },

    unlock() {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      if (!sound.ctx) {
        try { sound.ctx = new AC(); } catch (e) { return; }
        sound.syncMusic();
      }
      sound.wake();
    },

    wake() {
      const ctx = sound.ctx;
      if (!ctx || sound.hidden) return;
      sound.idle = false;
      if (ctx.state !== 'running') ctx.resume();
      sound.restLater();
    },

    // Rests the context after a silence: no music, no voice, no finger down.
    restLater() {
      if (sound.idleTimer) clearTimeout(sound.idleTimer);
      sound.idleTimer = 0;
      if (!sound.ctx || sound.music.source || sound.voices > 0 || sound.held) return;
      sound.idleTimer = setTimeout(() => {
        sound.idleTimer = 0;
        const ctx = sound.ctx;
        if (!ctx || sound.music.source || sound.voices > 0 || sound.held || ctx.state !== 'running') return;
        ctx.suspend();
        sound.idle = true;
        sound.suspends++;
      }, IDLE_MS);
    },

    play(key, heap, at, samples, rate) {
      const ctx = sound.ctx;
      if (!ctx || sound.voices >= MAX_VOICES) return;
      sound.wake();
      let b = sound.buffers[key];
      if (!b) {
        b = ctx.createBuffer(1, samples, rate);
        const d = b.getChannelData(0);
        for (let i = 0; i < samples; i++) d[i] = heap[at + i] / 32768;
        sound.buffers[key] = b;
      }
      const src = ctx.createBufferSource();
      src.buffer = b;
      src.connect(ctx.destination);
      sound.voices++;
      src.onended = () => {
        sound.voices--;
        sound.restLater();
      };
      src.start();
      sound.played++;
      sound.duck(b.duration);
    },

    // The music dips while an effect sounds.
    duck(seconds) {
      const g = sound.music.gain;
      if (!g || !sound.music.source) return;
      const now = sound.ctx.currentTime;
      g.gain.cancelScheduledValues(now);
      g.gain.setTargetAtTime(DUCK_GAIN, now, DUCK_ATTACK);
      g.gain.setTargetAtTime(1, now + seconds, DUCK_RELEASE);
    },

    // ---------------------------------------------------------- music
    setMusic(name) {
      sound.music.want = name;
      sound.syncMusic();
    },

    syncMusic() {
      const m = sound.music;
      if (m.playing && m.playing !== m.want) stopMusic();
      if (!m.want || !sound.ctx || m.playing === m.want) return;
      const t = m.tunes[m.want];
      if (t && t.buffer) { startMusic(m.want, t.buffer); return; }
      if (!m.rendering) renderTune(m.want);
    },

    pageHidden() {
      sound.hidden = true;
      if (sound.ctx && sound.ctx.state === 'running') sound.ctx.suspend();
    },
    pageShown() {
      if (!sound.hidden) return;
      sound.hidden = false;
      if (sound.ctx && !sound.idle) sound.ctx.resume();
    },

    vibrate(heap, at, count) {
      if (typeof navigator.vibrate !== 'function') return;
      const pattern = [];
      for (let i = 0; i < count; i++) pattern.push(heap[at + i]);
      try {
        if (navigator.vibrate(pattern)) sound.vibrations++;
      } catch (e) { /* refused without a gesture yet: nothing to feel */ }
    },
    // Haptics mean something only on a phone: a vibrator and a finger.
    canVibrate() {
      return typeof navigator.vibrate === 'function' && !!window.matchMedia &&
        window.matchMedia('(pointer: coarse)').matches;
    },

    stats() {
      return {
        state: sound.ctx ? sound.ctx.state : 'none', suspends: sound.suspends, voices: sound.voices,
        music: sound.music.playing, musicWanted: sound.music.want, musicSlices: sound.music.slices,
        vibrations: sound.vibrations,
      };
    },
  };

  function startMusic(name, buffer) {
    const ctx = sound.ctx;
    const m = sound.music;
    if (!m.gain) {
      m.gain = ctx.createGain();
      m.gain.connect(ctx.destination);
    }
    m.gain.gain.cancelScheduledValues(ctx.currentTime);
    m.gain.gain.setValueAtTime(1, ctx.currentTime);
    const src = ctx.createBufferSource();
    src.buffer = buffer;
    src.loop = true;
    src.connect(m.gain);
    src.start();
    m.source = src;
    m.playing = name;
    sound.wake();
  }

  function stopMusic() {
    const m = sound.music;
    const src = m.source;
    m.source = null;
    m.playing = '';
    if (src) {
      const now = sound.ctx.currentTime;
      m.gain.gain.cancelScheduledValues(now);
      m.gain.gain.setTargetAtTime(0, now, FADE_OUT / 3);
      src.stop(now + FADE_OUT);
      // A fresh gain for the next tune, so this fade cannot touch it.
      m.gain = null;
    }
    sound.restLater();
  }

  // The game renders the loop; a slice at a time keeps every task short.
  function renderTune(name) {
    const m = sound.music;
    const nameAt = allocateUTF8(name);
    const total = Module._pawweb_music_begin(nameAt, MUSIC_RATE);
    Module._free(nameAt);
    if (total <= 0) return;
    const t = { data: new Float32Array(total), buffer: null, done: 0 };
    m.tunes[name] = t;
    m.rendering = name;
    const step = () => {
      if (m.rendering !== name) return;
      const n = Module._pawweb_music_slice(Math.min(SLICE, total - t.done));
      const at = Module._pawweb_music_samples() >> 2;
      t.data.set(HEAPF32.subarray(at, at + n), t.done);
      t.done += n;
      m.slices++;
      if (n > 0 && t.done < total) { setTimeout(step, 0); return; }
      m.rendering = '';
      Module._pawweb_music_end();
      const b = sound.ctx.createBuffer(1, total, MUSIC_RATE);
      b.getChannelData(0).set(t.data);  // older WebKit has no copyToChannel
      t.buffer = b;
      t.data = null;
      sound.syncMusic();
    };
    setTimeout(step, 0);
  }

  paw.sound = sound;
  ['pointerup', 'touchend', 'keydown'].forEach((ev) => {
    window.addEventListener(ev, sound.unlock, { capture: true, passive: true });
  });
  // A press wakes a resting context at once (most sounds follow a press),
  // and none rests while a finger is down.
  window.addEventListener('pointerdown', () => { sound.held = true; sound.wake(); }, { capture: true, passive: true });
  ['pointerup', 'pointercancel'].forEach((ev) => {
    window.addEventListener(ev, () => { sound.held = false; sound.restLater(); }, { capture: true, passive: true });
  });
})();
