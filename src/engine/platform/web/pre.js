// The page's side of the browser build, run ahead of the game's script. In order: the device pixel
// ratio is capped; the sounds start downloading; before main() the saved data comes back from
// IndexedDB and the sounds are decoded to WAV files; the loading bar follows all of it. After
// start: audio is resumed on the first gesture, saves are copied to IndexedDB as they are made,
// and the safe area is measured for the engine.

(function () {
  'use strict';

  // Drawing at a phone's full 3x costs nine times the pixels of 1x for little to see; 2 is plenty.
  var kMaxPixelRatio = 2;
  try {
    var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
              Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
    var real = own && own.get ? function () { return own.get.call(window) || 1; } : function () { return 1; };
    // Read through to the browser each time: moving to another screen changes the real ratio.
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return Math.min(real(), kMaxPixelRatio); },
    });
  } catch (e) { /* a browser that refuses keeps its own ratio */ }

  var overlay = document.getElementById('overlay');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');
  var progress = { data: 0, sounds: 0 };
  function showProgress() {
    if (fill) fill.style.width = Math.round(100 * (0.75 * progress.data + 0.25 * progress.sounds)) + '%';
  }
  function fail(text) {
    if (!overlay) return;
    overlay.className = 'failed';
    message.textContent = text;
  }

  Module.setStatus = function (text) {
    // The data file's loader reports "Downloading data... (loaded/total)".
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) { progress.data = Number(m[1]) / Math.max(1, Number(m[2])); showProgress(); }
  };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.onAbort = function (what) { fail('Jellyword stopped: ' + what + '. Reload the page to try again.'); };

  // Browsers allow no sound before a gesture: every audio context the game makes is resumed on the
  // first tap, click or key.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Base = window[name];
    if (!Base) return;
    var Tracked = function (options) {
      var ctx = new Base(options);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    window[name] = Tracked;
  });
  function resumeAudio() {
    contexts.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  }
  ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // A page hidden pauses the game (SDL reports it as the window hidden); its sound goes with it.
  document.addEventListener('visibilitychange', function () {
    contexts.forEach(function (ctx) {
      if (document.hidden && ctx.state === 'running') ctx.suspend();
      else if (!document.hidden && ctx.state === 'suspended') ctx.resume();
    });
  });

  // The safe area's insets in CSS pixels, left, top, right, bottom; the engine reads them each frame.
  // ?safe-insets=top,right,bottom,left (CSS pixels) pretends a notch, as --safe-area does on the
  // desktop, so a layout can be tried on a browser without one.
  var safe = document.getElementById('safe');
  var pretend = new URLSearchParams(location.search).get('safe-insets');
  if (safe && pretend) {
    safe.style.padding = pretend.split(',').map(function (v) { return (parseFloat(v) || 0) + 'px'; }).join(' ');
  }
  function measureSafeArea() {
    if (!safe) return;
    var style = getComputedStyle(safe);
    Module.jwSafeInsets = ['padding-left', 'padding-top', 'padding-right', 'padding-bottom'].map(function (p) {
      return parseFloat(style.getPropertyValue(p)) || 0;
    });
  }
  Module.jwMeasureSafeArea = measureSafeArea;
  window.addEventListener('resize', function () { setTimeout(measureSafeArea, 0); });
  window.addEventListener('orientationchange', function () { setTimeout(measureSafeArea, 100); });

  // Saves: the data folder is IndexedDB's, copied back before main() and out after each durable
  // save. The copy starts once the frame that saved is over (a save's temporary file is gone by
  // then); one copy runs at a time, and a save made meanwhile asks for one more after it. A copy
  // that fails (a file replaced while it was read) is tried again.
  var persisting = false, again = false, scheduled = false, failures = 0;
  Module.jwPersisted = 0;
  function persist() {
    scheduled = false;
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) {
        // A few tries, then wait for the next save: a browser without IndexedDB (some private
        // windows) plays on with its saves in memory.
        if (++failures === 5) console.warn('jellyword: saving to the browser\'s storage failed: ' + err);
        if (failures < 5) again = true;
      } else {
        failures = 0;
        Module.jwPersisted++;
      }
      if (again) { again = false; Module.jwPersistData(); }
    });
  }
  Module.jwPersistData = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(persist, failures ? 200 : 0);
    if (failures >= 5) failures = 0;
  };

  // The sounds: Ogg Vorbis files beside the page, decoded by the browser into the WAV files the
  // game reads. Downloads start now, alongside the wasm and the data file.
  var kSoundDir = '/generated/sounds';
  var soundsReady = fetch('sounds/list.json')
    .then(function (r) { if (!r.ok) throw new Error('sounds/list.json: HTTP ' + r.status); return r.json(); })
    .then(function (names) {
      var done = 0;
      var decoder = new (window.OfflineAudioContext || window.webkitOfflineAudioContext)(2, 1, 44100);
      return Promise.all(names.map(function (name) {
        return fetch('sounds/' + name + '.ogg')
          .then(function (r) { if (!r.ok) throw new Error('sounds/' + name + '.ogg: HTTP ' + r.status); return r.arrayBuffer(); })
          .then(function (bytes) { return decoder.decodeAudioData(bytes); })
          .then(function (buffer) {
            done++;
            progress.sounds = done / names.length;
            showProgress();
            return { name: name, wav: encodeWav(buffer) };
          })
          .catch(function (e) {
            // One sound that fails stays silent; the game names it when it asks for it.
            console.warn('jellyword: sound ' + name + ' not decoded: ' + e);
            return null;
          });
      }));
    });

  function encodeWav(buffer) {
    var channels = Math.min(2, buffer.numberOfChannels), frames = buffer.length, rate = buffer.sampleRate;
    var out = new DataView(new ArrayBuffer(44 + frames * channels * 2));
    function text(at, s) { for (var i = 0; i < s.length; i++) out.setUint8(at + i, s.charCodeAt(i)); }
    text(0, 'RIFF'); out.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, channels, true);
    out.setUint32(24, rate, true); out.setUint32(28, rate * channels * 2, true);
    out.setUint16(32, channels * 2, true); out.setUint16(34, 16, true);
    text(36, 'data'); out.setUint32(40, frames * channels * 2, true);
    var data = [];
    for (var c = 0; c < channels; c++) data.push(buffer.getChannelData(c));
    var at = 44;
    for (var f = 0; f < frames; f++) {
      for (var k = 0; k < channels; k++) {
        var v = Math.max(-1, Math.min(1, data[k][f]));
        out.setInt16(at, v < 0 ? v * 32768 : v * 32767, true);
        at += 2;
      }
    }
    return new Uint8Array(out.buffer);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('jw-saved-data');
    FS.syncfs(true, function (err) {
      // A store that cannot be read starts from defaults, as an unreadable file does on the desktop.
      if (err) console.warn('jellyword: the saved data could not be read from the browser\'s storage (' + err + '); starting from defaults');
      removeRunDependency('jw-saved-data');
    });

    addRunDependency('jw-sounds');
    soundsReady.then(function (sounds) {
      FS.mkdirTree(kSoundDir);
      sounds.forEach(function (s) { if (s) FS.writeFile(kSoundDir + '/' + s.name + '.wav', s.wav); });
    }, function (e) {
      console.warn('jellyword: the sounds were not loaded (' + e + '); playing without them');
    }).then(function () { removeRunDependency('jw-sounds'); });
  });

  Module.onRuntimeInitialized = function () {
    if (Module.jwMissing) return;  // the page says what the browser lacks; the game does not start
    if (overlay) overlay.className = 'hidden';
    measureSafeArea();
    // main() has drawn its first frame by the second display refresh after it starts.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { Module.jwFirstFrameAt = performance.now(); });
    });
  };
})();
