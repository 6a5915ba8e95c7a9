// The page side of the web console, run before the program starts: the
// canvas, keys and pointer, the program's sleeps and clock (which stand still
// while the page is hidden), Web Audio, and the score file kept in the
// browser's storage. The program calls into consolePage and
// consoleAudio; the page's events call the program's web* entry points.

// The score file's folder lives in IndexedDB, read before the program starts.
// The game's own fsync after writing the file waits until it is stored there
// (emscripten's IDBFS), so a reload or a closed tab loses nothing.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // One table per copy of the site: the folder the page is served from names it.
  var site = location.pathname.replace(/[^/]*$/, '');
  var folder = site === '/' ? '/scores' : '/scores' + site.replace(/\/$/, '').replace(/\//g, '|');
  FS.mkdir(folder);
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    // No persistent storage: the folder stays in memory for this visit.
  }
  FS.chdir(folder);
  addRunDependency('scores');
  FS.syncfs(true, function () { removeRunDependency('scores'); });
});

// Replays: the page records every game and, once it is over, offers the
// recording for download; a page given a replay (GAME.html?replay=URL on this
// site, or a .rpl file dropped on it) plays that instead. A dropped file goes
// through the tab's session storage to the page reloaded for it.
var consoleReplay = (function () {
  var droppedKey = 'consoleReplayDropped';
  var replay = {
    given: 0,  // 1: a replay is at /replay/given.rpl; 2: one was asked for but could not be had
    // One line on the page about the replay it was given.
    say: function (line) {
      var message = document.getElementById('message');
      if (!message) return;
      message.textContent = line;
      message.className = 'trouble';
      message.hidden = false;
    },
    recorded: function (path, program) {
      var link = document.getElementById('replay-download');
      if (!link) return;
      link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'application/octet-stream'}));
      link.download = program + '.rpl';
      link.hidden = false;
    }
  };
  replay.refused = function (why) { replay.say('This replay cannot be played: ' + why + '.'); };
  function refuse(why) {
    replay.given = 2;
    replay.refused(why);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/replay');
    var params = new URLSearchParams(location.search);
    if (params.has('dropped-replay')) {
      var stored = sessionStorage.getItem(droppedKey);
      sessionStorage.removeItem(droppedKey);
      if (stored === null) return refuse('the dropped file is no longer here');
      var binary = atob(stored);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      FS.writeFile('/replay/given.rpl', bytes);
      replay.given = 1;
      return;
    }
    if (!params.has('replay')) return;
    var url;
    try {
      url = new URL(params.get('replay'), location.href);
    } catch (e) {
      return refuse('its address is not one');
    }
    if (url.origin !== location.origin) return refuse('it is not on this site');
    addRunDependency('replay');
    fetch(url.href, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('the site answered ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      FS.writeFile('/replay/given.rpl', new Uint8Array(buffer));
      replay.given = 1;
    }).catch(function (e) {
      refuse('it could not be fetched (' + String((e && e.message) || e) + ')');
    }).finally(function () {
      removeRunDependency('replay');
    });
  });

  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var binary = '';
      for (var i = 0; i < bytes.length; i += 8192) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      try {
        sessionStorage.setItem(droppedKey, btoa(binary));
      } catch (failed) {
        return replay.refused('it is too large to be a replay');
      }
      location.href = location.pathname + '?dropped-replay';
    });
  });
  return replay;
})();

var consoleAudio = {
  context: null,
  output: null,
  lookahead: 0.05,     // seconds between the player's time and the sound
  originFrame: 0,
  runSounds: false,
  run: 0,              // counts the player's runs of tones
  scheduled: [],
  log: [],             // the tones scheduled, for tests: frequency, start and end frame, rate
  // Browsers allow sound only from a key or a touch.
  unlock: function () {
    var audio = consoleAudio;
    if (!audio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio.context = new Context();
      } catch (e) {
        return;
      }
      audio.output = audio.context.createGain();
      audio.output.gain.value = 0.15;
      audio.output.connect(audio.context.destination);
    }
    if (audio.context.state === 'suspended') audio.context.resume();
  },
  runStarts: function () {
    var audio = consoleAudio;
    audio.run += 1;
    audio.runSounds = !!audio.context && audio.context.state === 'running';
    if (!audio.runSounds) return;
    var rate = audio.context.sampleRate;
    audio.originFrame = Math.ceil((audio.context.currentTime + audio.lookahead) * rate);
  },
  // A square wave from one sample of the run to another; the run counts 48000 samples a second.
  frameOf: function (sample48k, rate) {
    return consoleAudio.originFrame + Math.round(sample48k * rate / 48000);
  },
  schedule: function (context, output, frequency, startFrame, endFrame) {
    var rate = context.sampleRate;
    var oscillator = context.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    oscillator.connect(output);
    oscillator.start(startFrame / rate);
    oscillator.stop(endFrame / rate);
    return oscillator;
  },
  tone: function (frequency, startSample, endSample) {
    var audio = consoleAudio;
    if (!audio.runSounds) return;
    var rate = audio.context.sampleRate;
    if (frequency >= rate / 2) return;
    var start = audio.frameOf(startSample, rate);
    var end = audio.frameOf(endSample, rate);
    var oscillator = audio.schedule(audio.context, audio.output, frequency, start, end);
    var entry = {oscillator: oscillator, start: start, end: end};
    audio.scheduled.push(entry);
    oscillator.onended = function () {
      var i = audio.scheduled.indexOf(entry);
      if (i >= 0) audio.scheduled.splice(i, 1);
    };
    audio.log.push({run: audio.run, frequency: frequency, startFrame: start, endFrame: end, rate: rate});
    if (audio.log.length > 1000) audio.log.shift();
  },
  cut: function () {
    var audio = consoleAudio;
    if (!audio.context) return;
    var rate = audio.context.sampleRate;
    var now = Math.ceil((audio.context.currentTime + audio.lookahead) * rate);
    audio.scheduled.forEach(function (entry) {
      if (entry.end > now) entry.oscillator.stop(Math.max(now, entry.start) / rate);
    });
  }
};

var consolePage = (function () {
  var canvas = document.getElementById('screen');
  var borderArea = document.getElementById('border') || document.body;
  var typing = document.getElementById('typing');
  var status = document.getElementById('status');
  // Drawn by the CPU: a small picture changed often costs less there than on the GPU.
  var context2d = canvas.getContext('2d', {willReadFrequently: true});
  var image = context2d.createImageData(640, 200);
  var sleeping = null;
  var ended = false;
  var borderColour = '#000000';
  // The canvas's size in device pixels, as laid out; below 640 pixels wide
  // the program draws the picture scaled to it.
  var deviceSize = [0, 0];

  // The program's clock: the page's, less the time it was hidden.
  var hiddenSince = null;
  var hiddenFor = 0;
  function programMillis() { return (hiddenSince !== null ? hiddenSince : performance.now()) - hiddenFor; }
  function hidden() { return document.visibilityState === 'hidden'; }
  var audioHeld = false;
  function noteVisibility() {
    if (hidden() && hiddenSince === null) {
      hiddenSince = performance.now();
      var audio = consoleAudio.context;
      audioHeld = !!audio && audio.state === 'running';
      if (audioHeld) audio.suspend();
    } else if (!hidden() && hiddenSince !== null) {
      hiddenFor += performance.now() - hiddenSince;
      hiddenSince = null;
      if (audioHeld) consoleAudio.context.resume();
      audioHeld = false;
      wake();
    }
  }
  document.addEventListener('visibilitychange', noteVisibility);
  noteVisibility();

  // The closing notice is ended only by a press made after it appeared: not
  // by a key held from before, its repeats, or a second press of a doubled key.
  var held = {};
  var endedAt = 0;
  var heldAtEnd = {};
  var noticeGrace = 500;  // milliseconds in which a press still belongs to what came before
  function noticeTakes(e) {
    if (e.repeat || heldAtEnd[e.code]) return false;
    return e.timeStamp - endedAt >= noticeGrace;
  }

  function colour(rgb) { return '#' + ('00000' + rgb.toString(16)).slice(-6); }
  function ready() { return typeof Module._webKeyDown === 'function' && runtimeInitialized; }

  function wake() {
    if (!sleeping) return;
    var s = sleeping;
    sleeping = null;
    clearTimeout(s.timer);
    s.wakeUp();
  }

  function backToList() { window.location.href = 'index.html'; }

  // Writes strings into the program's input buffer, each ended by a NUL.
  function writeInput(strings) {
    var at = Module._webInputBuffer();
    strings.forEach(function (s) {
      var written = stringToUTF8(s, at, 120);
      at += written + 1;
    });
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
           (e.getModifierState && e.getModifierState('CapsLock') ? 16 : 0) |
           (e.getModifierState && e.getModifierState('AltGraph') ? 32 : 0);
  }

  // Zoom and the developer tools stay the browser's.
  function browserKeeps(e) {
    var zoom = ['Minus', 'Equal', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
    if ((e.ctrlKey || e.metaKey) && !e.altKey && zoom.indexOf(e.code) >= 0) return true;
    if (e.code === 'F12') return true;
    return e.ctrlKey && e.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].indexOf(e.code) >= 0;
  }

  // A key to the program, as the event gave it; whether it was a PC key.
  function press(code, key, mods) {
    writeInput([code, key]);
    if (!Module._webKeyDown(mods)) return false;
    page.keys += 1;
    if (sleeping && sleeping.wakeOnKey) wake();
    return true;
  }

  function onKey(e) {
    consoleAudio.unlock();
    var first = !held[e.code];
    held[e.code] = true;
    if (ended) {
      if (['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'NumLock'].indexOf(e.key) >= 0) return;
      // The keyboard's way to the replay's link, and the link's own Enter.
      if (e.key === 'Tab' || e.target === document.getElementById('replay-download')) return;
      if (noticeTakes(e) && first) {
        backToList();
      } else {
        page.keysAtNotice += 1;
      }
      return;
    }
    if (!ready() || e.isComposing || e.key === 'Unidentified' || e.key === 'Process' || browserKeeps(e)) return;
    if (press(e.code || '', e.key || '', modifiers(e))) e.preventDefault();
  }

  function onKeyUp(e) {
    delete held[e.code];
    delete heldAtEnd[e.code];
  }

  // Text that came at once (a word from the on-screen keyboard, a paste) is
  // typed in full, in pieces that fit the program's input buffer.
  function typeText(text) {
    var characters = Array.from(text);
    var together = characters.length > 1 ? 1 : 0;
    for (var i = 0; i < characters.length; i += 29) {
      writeInput([characters.slice(i, i + 29).join('')]);
      Module._webTextTyped(together);
    }
    page.keys += 1;
    if (sleeping && sleeping.wakeOnKey) wake();
  }

  function onTyped() {
    if (!ready() || ended || typing.value === '') return;
    var text = typing.value;
    typing.value = '';
    typeText(text);
  }

  // A paste on the page itself (the field has its own, through onTyped).
  function onPaste(e) {
    if (!ready() || ended || e.target === typing || !e.clipboardData) return;
    var text = e.clipboardData.getData('text/plain');
    if (text === '') return;
    e.preventDefault();
    typeText(text.replace(/\r\n?/g, '\n'));
  }

  function onBeforeInput(e) {
    if (!ready() || ended) return;
    var key = e.inputType === 'deleteContentBackward' ? 'Backspace'
            : e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph' ? 'Enter' : null;
    if (!key) return;
    e.preventDefault();
    writeInput([key, key]);
    Module._webKeyDown(0);
    if (sleeping && sleeping.wakeOnKey) wake();
  }

  function onPointer(kind) {
    return function (e) {
      if (kind === 0) {
        consoleAudio.unlock();
        if (ended) {
          if (e.timeStamp - endedAt >= noticeGrace) {
            backToList();
          } else {
            page.keysAtNotice += 1;
          }
          return;
        }
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        canvas.setPointerCapture(e.pointerId);
      } else if (kind === 1 && e.buttons === 0) {
        return;
      }
      e.preventDefault();
      if (!ready()) return;
      var rect = canvas.getBoundingClientRect();
      Module._webPointer(kind, e.clientX - rect.left, e.clientY - rect.top, rect.width, rect.height);
    };
  }

  document.addEventListener('keydown', onKey);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', function () { held = {}; heldAtEnd = {}; });
  // Leaving a game that is being played asks first.
  window.addEventListener('beforeunload', function (e) {
    if (!ended && ready() && page.keys > 0) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  if (window.ResizeObserver) {
    new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      var size = box ? [box.inlineSize, box.blockSize]
                     : [Math.round(entry.contentRect.width * devicePixelRatio),
                        Math.round(entry.contentRect.height * devicePixelRatio)];
      if (size[0] <= 0 || size[1] <= 0) return;  // not shown (the text view)
      deviceSize = size;
      if (ready()) Module._webCanvasResized();
    }).observe(canvas);
  }
  document.addEventListener('paste', onPaste);
  canvas.addEventListener('pointerdown', onPointer(0));
  canvas.addEventListener('pointermove', onPointer(1));
  canvas.addEventListener('pointerup', onPointer(2));
  canvas.addEventListener('pointercancel', onPointer(2));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  if (typing) {
    typing.addEventListener('input', onTyped);
    typing.addEventListener('beforeinput', onBeforeInput);
  }

  window.consoleScreenText = function () {
    if (!ready()) return [];
    var text = UTF8ToString(Module._webScreenText());
    return text === '' ? [] : text.split('\n');
  };

  var page = {
    draws: 0,      // pictures drawn, and when the last one was (for measurements)
    lastDraw: 0,
    keys: 0,       // PC keys handed to the program
    keysTaken: 0,  // keys the program has taken from its keyboard buffer
    asleep: function () { return sleeping !== null; },
    // Something the program's wait must count with has changed (a pad came or
    // went): it wakes and works out its wait again, unless the page is hidden.
    rouse: function () { if (!hidden()) wake(); },
    keysAtNotice: 0,  // presses the closing notice let pass
    heldWakes: 0,  // wake-ups that came due while the page was hidden, held until it shows
    drawn: [],     // called after each picture
    programMillis: programMillis,
    penTracked: false,  // whether the pointer is the light pen now
    // The canvas's size in device pixels: the width, then the height.
    deviceWidth: function () { return deviceSize[0]; },
    deviceHeight: function () { return deviceSize[1]; },
    // Pixel rows first to last (exclusive) of a width x height picture changed.
    draw: function (rgba, first, last, border, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = context2d.createImageData(width, height);
      }
      if (last > first) {
        image.data.set(HEAPU8.subarray(rgba + first * width * 4, rgba + last * width * 4), first * width * 4);
        context2d.putImageData(image, 0, 0, 0, first, width, last - first);
      }
      page.draws += 1;
      page.lastDraw = performance.now();
      borderColour = colour(border);
      borderArea.style.backgroundColor = borderColour;
      page.drawn.slice().forEach(function (f) { f(); });
    },
    // The bell flashes the border round the picture: white, or black round a white border.
    bell: function () {
      borderArea.style.backgroundColor = borderColour === '#ffffff' ? '#000000' : '#ffffff';
      setTimeout(function () { borderArea.style.backgroundColor = borderColour; }, 120);
    },
    // A key pressed on the page's own controls (the arrow pad, a swipe), by its code and key value.
    pressKey: function (code, key) {
      consoleAudio.unlock();
      if (!ready() || ended) return false;
      return press(code, key, 0);
    },
    // Whether the closing notice now takes a press as the way back to the list.
    noticeTakesKeys: function () { return ended && performance.now() - endedAt >= noticeGrace; },
    sleeps: 0,     // the program's sleeps, for measurements
    sleep: function (millis, wakeOnKey, wakeUp) {
      page.sleeps += 1;
      var s = {wakeOnKey: wakeOnKey, wakeUp: wakeUp, timer: 0};
      // While the page is hidden the program's time stands still: the wake-up waits until it shows.
      s.timer = setTimeout(function () {
        if (hiddenSince === null) {
          wake();
        } else {
          page.heldWakes += 1;
        }
      }, millis);
      sleeping = s;
    },
    finished: function () {
      ended = true;
      endedAt = performance.now();
      heldAtEnd = Object.assign({}, held);
      document.title += ' (ended)';
      if (status) status.textContent = 'The program has ended: press a key or touch the screen for the list of games.';
    }
  };
  return page;
})();
